/*
 * Plays a scene's ambient sound by running one small script per voice; a channel's index is also
 * its voice number. load_ambient_channels fills the scripts and start ticks, and tick_ambients
 * then compares timer_ticks with each channel's next tick, moves the running fades and starts the
 * samples that are due. Samples come out of scene_sound_bank, which reload_ambients fills before
 * it reads the channels. Script position, fades and timing live in the two global arrays, so
 * loading, restarting and stopping work by rewriting those.
 */
#include "game/scenes/ambients.h"

#include <algorithm>

#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/game_objects.h"
#include "game/scenes/scene_chunks.h"
#include "game/scenes/scene_member.h"
#include "game/scenes/scenes.h"
#include "platform/wail32/sound_api.h"

AMBIENT_CHANNEL ambient_channels[AMBIENT_CHANNEL_COUNT];
AMBIENT_TIMING ambient_timing[AMBIENT_CHANNEL_COUNT];
int16_t ambient_on = 0;
int16_t ambient_count = 0;

namespace {

// Asked again at each tick: with a setting off, scripts and fades stand still and keep their
// state, and overdue channels are due at once when it comes back on.
bool ambience_wanted() { return ambient_on && game_settings.m_GlobalSound && game_settings.m_PlanetMusic; }

// The voice's sample when it has finished playing; null while it plays, is
// paused, or there is no digital output (a closed output has no samples).
AIL_SAMPLE* finished_sample(int32_t c) {
  AIL_SAMPLE* sample = voice_sample(c);
  return sample && AIL_sample_status(sample) == AIL_SAMPLE_DONE ? sample : nullptr;
}

// One step of a fade: true when it reached its target (value = target).
bool fade_step(uint8_t& value, int8_t step, uint8_t target) {
  // Summed in 32 bits, so passing 0 or 255 shows before the value is narrowed: 250 with step 10
  // and target 255 gives 260, which is stored as 255.
  const int32_t next = value + step;
  const bool done = step > 0 ? next >= target : next <= target;
  value = uint8_t(done ? target : next);
  return done;
}

void step_fades(int32_t c, int32_t now) {
  AMBIENT_CHANNEL& ch = ambient_channels[c];
  if (!ch.m_PanFading && !ch.m_VolumeFading) return;
  AIL_SAMPLE* sample = voice_sample(c);
  if (!sample) return;
  // A sample that has ended has nothing left to fade; the next command sets both flags anew.
  if (AIL_sample_status(sample) == AIL_SAMPLE_DONE) {
    ch.m_PanFading = ch.m_VolumeFading = 0;
    return;
  }
  // The tick must be passed, not just reached: set at 100 with interval 5, the next step comes at
  // 106 at the earliest. The new tick counts from now, so a late frame delays the fade and steps
  // are not made up.
  if (ch.m_PanFading && now > ch.m_PanNextTick) {
    ch.m_PanNextTick = now + ch.m_PanInterval;
    if (fade_step(ch.m_Pan, ch.m_PanStep, ch.m_PanTarget)) ch.m_PanFading = 0;
    AIL_set_sample_pan(sample, ch.m_Pan);
  }
  if (ch.m_VolumeFading && now > ch.m_VolumeNextTick) {
    ch.m_VolumeNextTick = now + ch.m_VolumeInterval;
    if (fade_step(ch.m_Volume, ch.m_VolumeStep, ch.m_VolumeTarget)) ch.m_VolumeFading = 0;
    AIL_set_sample_volume(sample, ch.m_Volume);
  }
}

void step_channel(int32_t c, int32_t now) {
  AMBIENT_TIMING& timing = ambient_timing[c];
  // AMBIENT_NEVER is -1 and would pass for long overdue in the last comparison, so it is tested
  // first.
  if (!timing.m_Active || timing.m_NextTick == AMBIENT_NEVER || timing.m_NextTick > now) return;
  AMBIENT_CHANNEL& ch = ambient_channels[c];
  // After the last command the position rests on the script's -1; the wrap to the start happens
  // here, when the channel is next due.
  if (ch.m_Script[ch.m_Position] == CHANNEL_END) ch.m_Position = 0;
  CHANNEL_COMMAND command;
  const int32_t words = decode_channel_command(ch.m_Script, CHANNEL_SCRIPT_WORDS, ch.m_Position, &command);
  if (words == 0) {
    // A script of nothing but its -1.
    timing.m_NextTick = AMBIENT_NEVER;
    return;
  }
  // The delay runs from this tick, not from the end of the sample: at 500 with delay 200 the
  // channel is next due at 700. A command of loop count 0 carries no delay, so the channel sleeps
  // until a restart or a load sets its tick.
  timing.m_NextTick = command.m_Loops != 0 ? now + command.m_Delay : AMBIENT_NEVER;
  // A busy voice keeps the command for the next due tick.
  if (!finished_sample(c)) return;
  play_sound_on_voice(&scene_sound_bank, c, command.m_Sample, command.m_Volume, command.m_Loops, command.m_Pan,
                      command.m_Pitch);
  // Moves on only once the command has been played. A plain command with a delay is five words, so
  // position 0 becomes 5.
  ch.m_Position = int16_t(ch.m_Position + words);
  // Both flags are overwritten by each command played, so one without fades also ends those of the
  // command before it.
  ch.m_PanFading = command.m_PanFade;
  ch.m_VolumeFading = command.m_VolumeFade;
  // A fade starts from the pan the sound was just started with, and its first step waits a full
  // interval. Target and step are cut from 16-bit script words to 8 bits, the step keeping its
  // sign.
  if (command.m_PanFade) {
    ch.m_Pan = uint8_t(command.m_Pan);
    ch.m_PanTarget = uint8_t(command.m_Pan2.m_Target);
    ch.m_PanStep = int8_t(command.m_Pan2.m_Step);
    ch.m_PanInterval = command.m_Pan2.m_Interval;
    ch.m_PanNextTick = now + ch.m_PanInterval;
  }
  if (command.m_VolumeFade) {
    ch.m_Volume = uint8_t(command.m_Volume);
    ch.m_VolumeTarget = uint8_t(command.m_Volume2.m_Target);
    ch.m_VolumeStep = int8_t(command.m_Volume2.m_Step);
    ch.m_VolumeInterval = command.m_Volume2.m_Interval;
    ch.m_VolumeNextTick = now + ch.m_VolumeInterval;
  }
}

}  // namespace

