// The operations of the flight keys' rows: target in sight and the nearest
// ships, the disabler, afterburner, jump, tractor, bomb, match speed and
// the invulnerability shield, and the joystick's third axis.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/combat/collisions.h"
#include "space/controls/flight_keys.h"
#include "space/flight/situation_scan.h"
#include "space/motion/motion.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t SCAN_TAB = 15;
constexpr uint8_t METHOD_BUTTON_CODES = 0x08;
constexpr uint8_t JOY_BUTTON_4 = 0x08, JOY_CODE_4 = 8;
// Compared with the sideways and the upward share of the unit direction to an object; 0.2 is about
// 11.5 degrees off the axis.
constexpr float SIGHT_WINDOW = 0.2f;

constexpr int32_t DISABLER_FULL = 6000, DISABLER_SHOWN_TICKS = 100;
constexpr int32_t SHIELD_FULL = 30000, SHIELD_TICKS = 1500;
constexpr int32_t ANTI_DISABLER_KIND = 14;
constexpr int16_t DISABLED_STRATEGY = 116, IMMUNE_STRATEGY = 144;
// A draw above the entry makes the disabler fail. With draws of 0 to 32767, level 1 works for
// 0-16383, one half, and level 2 for 0-24575, three quarters. Entry 0 is not reached, because the
// level is clamped to 1-2.
constexpr double DISABLER_ODDS[3] = {0.0, 16383.5, 24575.25};  // by level

constexpr int16_t JUMP_STRATEGY = 12;
constexpr int32_t JUMP_VIEW = 10, JUMP_WAIT = 20;

constexpr int32_t TRACTOR_LINE = 27;
constexpr float TRACTOR_PLAYER_RADII = 10.0f, TRACTOR_TARGET_RADII = 5.0f;

constexpr int32_t BOMB_COUNTDOWN = 500, BOMB_BLAST_BELOW = 400;
constexpr float BOMB_REACH = 500.0f;
// 28 points of damage for each unit of distance short of BOMB_REACH.
constexpr double BOMB_POWER = 14000.0 * 0.002;
constexpr int32_t FIRST_BLAST_SOUND = 6, BLAST_SOUNDS = 3;

constexpr float NEAREST_START = 1000000.0f;

constexpr int32_t AXIS_POSITIONS = 4, AXIS_REPEATS = 3;
constexpr int32_t AXIS_VIEWS[AXIS_POSITIONS] = {0, 3, 2, 1};

SPACE_OBJECT& player_of(SPACE_WORLD* world) { return world->m_Objects[world->m_PlayerObject]; }

// The range test comes first because the type indexes object_type_table; type 0 is refused as
// well.
bool targetable(const SPACE_OBJECT& o) {
  return o.m_Type > 0 && o.m_Type < OBJECT_TYPE_COUNT && object_type_table[o.m_Type].m_fTargetable;
}

COCKPIT_SLIDE& lamp(SPACE_WORLD* world, int32_t slide) { return world->m_Slides[slide]; }

float model_radius(const SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Type <= 0 || o.m_Type >= OBJECT_TYPE_COUNT) return 0.0f;
  const KIT_MODEL* m = level_model(world, object_type_table[o.m_Type].m_Model, 0);
  return m ? m->m_Radius : 0.0f;
}

bool tractor_type(int16_t type) { return (type >= 85 && type <= 89) || type == 129 || type == 130; }

// A new target from the keys: the target slides come in and the lock starts
// again.
void take_target(SPACE_WORLD* world, int32_t winner) {
  SPACE_OBJECT& p = player_of(world);
  if (!world->m_Slides[SLIDE_TARGET].m_Active) {
    start_slide(world, SLIDE_TARGET, 1);
    // m_Target still holds the old target here, so this test has to come before the assignment
    // below.
    if (p.m_Target != -1) start_slide(world, SLIDE_TARGET_SHIP, 1);
  } else {
    start_slide(world, SLIDE_TARGET_SHIP, 1);
  }
  p.m_Target = int16_t(winner);
  restart_missile_lock(world);
}

}  // namespace

void restart_missile_lock(SPACE_WORLD* world) {
  // Without missiles the lock state is -1 and the other lock fields keep their values.
  if (world->m_MissilesLoaded <= 0) {
    world->m_LockState = -1;
    return;
  }
  world->m_LockState = 1;
  world->m_LockReload = 1;
  world->m_LockDelay = 0;
  world->m_LockProgress = 0.0f;
}

