// handle_flight_keys: one chain of rows tested in order, the number keys
// first. A row whose key is down calls its handler; a handler that acts
// on a row marked stop ends the keys for this frame. A guarded row acts
// only while its guard is 0 and then sets it to 5; each frame it is reached
// without acting it counts the guard down.
#include <algorithm>

#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "game/state/game_state.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/comms.h"
#include "space/cockpit/targeting.h"
#include "space/controls/flight_keys.h"
#include "space/flight/flight.h"
#include "space/screens/flight_status.h"
#include "space/screens/options.h"
#include "space/screens/star_map.h"
#include "space/ship/player_systems.h"
#include "space/world/space_world.h"

// Keeps the guards, the Backspace latch, the bomb countdown and the axis readings from frame to
// frame; run_bomb and third_axis_view work on it too.
FLIGHT_KEY_STATE flight_key_state;

namespace {

// The two modes given to key_pressed. A held row without a guard, such as the throttle, acts on
// each frame it is reached.
constexpr int32_t HELD = 0, PRESSED = KEY_EDGE;
constexpr int32_t PLAIN = 0;
constexpr int32_t SCAN_BACKSPACE = 14, SCAN_Q = 16, SCAN_A = 30, SCAN_Z = 44, SCAN_D = 32, SCAN_O = 24, SCAN_H = 35,
                  SCAN_G = 34, SCAN_M = 50, SCAN_B = 48, SCAN_ENTER = 28, SCAN_E = 18, SCAN_R = 19, SCAN_EQUALS = 13,
                  SCAN_PAD_PLUS = 78, SCAN_MINUS = 12, SCAN_PAD_MINUS = 74, SCAN_J = 36, SCAN_F = 33, SCAN_T = 20,
                  SCAN_S = 31, SCAN_W = 17, SCAN_LEFT = 203, SCAN_RIGHT = 205, SCAN_UP = 200, SCAN_DOWN = 208,
                  SCAN_OPEN_BRACKET = 26, SCAN_CLOSE_BRACKET = 27, SCAN_F1 = 59;
constexpr int32_t FUNCTION_VIEWS = 10;
constexpr float THROTTLE_STEP = 0.1f;
constexpr int32_t ORBIT_STEP = 5, FULL_TURN = 360;
// The low two bits of the control method choose the device, with 0 for the mouse; 0x04 and 0x08
// are separate flags for the joystick views.
constexpr uint8_t METHOD_BITS = 3, METHOD_MOUSE = 0, METHOD_AXIS_VIEWS = 0x04, METHOD_BUTTON_VIEWS = 0x08;
constexpr uint8_t JOY_BUTTON_2 = 0x02;
constexpr int32_t SHORT_PRESS_FRAMES = 5;
constexpr int32_t RADAR_STEPS = 4;

// What a row's handler did: nothing (a guard counts down), or acted.
enum ROW_RESULT { IDLE, ACTED };

SPACE_OBJECT& player_of(SPACE_WORLD* world) { return world->m_Objects[world->m_PlayerObject]; }

void clamp_throttle(SPACE_WORLD* world) {
  SPACE_OBJECT& p = player_of(world);
  p.m_WantedSpeed = std::clamp(p.m_WantedSpeed, 0.0f, object_type_table[p.m_Type].m_MaxSpeed);
}

// A full-screen screen blocks until the pilot leaves it; the frame clock
// then starts over.
template <void (*SCREEN)(SPACE_WORLD*)>
ROW_RESULT run_screen(SPACE_WORLD* world) {
  play_cockpit_sound(SOUND_SCREEN);
  SCREEN(world);
  // Has to follow SCREEN, which returns only when the pilot is done, so that the wait does not
  // count as flight time.
  reset_frame_clock(world);
  return ACTED;
}

// Panel switching of the G, M, B and F keys.
void switch_panel(SPACE_WORLD* world, uint8_t mode, int32_t slide) {
  // The key of the panel already shown closes it; with another panel or none shown, the key's own
  // panel is brought up.
  if (world->m_PanelMode == mode) {
    world->m_PanelMode = PANEL_NONE;
    close_slide(world, slide);
    return;
  }
  show_weapon_panel(world, mode);
}

// Fits angles that are multiples of ORBIT_STEP: 0 - 5 = -5 becomes 355 and 355 + 5 = 360 becomes
// 0. From 3 a step down would give 355, not 358.
int32_t wrap_degrees(int32_t a) { return a < 0 ? FULL_TURN - ORBIT_STEP : a >= FULL_TURN ? 0 : a; }

// Only sets the pause flag; nothing is left from here.
ROW_RESULT leave_prompt(SPACE_WORLD* world) {
  world->m_fPaused = 1;
  return ACTED;
}
ROW_RESULT panel_forward(SPACE_WORLD* world) {
  target_panel_key(world, 0);
  return ACTED;
}
ROW_RESULT panel_back(SPACE_WORLD* world) {
  target_panel_key(world, 1);
  return ACTED;
}
ROW_RESULT comms(SPACE_WORLD* world) {
  open_comms_panel(world);
  return ACTED;
}
ROW_RESULT damage(SPACE_WORLD* world) {
  toggle_damage_panels(world);
  return ACTED;
}
ROW_RESULT switch_item(SPACE_WORLD* world) {
  // N works on whichever weapon panel is up. With another panel or none it does nothing but still
  // reports ACTED, so the row ends the keys and its guard is set.
  if (world->m_PanelMode == PANEL_GUNS) toggle_gun(world);
  else if (world->m_PanelMode == PANEL_MISSILES) toggle_missile_arm(world);
  return ACTED;
}
ROW_RESULT next_item(SPACE_WORLD* world) {
  if (world->m_PanelMode == PANEL_GUNS) open_gun_panel(world);
  else if (world->m_PanelMode == PANEL_MISSILES) open_missile_panel(world);
  else if (world->m_PanelMode == PANEL_COUNTERMEASURES) open_countermeasure_panel(world);
  return ACTED;
}
// G, M and B: the panel's slide opened (or its next item), then shown or
// hidden.
template <void (*OPEN)(SPACE_WORLD*), uint8_t MODE, int32_t SLIDE>
ROW_RESULT weapon_panel(SPACE_WORLD* world) {
  OPEN(world);
  switch_panel(world, MODE, SLIDE);
  return ACTED;
}
ROW_RESULT disabler(SPACE_WORLD* world) {
  // The row has no key, so the handler runs whether or not Alt+B is down and use_disabler can
  // recharge. IDLE lets the rows below run.
  use_disabler(world, key_pressed(SCAN_B, KEY_ALT, HELD));
  return IDLE;
}
ROW_RESULT missiles(SPACE_WORLD* world) {
  fire_missiles(world);
  return ACTED;
}
ROW_RESULT radar_range(SPACE_WORLD* world) {
  // Steps through 0, 1, 2, 3 and back to 0; the range has to be set along with the step.
  world->m_RadarStep = (world->m_RadarStep + 1) % RADAR_STEPS;
  world->m_RadarRange = radar_ranges[world->m_RadarStep];
  return ACTED;
}
ROW_RESULT afterburner(SPACE_WORLD* world) {
  // Run without a key because the flag must also be cleared when Tab or the button is let go.
  run_afterburner(world);
  return IDLE;
}
ROW_RESULT radar_mode(SPACE_WORLD* world) {
  world->m_fRadarSphere = uint8_t(!world->m_fRadarSphere);
  return ACTED;
}
ROW_RESULT throttle_up(SPACE_WORLD* world) {
  player_of(world).m_WantedSpeed += THROTTLE_STEP;
  // The step is taken first and cut back afterwards, so the wanted speed stays between 0 and the
  // type's maximum.
  clamp_throttle(world);
  return ACTED;
}
ROW_RESULT throttle_down(SPACE_WORLD* world) {
  player_of(world).m_WantedSpeed -= THROTTLE_STEP;
  clamp_throttle(world);
  return ACTED;
}
ROW_RESULT jump(SPACE_WORLD* world) {
  // The result is not used: a refused jump ends the keys of the frame too.
  start_jump(world);
  return ACTED;
}
ROW_RESULT event_roll(SPACE_WORLD* world) {
  world->m_fEventRoll = 1 - world->m_fEventRoll;
  world->m_EventRollShown = world->m_fEventRoll;
  return ACTED;
}
ROW_RESULT all_guns(SPACE_WORLD* world) {
  // While the gun panel is up F leaves the guns' switches alone.
  if (world->m_PanelMode == PANEL_GUNS) return IDLE;
  switch_panel(world, PANEL_GUNS, SLIDE_GUNS);
  start_slide(world, SLIDE_GUNS, 0);
  world->m_fAllGuns = int16_t(!world->m_fAllGuns);
  // Mounts without a gun keep their old switch; the others all take the new common value, whatever
  // they were set to one by one.
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k)
    if (ship_mounts.m_Lists[MOUNT_GUNS][k].m_Count != 0) world->m_GunEnabled[k] = uint8_t(world->m_fAllGuns);
  return ACTED;
}
ROW_RESULT clear_target(SPACE_WORLD* world) {
  // Both target slides close along with the target, and the row is not marked stop, so the rows
  // below still run this frame.
  player_of(world).m_Target = -1;
  close_slide(world, SLIDE_TARGET);
  close_slide(world, SLIDE_TARGET_SHIP);
  // This guard also counts down in the frame it acts: it blocks for four.
  --flight_key_state.m_Guards[GUARD_ALT_T];
  return ACTED;
}
// A false result becomes IDLE, which makes run_row lift the guard again, so a held T tries anew on
// the next frame.
ROW_RESULT tractor(SPACE_WORLD* world) { return start_tractor(world) ? ACTED : IDLE; }
ROW_RESULT launch_bay(SPACE_WORLD* world) {
  const SPACE_OBJECT& p = player_of(world);
  // Launches from the lowest occupied bay, one a press; -1 marks an empty bay. With all bays empty
  // the press is still used up.
  for (int32_t b = 0; b < BAY_COUNT; ++b)
    if (p.m_Bays[b].m_Content != -1) {
      launch_from_bay(world, world->m_PlayerObject, b);
      break;
    }
  return ACTED;
}
ROW_RESULT bomb(SPACE_WORLD* world) {
  // Called without a key because the countdown inside run_bomb has to go on after Alt+S is let go.
  run_bomb(world, key_pressed(SCAN_S, KEY_ALT, HELD));
  return IDLE;
}
ROW_RESULT match_speed(SPACE_WORLD* world) {
  // Needed before match_target_speed, which uses the target as an index without a check. IDLE also
  // lifts the guard that X shares with Alt+X.
  if (player_of(world).m_Target == -1) return IDLE;
  match_target_speed(world);
  return ACTED;
}
ROW_RESULT shield(SPACE_WORLD* world) {
  // Called without a key so that the shield's charge goes on rising and its protection can end.
  use_shield(world, key_pressed(SCAN_W, KEY_ALT, HELD));
  return IDLE;
}
ROW_RESULT nearest_hostile(SPACE_WORLD* world) {
  target_nearest(world, true);
  return ACTED;
}
ROW_RESULT nearest_ship(SPACE_WORLD* world) {
  target_nearest(world, false);
  return ACTED;
}
ROW_RESULT orbit_yaw(SPACE_WORLD* world) {
  // The two keys are tested apart, so holding both cancels out, and IDLE lets the pitch row turn
  // the camera in the same frame.
  if (key_pressed(SCAN_LEFT, PLAIN, HELD)) world->m_OrbitYaw = wrap_degrees(world->m_OrbitYaw - ORBIT_STEP);
  if (key_pressed(SCAN_RIGHT, PLAIN, HELD)) world->m_OrbitYaw = wrap_degrees(world->m_OrbitYaw + ORBIT_STEP);
  return IDLE;
}
ROW_RESULT orbit_pitch(SPACE_WORLD* world) {
  if (key_pressed(SCAN_UP, PLAIN, HELD)) world->m_OrbitPitch = wrap_degrees(world->m_OrbitPitch - ORBIT_STEP);
  if (key_pressed(SCAN_DOWN, PLAIN, HELD)) world->m_OrbitPitch = wrap_degrees(world->m_OrbitPitch + ORBIT_STEP);
  return IDLE;
}
ROW_RESULT closer(SPACE_WORLD* world) {
  // In view 0 the bracket stops the ship; in the other views it brings the orbiting camera nearer
  // by 1 a frame, down to its minimum.
  if (world->m_View == 0) player_of(world).m_WantedSpeed = 0.0f;
  else world->m_OrbitDistance = std::max(world->m_OrbitDistance - 1, world->m_OrbitMinDistance);
  return IDLE;
}
ROW_RESULT farther(SPACE_WORLD* world) {
  // The counterpart of closer: full speed in view 0, otherwise one unit farther out a frame, with
  // no upper limit set here.
  if (world->m_View == 0) player_of(world).m_WantedSpeed = object_type_table[player_of(world).m_Type].m_MaxSpeed;
  else ++world->m_OrbitDistance;
  return IDLE;
}
ROW_RESULT function_views(SPACE_WORLD* world) {
  // F1 to F10 have consecutive scan codes, 59 to 68, so the offset from F1 is the view number: F3,
  // code 61, gives view 2.
  for (int32_t v = 0; v < FUNCTION_VIEWS; ++v)
    if (key_pressed(SCAN_F1 + v, PLAIN, PRESSED)) {
      select_view(world, v);
      select_view(world, v);
    }
  return IDLE;
}
ROW_RESULT joystick_views(SPACE_WORLD* world) {
  if (!(game_settings.m_ControlMethod & METHOD_BUTTON_VIEWS)) return IDLE;
  static constexpr struct {
    uint8_t m_Code;
    int32_t m_View;
  } BUTTON_VIEWS[] = {{3, 1}, {7, 2}, {11, 3}, {15, 0}};
  // The button field is compared as a whole, not bit by bit: 7 selects view 2 and does not also
  // match 3, although it contains the same bits.
  for (const auto& b : BUTTON_VIEWS)
    if (world->m_pJoystick->m_JoyButtons == b.m_Code) select_view(world, b.m_View);
  return IDLE;
}
ROW_RESULT axis_views(SPACE_WORLD* world) {
  if (!(game_settings.m_ControlMethod & METHOD_AXIS_VIEWS)) return IDLE;
  // Has to be called on each frame this row is reached, as third_axis_view counts steady readings;
  // -1 means no change of view yet.
  const int32_t view = third_axis_view(world->m_pJoystick->m_RawThrottle);
  if (view != -1) select_view(world, view);
  return IDLE;
}

