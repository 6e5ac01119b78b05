// The player's controls (opcode 25) and the AI's guns and missiles (32, 72).
#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "game/state/game_state.h"
#include "space/ai/rank_table.h"
#include "space/ai/strategy_actions.h"
#include "space/cockpit/cockpit.h"
#include "space/combat/weapons.h"
#include "space/flight/flight.h"
#include "space/world/space_world.h"

PLAYER_CONTROL_STATE player_control_state;

namespace {

constexpr int32_t METHOD_MOUSE = 0, METHOD_JOYSTICK = 1, METHOD_JOYSTICK_THROTTLE = 2;
constexpr uint8_t METHOD_BITS = 3;
constexpr uint8_t METHOD_BUTTON_CODES = 0x08;  // buttons read as one code
constexpr int32_t JOY_THROTTLE_BIT = 0x04;
constexpr int32_t KEY_PERIOD = 0x34, KEY_COMMA = 0x33, KEY_SPACE = 0x39;
constexpr float KEY_ROLL = 4.0f;
constexpr float BUTTON_ROLL = 2.0f;
constexpr int32_t ROLL_HOLD_FRAMES = 5;
constexpr int16_t MISSILE_REPEAT = 10;
constexpr int32_t SCREEN_CENTRE_X = 320, SCREEN_CENTRE_Y = 240;
constexpr int32_t DEAD_ZONE = 20, MOUSE_REACH = 240;
// This is 1 / 240, so an offset at MOUSE_REACH gives a demand of 1.
constexpr float MOUSE_SCALE = 0.0041666669f;
constexpr int32_t HEAT_LIMIT = 15000;
constexpr int32_t COOL_GUN_KIND = 5;
constexpr int32_t GUN_KINDS = 9;
constexpr int32_t SYSTEM_CONTROLS = 2, SYSTEM_GUNS = 4;
constexpr int16_t SYSTEM_INTACT = 255;
constexpr float DAMAGE_SCALE = 0.001953125f;
constexpr int16_t GUN_REPEAT = 3;
constexpr int32_t GUN_CHANCE_BASE = 23, WINGMAN_GUN_CHANCE = 4;
constexpr int32_t MISSILE_CHANCE_BASE = 600;
constexpr int32_t MAX_MISSILES = 8;

// Offsets count from the edge of the dead zone, so the demand grows from 0 without a step: 15
// gives 0, 25 gives 5 and -25 gives -5. At the screen's left edge -320 becomes -300 and is clamped
// to -240.
int32_t dead_zone(int32_t d) {
  d = d > 0 ? std::max(d - DEAD_ZONE, 0) : std::min(d + DEAD_ZONE, 0);
  return std::clamp(d, -MOUSE_REACH, MOUSE_REACH);
}

bool held(int32_t scan) { return key_pressed(scan, 0, 0); }

// The joystick's button: one code with bit 3 of the method, else a bit.
bool button(uint8_t buttons, uint8_t method, uint8_t code, uint8_t bit) {
  // When read as codes, two buttons held together match neither: 3 is not 1 or 2. Read as bits, 3
  // counts as both.
  return (method & METHOD_BUTTON_CODES) ? buttons == code : (buttons & bit) != 0;
}

// Steering and fire from the joystick; true when fire is asked.
bool joystick_steering(SPACE_WORLD* world, SPACE_OBJECT& p, uint8_t method) {
  const JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  const bool roll_button = button(j.m_JoyButtons, method, 2, 0x02);
  bool special = true;
  if (held(KEY_PERIOD)) {
    p.m_YawDemand = 0.0f, p.m_RollDemand = KEY_ROLL;
  } else if (held(KEY_COMMA)) {
    p.m_YawDemand = 0.0f, p.m_RollDemand = -KEY_ROLL;
  } else if (roll_button && world->m_RollHeldFrames > ROLL_HOLD_FRAMES) {
    p.m_YawDemand = 0.0f, p.m_RollDemand = -BUTTON_ROLL * j.m_JoyX;
  } else {
    special = false;
  }
  p.m_PitchDemand = j.m_JoyY;
  // In ordinary steering yaw and roll get the same demand, so the ship banks into its turns.
  if (!special) p.m_YawDemand = p.m_RollDemand = -j.m_JoyX;
  PLAYER_CONTROL_STATE& s = player_control_state;
  const bool fire = (held(KEY_SPACE) || button(j.m_JoyButtons, method, 1, 0x01)) && s.m_GunRepeat == 0 &&
                    world->m_GunsFitted > 0;
  if (button(j.m_JoyButtons, method, 4, 0x04)) {
    // A held button fires, sets the counter to 10 and counts it down over the next ten frames, so
    // it fires on each 11th frame. The counter also runs down after release, so tapping quickly is
    // no faster than holding.
    if (s.m_MissileRepeat == 0) {
      s.m_MissileRepeat = MISSILE_REPEAT;
      fire_missiles(world);
    } else {
      --s.m_MissileRepeat;
    }
  } else if (s.m_MissileRepeat > 0) {
    --s.m_MissileRepeat;
  }
  return fire;
}

bool mouse_steering(SPACE_WORLD* world, SPACE_OBJECT& p) {
  const int32_t dx = dead_zone(world->m_MouseX - SCREEN_CENTRE_X), dy = dead_zone(world->m_MouseY - SCREEN_CENTRE_Y);
  p.m_PitchDemand = float(dy) * MOUSE_SCALE;
  p.m_YawDemand = p.m_RollDemand = -(float(dx) * MOUSE_SCALE);
  // The right button turns sideways movement into pure roll at double strength.
  if (world->m_MouseRight) {
    p.m_YawDemand = 0.0f;
    p.m_RollDemand *= 2.0f;
  }
  return world->m_MouseLeft && player_control_state.m_GunRepeat == 0 && world->m_GunsFitted > 0 &&
         world->m_GunHeat <= HEAT_LIMIT;
}

void fire_player_guns(SPACE_WORLD* world, int32_t slot) {
  const int16_t condition = world->m_SystemCondition[SYSTEM_GUNS];
  bool misfire = false;
  if (condition != SYSTEM_INTACT) {
    // The chance grows with the damage: at condition 127 the limit is 128 * 128 / 3 = 5461 of
    // 32768 draws, about one in six, and at 1 about one in three. At 0 or below the guns always
    // misfire. One draw decides for the whole salvo.
    misfire = condition <= 0 || rand15() < (SYSTEM_INTACT - condition) * 128 / 3;
  }
  const MOUNT_POINTS& points = ship_mount_points(ship_class_of(world, world->m_Objects[slot].m_Type));
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const int32_t kind = ship_mounts.m_Lists[MOUNT_GUNS][k].m_Kind;
    // A saved game's mounts are not range-checked: a kind outside the bolt
    // types neither fires nor heats.
    if (!world->m_GunEnabled[k] || kind < 0 || kind >= GUN_KINDS) continue;
    // The heat is tested again for each gun while the salvo adds to it, so later guns can drop out
    // part way. COOL_GUN_KIND goes on firing above the limit.
    if (world->m_GunHeat >= HEAT_LIMIT && kind != COOL_GUN_KIND) continue;
    const int16_t bolt = int16_t(FIRST_BOLT_TYPE + kind);
    if (!misfire) fire_gun(world, slot, bolt, points.m_Points[GUN_POINTS + k]);
    // A misfire heats the guns just as a shot does.
    world->m_GunHeat += bolt_heat(bolt);
  }
}

}  // namespace