void target_in_sight(SPACE_WORLD* world) {
  if (world->m_View != 0 || world->m_CameraObject < 0) return;
  const SPACE_OBJECT& camera = world->m_Objects[world->m_CameraObject];
  const KIT_MATRIX34& m = camera.m_pActor->m_Matrix;
  float best_x = SIGHT_WINDOW, best_y = SIGHT_WINDOW;
  int32_t winner = -1;
  for (int32_t k = 0; k < SPACE_OBJECT_COUNT; ++k) {
    const SPACE_OBJECT& o = world->m_Objects[k];
    if (!o.m_Loc || !targetable(o) || o.m_Nav != player_state.m_CurrentSystem) continue;
    float d[3], r[3];
    for (int a = 0; a < 3; ++a) d[a] = o.m_pPosition[a] - camera.m_pPosition[a];
    // The dot product with row a of the camera's matrix gives the offset along the camera's own
    // axis a.
    for (int a = 0; a < 3; ++a) r[a] = d[0] * m.m[a][0] + d[1] * m.m[a][1] + d[2] * m.m[a][2];
    // Forward is negative Z, so objects behind are dropped. The camera's own object, at offset
    // zero, is dropped too, which keeps the length below from being zero.
    if (!(r[2] < 0.0f)) continue;
    const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const float x = std::fabs(r[0] / length), y = std::fabs(r[1] / length);
    // A candidate has to be nearer the centre on both axes. With a best of 0.10 and 0.05, an
    // object at 0.02 and 0.08 does not win, so the slot order can decide between two ships.
    if (x < best_x && y < best_y) {
      best_x = x, best_y = y;
      winner = k;
    }
  }
  // When nothing is in the window the present target stays, and sighting the same target again
  // does not restart its lock.
  if (winner != -1 && winner != player_of(world).m_Target) take_target(world, winner);
}

// Has to be called with key false as well, because the recharge at the end advances by one frame
// time a call.
void use_disabler(SPACE_WORLD* world, bool key) {
  const int32_t target = player_of(world).m_Target;
  if (key && world->m_DisablerLevel != -1 && world->m_DisablerCharge == DISABLER_FULL && target >= 0 &&
      target < SPACE_OBJECT_COUNT && world->m_Objects[target].m_Type != 0) {
    SPACE_OBJECT& t = world->m_Objects[target];
    bool fails = false;
    // Debris skips both the anti-disabler mounts and the draw, so neither can make the attempt
    // fail.
    if (!(t.m_Flags & OBJECT_DEBRIS)) {
      for (const LOADOUT_ENTRY& e : t.m_Mounts) fails |= e.m_Kind == ANTI_DISABLER_KIND && e.m_Count != 0;
      if (!fails) fails = double(rand15()) > DISABLER_ODDS[std::clamp(world->m_DisablerLevel, 1, 2)];
    }
    // A target already under the disabled strategy does not have it started again.
    if (!fails && t.m_Strat != IMMUNE_STRATEGY && t.m_Strat != DISABLED_STRATEGY) {
      call_strategy(world, target, DISABLED_STRATEGY, 0);
      coast(world, target);
    }
    // The sound, the lamp and the loss of the charge come with a failed attempt too.
    play_cockpit_sound(SOUND_DISABLER);
    lamp(world, SLIDE_DISABLER_SHOWN).m_Active = 1;
    world->m_DisablerCharge = 0;
  }
  if (world->m_DisablerCharge < DISABLER_FULL) {
    if (world->m_DisablerCharge > DISABLER_SHOWN_TICKS) lamp(world, SLIDE_DISABLER_SHOWN).m_Active = 0;
    // The cap makes the charge end at exactly DISABLER_FULL, which the equality test for firing
    // depends on.
    world->m_DisablerCharge = std::min(world->m_DisablerCharge + world->m_FrameTime, DISABLER_FULL);
  }
}