// Row 0: the number keys run first.
ROW_RESULT number_keys(SPACE_WORLD* world) {
  handle_number_keys(world);
  return IDLE;
}

// Row 2: one countermeasure a press; while Backspace is down nothing below
// runs.
ROW_RESULT backspace(SPACE_WORLD* world) {
  uint8_t& latch = flight_key_state.m_BackspaceLatch;
  if (!key_pressed(SCAN_BACKSPACE, PLAIN, HELD)) {
    latch = 0;
    return IDLE;
  }
  // The latch goes up whether or not a countermeasure left, so a held key makes one attempt. It is
  // lowered when this row finds the key up.
  if (!latch) launch_countermeasure(world);
  latch = 1;
  // ACTED on a row marked stop is what holds back the rows below for as long as the key is down.
  return ACTED;
}

// Row 3: Q, a short right click with the mouse or a short press of the
// joystick's button 2; the button counter follows the buttons.
ROW_RESULT sight(SPACE_WORLD* world) {
  const JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  const bool mouse = (game_settings.m_ControlMethod & METHOD_BITS) == METHOD_MOUSE;
  const bool short_press = world->m_RollHeldFrames < SHORT_PRESS_FRAMES;
  // Button 2 acts when it is let go, because its length is known only then: down in the last state
  // and up in this one.
  const bool released = (j.m_JoyPrevButtons & JOY_BUTTON_2) && !(j.m_JoyButtons & JOY_BUTTON_2);
  if (key_pressed(SCAN_Q, PLAIN, PRESSED) || (mouse && world->m_MouseRight && short_press) ||
      (released && short_press))
    target_in_sight(world);
  // Counted after the tests above, so on the frame of release the counter still holds the length
  // of the press. Held for 3 frames it reads 3, which is short, and is then cleared; held for 6 it
  // reads 6 and the press is ignored.
  if ((j.m_JoyButtons & JOY_BUTTON_2) || world->m_MouseRight) ++world->m_RollHeldFrames;
  else world->m_RollHeldFrames = 0;
  return IDLE;
}

