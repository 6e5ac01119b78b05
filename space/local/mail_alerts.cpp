/*
 * Holds posted messages until their time is up and runs the alert that goes with them. post_mail
 * fills a slot and raises the lamp, and tick_mail counts the slots down and opens the screen of
 * each that reaches 0. They share mail_slots and the world's alert voice, where -1 means that no
 * alert sounds and the next post must start one.
 */
#include "space/local/mail_alerts.h"

#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "game/state/mail_slots.h"
#include "space/flight/flight.h"
#include "space/resources/space_resources.h"
#include "space/screens/mail_screen.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t ALERT_SOUND = 10;
constexpr int32_t ALERT_VOLUME = 128;
constexpr int32_t MAIL_LINE = 8;
constexpr int32_t MAIL_LINE_DELAY = 50;

}  // namespace

void start_mail_alert(SPACE_WORLD* world) {
  world->m_Slides[SLIDE_MAIL_ALERT].m_Active = 1;
  if (!game_settings.m_GlobalSound) return;
  if (game_settings.m_SpaceSfx)
    world->m_MailAlertVoice = play_sound(&space_sounds, ALERT_SOUND, ALERT_VOLUME, 0, 64, no_pitch_shift());
  if (game_settings.m_CompSpeech) play_speech(world, &world->m_VoxlBig, MAIL_LINE, MAIL_LINE_DELAY);
}

void post_mail(SPACE_WORLD* world, int16_t script, int16_t text, int16_t mission_slot, int16_t answer) {
  for (MAIL_SLOT& m : mail_slots) {
    // The countdown also marks a slot as taken: 0 or less is free.
    if (m.m_Countdown > 0) continue;
    m = {MAIL_COUNTDOWN, script, text, mission_slot, answer};
    if (world->m_MailAlertVoice == -1) {
      start_mail_alert(world);
    } else {
      world->m_Slides[SLIDE_MAIL_ALERT].m_Active = 1;
    }
    return;
  }
}

void tick_mail(SPACE_WORLD* world) {
  int32_t pending = 0;
  for (const MAIL_SLOT& m : mail_slots) pending += m.m_Countdown > 0;
  for (int32_t slot = 0; slot < MAIL_SLOT_COUNT; ++slot) {
    MAIL_SLOT& m = mail_slots[slot];
    if (m.m_Countdown <= 0) continue;
    if (--m.m_Countdown != 0) continue;
    // Only the last pending message ends the alert. When two run out in the same frame, the first
    // sees 2 and leaves it on, and the second sees 1 and stops it.
    if (pending == 1) {
      if (world->m_MailAlertVoice != -1) stop_voice(world->m_MailAlertVoice);
      world->m_MailAlertVoice = -1;
      world->m_Slides[SLIDE_MAIL_ALERT].m_Active = 0;
    }
    mail_screen(world, slot);
    reset_frame_clock(world);
    --pending;
  }
}
