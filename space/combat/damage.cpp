// The damage a hit does: shields and armour by facing, the player's ship
// systems and voice warnings, and the ends of a ship (the player's death, a
// retreat, or a kill that pays its bounty); the credits a kill or a gate
// books.
#include <algorithm>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/cockpit/cockpit.h"
#include "space/combat/collisions.h"
#include "space/combat/combat_sound.h"
#include "space/local/flight_events.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t OWN_SHIP_SLIDE = 6, DAMAGE_SLIDE = 5, TARGET_SHIP_SLIDE = 8, TARGET_DATA_SLIDE = 9;
constexpr int32_t WARNING_TICKS = 250;
// VOXL.BIG members of the warnings, by facing 0-3.
constexpr int32_t SHIELD_WARNINGS[4] = {19, 18, 20, 17};
constexpr int32_t ARMOUR_WARNINGS[4] = {24, 23, 25, 22};
constexpr int32_t OVERFLOW_SOUND = 9, OVERFLOW_VOLUME = 30;
constexpr int32_t DEATH_SOUNDS = 6, DEATH_VOLUME = 128;
constexpr int32_t SYSTEM_DAMAGE_SCALE = 63;
constexpr int16_t ANGER_LIMIT = 32767;
constexpr int32_t KILL_LIMIT = 10000;
constexpr int32_t WINGMAN_FLAGS = 144;  // gameflow flag 144 + pilot: the wingman is hired
constexpr int16_t CATEGORY_DEATH = 0, CATEGORY_RETREAT = 8;
constexpr int32_t EVENT_DESTROYED = 1;
constexpr int32_t TEXT_GAIN = 46, TEXT_LOSS = 626, TEXT_CREDITS = 41;

bool speech_on() { return game_settings.m_GlobalSound && game_settings.m_CompSpeech; }

void warn(SPACE_WORLD* world, int32_t member) {
  if (speech_on()) play_speech(world, &world->m_VoxlBig, member, 0);
}

void mark(int16_t marks[4], int32_t facing) {
  for (int32_t k = 0; k < 4; ++k)
    if (facing == FACING_ALL || facing == k) marks[k] = 1;
}

// Condition c less d, never below 0.
void wear(SPACE_WORLD* world, int32_t c, int32_t d) {
  world->m_SystemCondition[c] = int16_t(std::max(0, world->m_SystemCondition[c] - d));
}

// The player's ship systems hit by D through the facing given to the
// damage (not the facing whose armour took it).
void damage_systems(SPACE_WORLD* world, int32_t facing, int32_t d) {
  start_slide(world, DAMAGE_SLIDE, 0);
  int16_t* c = world->m_SystemCondition;
  // The sensors follow the computer's condition, which may raise them.
  auto follow_computer = [&] { c[6] = int16_t(std::max(0, c[5] - (d >> 1))); };
  switch (facing) {
    case FACING_ALL:
      wear(world, 5, d);
      break;
    case 0:
      wear(world, 1, d);
      wear(world, 4, d);
      follow_computer();
      break;
    case 1:
    case 3:
      wear(world, 2, d);
      follow_computer();
      break;
    case 2:
      wear(world, 3, d);
      break;
    default:
      break;
  }
}

// A ship with the retreat flag jumps away instead of dying: 1 when it is
// already fleeing (the second lethal hit counts as destroyed), else 0.
int32_t retreat(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Strat == STRAT_RETREAT) return 1;
  o.m_SavedStrat = o.m_Strat;
  set_strategy(world, slot, STRAT_RETREAT);
  o.m_DestNav = int16_t((o.m_Nav + 1) % NAV_POINT_COUNT);
  o.m_Duration = DUR_LOCAL;
  o.m_Wait = 1;
  say_pilot_line(world, slot, CATEGORY_RETREAT, 1);
  return 0;
}

void die(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (slot == world->m_WingmanObject) set_gameflow_flag(WINGMAN_FLAGS + player_state.m_Wingman, 0);
  if (o.m_Pilot != NO_PILOT) say_pilot_line(world, slot, CATEGORY_DEATH, 0);
  mission_object_event(&o.m_Misn, EVENT_DESTROYED, slot);
  o.m_Damage = DAMAGE_DEAD;
  if (o.m_Aggressor == world->m_PlayerObject && world->m_PlayerObject >= 0) {
    change_credits(world, object_type_table[o.m_Type].m_Bounty);
    player_state.m_Kills = std::min(player_state.m_Kills + 1, KILL_LIMIT);
  }
  call_strategy(world, slot, STRAT_DEATH, 0);
}

}  // namespace