void run_afterburner(SPACE_WORLD* world) {
  const JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  // With the 0x08 method bit the button field is a code compared as a whole, so 8 must stand
  // alone; otherwise it is a bit mask and other buttons may be down too.
  const bool button = (game_settings.m_ControlMethod & METHOD_BUTTON_CODES) ? j.m_JoyButtons == JOY_CODE_4
                                                                           : (j.m_JoyButtons & JOY_BUTTON_4) != 0;
  SPACE_OBJECT& p = player_of(world);
  if ((key_pressed(SCAN_TAB, 0, 0) || button) && world->m_AfterburnerFuel >= 1) {
    p.m_Afterburner = 1;
    // Fuel goes down by one a call, whatever the frame time.
    --world->m_AfterburnerFuel;
  } else {
    p.m_Afterburner = 0;
  }
}

bool start_jump(SPACE_WORLD* world) {
  SPACE_OBJECT& p = player_of(world);
  // Refused while a jump is counting down, while hostiles are counted, or when the destination is
  // the present nav point.
  if (world->m_JumpCountdown != 0 || world->m_HostileCount != 0 || p.m_DestNav == p.m_Nav) {
    play_cockpit_sound(SOUND_SWITCH);
    return false;
  }
  if (world->m_Slides[SLIDE_COMMS].m_Active) world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_CLOSING;
  select_view(world, JUMP_VIEW);
  if (world->m_CameraObject >= 0) {
    const KIT_VECTOR3 at = mount_point_to_world(world, world->m_PlayerObject, view_camera_offset(JUMP_VIEW));
    float* c = world->m_Objects[world->m_CameraObject].m_pPosition;
    c[0] = at.x, c[1] = at.y, c[2] = at.z;
  }
  p.m_Target = -1;
  set_strategy(world, world->m_PlayerObject, JUMP_STRATEGY);
  p.m_SavedStrat = STRAT_PLAYER_CONTROL;
  p.m_Wait = JUMP_WAIT;
  return true;
}

// The result tells the key's row whether the press is used up, not whether the tractor took hold:
// a missing or unsuitable target still gives true.
bool start_tractor(SPACE_WORLD* world) {
  SPACE_OBJECT& p = player_of(world);
  if (world->m_DockTarget != -1) return false;
  bool free_bay = false;
  for (const SPACE_BAY& b : p.m_Bays) free_bay |= b.m_Content == -1;
  if (!free_bay) return false;
  const int32_t target = p.m_Target;
  if (target < 0 || target >= SPACE_OBJECT_COUNT) return true;
  const SPACE_OBJECT& t = world->m_Objects[target];
  if ((t.m_Flags & OBJECT_MINE) || !tractor_type(t.m_Type)) return true;
  // The reach grows with both models: radii of 2 and 1 give 10 * 2 + 5 * 1 = 25 units.
  const float reach =
      TRACTOR_PLAYER_RADII * model_radius(world, world->m_PlayerObject) + TRACTOR_TARGET_RADII * model_radius(world, target);
  if (object_distance(world, world->m_PlayerObject, target) < reach) {
    world->m_DockApproach = 1;
    world->m_DockTarget = target;
    say_computer_line(world, TRACTOR_LINE);
  }
  return true;
}

void run_bomb(SPACE_WORLD* world, bool key) {
  int32_t& countdown = flight_key_state.m_BombCountdown;
  COCKPIT_SLIDE& active = lamp(world, SLIDE_BOMB_ACTIVE);
  if (key && countdown == 0) {
    countdown = BOMB_COUNTDOWN;
    // m_Bombs is -1 when there is none. Arming the last one leaves 0, which still lets the blast
    // below run; the blast then sets -1.
    if (world->m_Bombs != -1) {
      active.m_Active = 1;
      play_cockpit_sound(SOUND_BOMB);
      --world->m_Bombs;
      // Takes one bomb out of the equipment list, the first entry with a count, so the list
      // follows m_Bombs.
      for (MOUNT_ENTRY& e : ship_mounts.m_Lists[MOUNT_EQUIPMENT])
        if (e.m_Kind == BOMB_KIND && e.m_Count != 0) {
          e.m_Kind = -1;
          e.m_Count = 0;
          break;
        }
    }
  }
  if (countdown > 0) {
    countdown -= world->m_FrameTime;
    if (countdown < BOMB_BLAST_BELOW && world->m_Bombs != -1) {
      play_cockpit_sound(FIRST_BLAST_SOUND + rand15() % BLAST_SOUNDS);
      const int32_t player = world->m_PlayerObject;
      for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
        SPACE_OBJECT& o = world->m_Objects[k];
        if (!o.m_Loc || !targetable(o) || k == player || k == world->m_CameraObject || (o.m_Flags & OBJECT_DEBRIS))
          continue;
        const float d = object_distance(world, player, k);
        if (!(d < BOMB_REACH)) continue;
        // At 100 units the damage is (500 - 100) * 28 = 11200. The highest value, 14000 at
        // distance 0, fits in an int16_t.
        const int16_t damage = int16_t((BOMB_REACH - d) * BOMB_POWER);
        o.m_Aggressor = int16_t(player);
        o.m_Anger = int16_t(o.m_Anger + damage);
        apply_damage(world, k, damage, -1);
      }
      if (world->m_Bombs == 0) world->m_Bombs = -1;
    }
  }
  // A frame time can carry the countdown past zero; it is brought back to 0 because the key arms a
  // bomb only at exactly 0.
  if (countdown < 0) countdown = 0;
  if (countdown == 0) active.m_Active = 0;
}