// A row of the chain. A row without a key (scan 0) runs its handler every
// frame it is reached; the handler reads its keys itself.
struct KEY_ROW {
  int32_t m_Scan, m_OtherScan;  // the second key answers too, 0 none
  // Passed to key_pressed for a row with a scan code; for a row with scan 0 row_key does not look
  // at them.
  int32_t m_Modifiers, m_Mode;
  // Rows may share a guard, as Alt+X and X do. Either one then blocks the other, and a frame that
  // reaches both without acting counts it down twice.
  KEY_GUARD_ID m_Guard;
  // Counts only when the handler returns ACTED; an IDLE handler lets the chain go on even on a row
  // marked stop.
  bool m_fStop;
  ROW_RESULT (*m_Handler)(SPACE_WORLD*);
};

// In the order they are tested; the Alt form of a key before its plain form.
constexpr KEY_ROW KEY_ROWS[] = {
    {0, 0, PLAIN, HELD, GUARD_NONE, false, number_keys},
    {SCAN_X, 0, KEY_ALT, HELD, GUARD_X, true, leave_prompt},
    {0, 0, PLAIN, HELD, GUARD_NONE, true, backspace},
    {0, 0, PLAIN, PRESSED, GUARD_NONE, false, sight},
    {SCAN_A, 0, PLAIN, PRESSED, GUARD_NONE, true, panel_forward},
    {SCAN_Z, 0, PLAIN, PRESSED, GUARD_NONE, true, panel_back},
    {SCAN_C, 0, PLAIN, PRESSED, GUARD_NONE, true, comms},
    {SCAN_D, 0, KEY_ALT, HELD, GUARD_ALT_D, true, run_screen<flight_status_screen>},
    {SCAN_D, 0, PLAIN, HELD, GUARD_D, true, damage},
    {SCAN_O, 0, KEY_ALT, HELD, GUARD_ALT_O, true, run_screen<options_screen>},
    {SCAN_N, 0, KEY_ALT, HELD, GUARD_ALT_N, true, run_screen<star_map_screen>},
    {SCAN_H, 0, KEY_ALT, HELD, GUARD_ALT_H, true, run_screen<help_screen>},
    {SCAN_N, 0, PLAIN, HELD, GUARD_N, true, switch_item},
    {SCAN_H, 0, PLAIN, HELD, GUARD_H, true, next_item},
    {SCAN_G, 0, PLAIN, PRESSED, GUARD_NONE, true, weapon_panel<open_gun_panel, PANEL_GUNS, SLIDE_GUNS>},
    {SCAN_M, 0, PLAIN, PRESSED, GUARD_NONE, true, weapon_panel<open_missile_panel, PANEL_MISSILES, SLIDE_MISSILES>},
    {0, 0, KEY_ALT, HELD, GUARD_NONE, false, disabler},
    {SCAN_B, 0, PLAIN, HELD, GUARD_B, true,
     weapon_panel<open_countermeasure_panel, PANEL_COUNTERMEASURES, SLIDE_COUNTERMEASURES>},
    {SCAN_ENTER, 0, PLAIN, PRESSED, GUARD_NONE, true, missiles},
    {SCAN_E, 0, PLAIN, PRESSED, GUARD_NONE, true, radar_range},
    {0, 0, PLAIN, HELD, GUARD_NONE, false, afterburner},
    {SCAN_R, 0, KEY_ALT, HELD, GUARD_ALT_R, true, radar_mode},
    {SCAN_EQUALS, SCAN_PAD_PLUS, PLAIN, HELD, GUARD_NONE, true, throttle_up},
    {SCAN_MINUS, SCAN_PAD_MINUS, PLAIN, HELD, GUARD_NONE, true, throttle_down},
    {SCAN_J, 0, PLAIN, PRESSED, GUARD_NONE, true, jump},
    {SCAN_O, 0, PLAIN, PRESSED, GUARD_O, true, event_roll},
    {SCAN_F, 0, PLAIN, PRESSED, GUARD_NONE, false, all_guns},
    {SCAN_T, 0, KEY_ALT, HELD, GUARD_ALT_T, false, clear_target},
    {SCAN_T, 0, PLAIN, HELD, GUARD_T, true, tractor},
    {SCAN_Y, 0, PLAIN, PRESSED, GUARD_NONE, true, launch_bay},
    {0, 0, KEY_ALT, HELD, GUARD_NONE, false, bomb},
    {SCAN_X, 0, PLAIN, PRESSED, GUARD_X, true, match_speed},
    {SCAN_O, 0, KEY_ALT, HELD, GUARD_NONE, true, run_screen<options_screen>},
    {0, 0, KEY_ALT, HELD, GUARD_NONE, false, shield},
    {SCAN_W, 0, PLAIN, HELD, GUARD_W, true, nearest_hostile},
    {SCAN_S, 0, PLAIN, HELD, GUARD_S, true, nearest_ship},
    {0, 0, PLAIN, HELD, GUARD_NONE, false, orbit_yaw},
    {0, 0, PLAIN, HELD, GUARD_NONE, false, orbit_pitch},
    {SCAN_OPEN_BRACKET, 0, PLAIN, HELD, GUARD_NONE, false, closer},
    {SCAN_CLOSE_BRACKET, 0, PLAIN, HELD, GUARD_NONE, false, farther},
    {0, 0, PLAIN, PRESSED, GUARD_NONE, false, function_views},
    {0, 0, PLAIN, HELD, GUARD_NONE, false, joystick_views},
    {0, 0, PLAIN, HELD, GUARD_NONE, false, axis_views},
};

