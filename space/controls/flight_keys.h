// The pilot's keys in flight: one priority chain of rows, each a key, its
// modifiers and mode, a repeat guard and whether it ends the frame's keys
// when it acts (flight_keys.cpp), the operations of its rows
// (flight_key_actions.cpp) and the number keys (number_keys.cpp).
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Key codes of the flight.
constexpr int32_t SCAN_X = 45;
constexpr int32_t SCAN_C = 46;
constexpr int32_t SCAN_N = 49;
constexpr int32_t SCAN_Y = 21;

// The repeat guards: one a guarded command (Alt+X and X share one).
enum KEY_GUARD_ID : int32_t {
  GUARD_NONE = -1,
  GUARD_X,
  GUARD_D,
  GUARD_ALT_O,
  GUARD_N,
  GUARD_H,
  GUARD_B,
  GUARD_ALT_R,
  GUARD_O,
  GUARD_ALT_T,
  GUARD_T,
  GUARD_ALT_N,
  GUARD_ALT_D,
  GUARD_ALT_H,
  GUARD_W,
  GUARD_S,
  KEY_GUARD_COUNT  // 15
};
constexpr uint8_t GUARD_FRAMES = 5;

// What the keys keep for the whole program, from flight to flight.
struct FLIGHT_KEY_STATE {
  uint8_t m_Guards[KEY_GUARD_COUNT] = {};
  uint8_t m_BackspaceLatch = 0;
  int32_t m_BombCountdown = 0;
  int32_t m_AxisUnit = -1;  // the third axis's step, taken on its first read
  int32_t m_AxisPosition = -1, m_AxisRepeats = 0;
  int16_t m_LastReplyKey = 0;  // the number key last taken as a comms answer, 0 none
};
extern FLIGHT_KEY_STATE flight_key_state;

// Once a frame while the player's ship runs the player-control strategy.
void handle_flight_keys(SPACE_WORLD* world);
// The number keys: target memories, or the comms replies while the comms
// lists its lines.
void handle_number_keys(SPACE_WORLD* world);

// After a change of the player's target: the lock starts again when
// missiles are loaded.
void restart_missile_lock(SPACE_WORLD* world);

// The rows' operations (flight_key_actions.cpp).
void target_in_sight(SPACE_WORLD* world);
void use_disabler(SPACE_WORLD* world, bool key);
void run_afterburner(SPACE_WORLD* world);
bool start_jump(SPACE_WORLD* world);
bool start_tractor(SPACE_WORLD* world);
void run_bomb(SPACE_WORLD* world, bool key);
void match_target_speed(SPACE_WORLD* world);
void use_shield(SPACE_WORLD* world, bool key);
// Rows 34 and 35: the nearest hostile or the nearest other ship.
void target_nearest(SPACE_WORLD* world, bool hostile);
// The view the joystick's third axis holds for three frames, or -1.
int32_t third_axis_view(int32_t raw);