// The target must be a valid slot, which the caller checks. The speed is capped at the player
// type's own maximum.
void match_target_speed(SPACE_WORLD* world) {
  SPACE_OBJECT& p = player_of(world);
  const float t = world->m_Objects[p.m_Target].m_Speed;
  const float max = object_type_table[p.m_Type].m_MaxSpeed;
  p.m_WantedSpeed = t > max ? max : t;
}

// One counter times both the protection and the recharge. With a frame time of 20 the charge
// passes 1500 on the 76th call, at 1520, and protection ends; the device can be used again at
// 30000.
void use_shield(SPACE_WORLD* world, bool key) {
  COCKPIT_SLIDE& active = lamp(world, SLIDE_SHIELD_ACTIVE);
  if (key && world->m_ShieldCharge == SHIELD_FULL && world->m_ShieldDevices != -1) {
    world->m_ShieldCharge = 0;
    play_cockpit_sound(SOUND_SWITCH);
    active.m_Active = 1;
    world->m_fVulnerable = 0;
  }
  if (world->m_ShieldCharge < SHIELD_FULL)
    world->m_ShieldCharge = std::min(world->m_ShieldCharge + world->m_FrameTime, SHIELD_FULL);
  // The active flag makes the end of protection happen once, and leaves m_fVulnerable alone while
  // the shield is not in use.
  if (active.m_Active && world->m_ShieldCharge > SHIELD_TICKS) {
    play_cockpit_sound(SOUND_SWITCH);
    active.m_Active = 0;
    world->m_fVulnerable = 1;
  }
}

void target_nearest(SPACE_WORLD* world, bool hostile_only) {
  const int32_t player = world->m_PlayerObject;
  float best = NEAREST_START;
  int32_t winner = -1;
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
    const SPACE_OBJECT& o = world->m_Objects[k];
    if (k == player || !targetable(o) || o.m_Nav != player_state.m_CurrentSystem) continue;
    // With hostile_only false this leaves hostile ships out; it does not mean any ship.
    if (is_hostile(world, o) != hostile_only) continue;
    const float d = object_distance(world, player, k);
    if (d < best) {
      best = d;
      winner = k;
    }
  }
  start_slide(world, SLIDE_TARGET, 1);
  // With no match the winner is -1 and the present target is lost, unlike in target_in_sight.
  player_of(world).m_Target = int16_t(winner);
  restart_missile_lock(world);
}

int32_t third_axis_view(int32_t raw) {
  FLIGHT_KEY_STATE& s = flight_key_state;
  // The first reading sets the scale: a raw value of 500 gives a unit of 100, after which 150 is
  // position 1 and, once steady, view 3. The unit is kept from then on, and a unit of 0 gives
  // position 0 for all readings.
  if (s.m_AxisUnit == -1) s.m_AxisUnit = raw / 5;
  int32_t p = s.m_AxisUnit == 0 ? 0 : raw / s.m_AxisUnit;
  if (p < 0 || p >= AXIS_POSITIONS) p = -1;
  if (p != s.m_AxisPosition) {
    s.m_AxisPosition = p;
    s.m_AxisRepeats = 0;
  }
  // A position has to be read three times running before it counts, which keeps a moving axis from
  // switching views. The count then starts again, so a resting axis reports its view on every
  // third call.
  if (p == -1 || ++s.m_AxisRepeats < AXIS_REPEATS) return -1;
  s.m_AxisRepeats = 0;
  return AXIS_VIEWS[p];
}