void op_player_control(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& p = world->m_Objects[slot];
  // The last position must be kept before read_flight_mouse takes a new one.
  world->m_PrevMouseX = world->m_MouseX;
  world->m_PrevMouseY = world->m_MouseY;
  read_flight_mouse(world);
  const uint8_t method = game_settings.m_ControlMethod;
  const int32_t kind = method & METHOD_BITS;
  JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  if (kind == METHOD_JOYSTICK || kind == METHOD_JOYSTICK_THROTTLE) {
    poll_joystick(&j);
    normalise_joystick(&j);
  }
  // Demands start from zero each frame, so a ship without steering input, such as with a joystick
  // whose m_JoyMode is 0, is not left turning on old values.
  p.m_PitchDemand = p.m_RollDemand = p.m_YawDemand = 0.0f;
  // The throttle leaves the wanted speed alone while the afterburner is in use.
  if (kind == METHOD_JOYSTICK_THROTTLE && (j.m_JoyMode & JOY_THROTTLE_BIT) && p.m_Afterburner == 0)
    p.m_WantedSpeed = j.m_Throttle * object_type_table[p.m_Type].m_MaxSpeed;
  bool fire = false;
  if ((kind == METHOD_JOYSTICK || kind == METHOD_JOYSTICK_THROTTLE) && j.m_JoyMode != 0)
    fire = joystick_steering(world, p, method);
  else if (kind == METHOD_MOUSE)
    fire = mouse_steering(world, p);
  // The inversion comes after the devices are read, so it applies to mouse and joystick alike.
  if (game_settings.m_Orientation == 0) p.m_PitchDemand = -p.m_PitchDemand;
  const int16_t condition = world->m_SystemCondition[SYSTEM_CONTROLS];
  if (condition != SYSTEM_INTACT) {
    // Damage takes away at most half of the control: condition 128 gives 128 / 512 + 0.5 = 0.75,
    // and 0 gives 0.5.
    const float f = condition <= 0 ? 0.5f : std::max(float(std::min<int16_t>(condition, SYSTEM_INTACT)) * DAMAGE_SCALE + 0.5f, 0.5f);
    p.m_PitchDemand *= f, p.m_RollDemand *= f, p.m_YawDemand *= f;
  }
  PLAYER_CONTROL_STATE& s = player_control_state;
  // At the start of successive frames the counter reads 0, 2, 1, 0, so the guns can fire on one
  // frame in three. It runs whether or not fire is asked, and must change after the steering has
  // tested it for 0.
  if (s.m_GunRepeat == 0) s.m_GunRepeat = GUN_REPEAT;
  --s.m_GunRepeat;
  if (fire) fire_player_guns(world, slot);
}