bool row_key(const KEY_ROW& row) {
  if (row.m_Scan == 0) return true;
  // Read into a variable first so that both keys are asked for on each test, even when one of them
  // already answers.
  const bool first = key_pressed(row.m_Scan, row.m_Modifiers, row.m_Mode);
  return (row.m_OtherScan && key_pressed(row.m_OtherScan, row.m_Modifiers, row.m_Mode)) || first;
}

// Runs the row; true when it ends the keys of this frame.
bool run_row(SPACE_WORLD* world, const KEY_ROW& row) {
  // The key is read before the guard is looked at, so a guarded row asks for its key on blocked
  // frames as well.
  const bool key = row_key(row);
  // The order of the conditions matters: the handler runs only with the key down, and the stop
  // mark is looked at only after it has acted.
  if (row.m_Guard == GUARD_NONE) return key && row.m_Handler(world) == ACTED && row.m_fStop;
  uint8_t& guard = flight_key_state.m_Guards[row.m_Guard];
  if (key && guard == 0) {
    // Set before the handler runs, so that a handler can change it, as clear_target does by taking
    // one off.
    guard = GUARD_FRAMES;
    if (row.m_Handler(world) == ACTED) return row.m_fStop;
    // The handler did nothing, so the row must not be blocked; the countdown below then finds 0
    // and leaves it.
    guard = 0;
  }
  // After acting the guard is 5, and the next five frames that reach the row bring it to 0; a held
  // key therefore acts again on the sixth. Frames on which an earlier row ends the chain do not
  // count.
  if (guard > 0) --guard;
  return false;
}

}  // namespace

// Needs a valid player object, since the handlers index m_Objects with m_PlayerObject unchecked. A
// row that ends the chain also keeps the keyless rows below it from running, so the timers they
// advance stand still for that frame.
void handle_flight_keys(SPACE_WORLD* world) {
  for (const KEY_ROW& row : KEY_ROWS)
    if (run_row(world, row)) return;
}