void anger_object(SPACE_WORLD* world, int32_t slot, int32_t shooter, int32_t damage) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Aggressor = int16_t(shooter);
  // Three heavy missiles in one frame would wrap the anger negative, and a
  // negative anger never decays nor acts.
  o.m_Anger = int16_t(std::clamp<int32_t>(o.m_Anger + damage, -32768, ANGER_LIMIT));
}

int32_t apply_damage(SPACE_WORLD* world, int32_t slot, int16_t damage, int32_t facing) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const OBJECT_TYPE& type = object_type_table[o.m_Type];
  if (!type.m_fDamageable || (o.m_Damage & DAMAGE_DEAD)) return 0;
  const bool player = slot == world->m_PlayerObject;
  if (player && (!world->m_fVulnerable || game_settings.m_Invulnerability == 1)) return 0;
  if (!world->m_fDamage) return 0;
  if (player) {
    start_slide(world, OWN_SHIP_SLIDE, 0);
    player_event_hook();
    mark(world->m_OwnHitMarks, facing);
  }
  if (world->m_PlayerObject >= 0 && world->m_Objects[world->m_PlayerObject].m_Target == slot) {
    start_slide(world, TARGET_SHIP_SLIDE, 1);
    start_slide(world, TARGET_DATA_SLIDE, 1);
    mark(world->m_TargetHitMarks, facing);
  }
  int32_t hit = damage;
  if (facing == FACING_ALL) {
    hit = damage >> 2;
    for (int16_t& s : o.m_Shields) s = int16_t(s - hit);
  } else {
    o.m_Shields[facing] = int16_t(o.m_Shields[facing] - hit);
  }

  bool may_warn = false;
  if (timer_ticks > world->m_VoiceThrottle) {
    world->m_VoiceThrottle = timer_ticks + WARNING_TICKS;
    may_warn = true;
  }
  bool shield_warned = false;
  if (player && may_warn)
    for (int32_t k = 0; k < 4; ++k)
      if (o.m_Shields[k] < (type.m_Shield >> 2) && o.m_Armour[k] > (type.m_Armour >> 1)) {
        warn(world, SHIELD_WARNINGS[k]);
        shield_warned = true;
      }

  bool destroyed = false;
  for (int32_t k = 0; k < 4; ++k) {
    if (o.m_Shields[k] >= 0) continue;
    play_combat_sound(OVERFLOW_SOUND, OVERFLOW_VOLUME);
    o.m_Armour[k] = int16_t(o.m_Armour[k] + o.m_Shields[k]);
    o.m_Shields[k] = 0;
    if (o.m_Armour[k] > 0) {
      // A damageable type of no armour would divide by zero: its systems
      // take nothing.
      if (player && type.m_Armour > 0) damage_systems(world, facing, SYSTEM_DAMAGE_SCALE * hit / type.m_Armour);
    } else {
      destroyed = true;
    }
  }
  if (may_warn && !shield_warned && !destroyed && player)
    for (int32_t k = 0; k < 4; ++k)
      if (o.m_Armour[k] < (type.m_Armour >> 1)) warn(world, ARMOUR_WARNINGS[k]);
  if (!destroyed) return 0;

  play_combat_sound(DEATH_SOUNDS + rand15() % 3, DEATH_VOLUME);
  if (player) {
    kill_player(world);
    return 1;
  }
  if (o.m_fRetreat) return retreat(world, slot);
  die(world, slot);
  return 1;
}

void change_credits(SPACE_WORLD* world, int32_t amount) {
  if (amount == 0) return;
  player_state.m_Credits = ves::add_clamped(player_state.m_Credits, amount);
  char figure[NUMBER_TEXT_SIZE];
  format_number(figure, amount > 0 ? int64_t{amount} : -int64_t{amount});
  std::snprintf(world->m_MessageText, sizeof world->m_MessageText, "%s %s %s",
                game_text(amount > 0 ? TEXT_GAIN : TEXT_LOSS), figure, game_text(TEXT_CREDITS));
  world->m_MessageFrames = CREDIT_LINE_FRAMES;
}