void load_scene_bank(IFF_FILE* file) {
  // The old bank goes first, so a form without FATF does not keep the previous scene's samples.
  free_scene_sound_bank();
  if (!file->iff_find_chunk(ID_FATF, iff_chunk_from_start())) return;
  scene_sound_bank.m_Size = uint32_t(std::max(file->m_ChunkSize, 0));
  scene_sound_bank.m_pData = static_cast<const uint8_t*>(file->iff_load_chunk());
}

void load_ambient_channels(IFF_FILE* file) {
  // All channels are switched off first, so those beyond the new scene's count stay silent.
  for (int32_t c = 0; c < AMBIENT_CHANNEL_COUNT; ++c) {
    ambient_channels[c].m_InUse = 0;
    ambient_channels[c].m_Position = 0;
    ambient_timing[c].m_Active = 0;
  }
  int16_t count = 0;
  if (file->iff_find_form(ID_AMBI, iff_form_from_start())) {
    ambient_on = 1;
    for (int cont = 0; file->iff_find_chunk(ID_CHAN, cont); cont = 1) {
      // The channels are the voices: a ninth would have none.
      if (count == AMBIENT_CHANNEL_COUNT) scene_fatal("more than 8 CHAN chunks");
      CHANNEL_CHUNK chunk;
      const char* problem = read_channel_chunk(file, &chunk);
      if (*problem) channel_fatal(count, problem);
      AMBIENT_CHANNEL& ch = ambient_channels[count];
      ch.m_InUse = 1;
      // Filled with ends first, so nothing of a longer earlier script remains behind the new one.
      std::fill(std::begin(ch.m_Script), std::end(ch.m_Script), int16_t(CHANNEL_END));
      std::copy(chunk.m_Script, chunk.m_Script + chunk.m_Length, ch.m_Script);
      ambient_timing[count].m_Active = 1;
      ambient_timing[count].m_StartTick = chunk.m_Start;
      // An absolute timer_ticks value: a start word of 300 is due once the clock reads 300, and
      // one of -1 equals AMBIENT_NEVER.
      ambient_timing[count].m_NextTick = chunk.m_Start;
      ++count;
    }
    file->iff_leave_form();
  } else {
    ambient_on = 0;
  }
  ambient_count = count;
}

void tick_ambients() {
  if (!ambience_wanted()) return;
  // Read once, so that both passes work from the same tick.
  const int32_t now = timer_ticks.load(std::memory_order_relaxed);
  for (int32_t c = 0; c < AMBIENT_CHANNEL_COUNT; ++c) step_fades(c, now);
  for (int32_t c = 0; c < AMBIENT_CHANNEL_COUNT; ++c) step_channel(c, now);
}

// Rewinds the scripts without stopping a voice; a first command that finds its voice busy waits.
// After stop_ambients this returns at once, because ambient_on is 0.
void restart_ambients() {
  if (!ambience_wanted()) return;
  for (int32_t c = 0; c < AMBIENT_CHANNEL_COUNT; ++c) {
    ambient_channels[c].m_Position = 0;
    ambient_channels[c].m_PanFading = ambient_channels[c].m_VolumeFading = 0;
    ambient_timing[c].m_NextTick = ambient_timing[c].m_StartTick;
  }
  ambient_on = 1;
}

void stop_ambients() {
  for (AMBIENT_TIMING& timing : ambient_timing) timing.m_Active = 0;
  ambient_on = 0;
}

void reload_ambients() {
  change_dir(game_settings.cd_path.c_str());
  IFF_FILE* file = &scene_reader;
  open_scene_member(file, scene_member);
  if (!file->iff_find_form(ID_ROOM, iff_form_from_start())) fatal_error("ID_ROOM not found during ambient reload\n");
  // The bank is a chunk of the ROOM form and must be read before the search enters the numbered
  // scene form inside it.
  load_scene_bank(file);
  if (!file->iff_find_form(iff_number_id(uint32_t(scene_number)), iff_form_from_start()))
    fatal_error("Requested scene (%04d) in %s not found during ambient reload\n", scene_number, scene_member);
  load_ambient_channels(file);
  close_scene_member(file);
}