void op_fire_guns(SPACE_WORLD* world, int32_t slot) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  const int32_t g = rank_row(player_state.m_Rank).m_GunChance;
  // The chance per call is 1 in 23 - 2g: 1 in 23 for a g of 0, 1 in 13 for 5 and every call for
  // 11.
  bool shoot = rand15() % (GUN_CHANCE_BASE - 2 * g) == 0;
  // The wingman gets a second draw. With a g of 5 this lifts the chance from 1 in 13 to 4 in 13.
  if (!shoot && slot == world->m_WingmanObject) shoot = rand15() % WINGMAN_GUN_CHANCE == 0;
  if (!shoot || (o.m_Damage & DAMAGE_GUNS_SILENT)) return;
  const MOUNT_POINTS& points = ship_mount_points(ship_class_of(world, o.m_Type));
  // A full list holds no -1: the guns end after the eighth.
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT && o.m_Guns[k].m_Kind != -1; ++k)
    fire_gun(world, slot, int16_t(FIRST_BOLT_TYPE + o.m_Guns[k].m_Kind), points.m_Points[GUN_POINTS + k]);
}

void op_fire_missile(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Target == -1) return;
  const RANK_ROW& rank = rank_row(player_state.m_Rank);
  // A m_MissileChance of 20 gives 1 in 400 per call. The rank table must keep it below 60, where
  // the divisor reaches 0.
  if (rand15() % (MISSILE_CHANCE_BASE - 10 * rank.m_MissileChance) != 0) return;
  // The count of missiles fired is also the index of the next one and of its mount point. It goes
  // up only after a launch, so a failed draw or an empty entry uses nothing up.
  const int32_t n = o.m_MissilesFired;
  if (n < 0 || n >= MAX_MISSILES || n >= rank.m_MissileLimit) return;
  const int32_t kind = o.m_Missiles[n].m_Kind;
  if (kind == -1) return;
  const MOUNT_POINTS& points = ship_mount_points(ship_class_of(world, o.m_Type));
  launch_guided_missile(world, slot, int16_t(FIRST_MISSILE_TYPE + kind), points.m_Points[MISSILE_POINTS + n]);
  o.m_MissilesFired = int16_t(n + 1);
}
