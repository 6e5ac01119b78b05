// The opcodes of the strategy instruction set and their operand codes.
#pragma once

#include <cstdint>

enum STRATEGY_OPCODE : int16_t {
  // Flow.
  OP_YIELD = 0,
  OP_LOOP = 1,
  OP_LOOP_END = 2,
  OP_GOTO = 3,
  OP_CALL = 4,
  OP_RETURN = 5,
  OP_JUMP = 6,
  // Tests.
  OP_TEST_FOE = 7,
  OP_TEST_TARGET = 8,
  OP_TEST_LEADER = 9,
  OP_TEST_NOTHING = 10,
  OP_TEST_ALIVE = 11,
  OP_TEST_CHANCE = 12,
  OP_TEST_NEAR = 13,
  OP_TEST_NEAR_LEADER_POINT = 14,
  OP_TEST_NEAR_TARGET_POINT = 15,
  OP_TEST_SAME_NAV = 16,
  OP_TEST_WAITING = 17,
  OP_TEST_PLAYER = 18,
  OP_TEST_TYPE = 19,
  OP_TEST_SIGNAL = 20,
  OP_TEST_HOSTILES = 21,
  OP_TEST_SET = 22,
  // Actions.
  OP_PLAYER_CONTROL = 25,
  OP_VIEW = 26,
  OP_TURN = 27,
  OP_SAVE_STRATEGY = 28,
  OP_SPEED = 29,
  OP_RAMP_SPEED = 30,
  OP_WAIT_FRAME = 31,
  OP_FIRE_GUNS = 32,
  OP_FACE_TARGET = 33,
  OP_PURSUE = 34,
  OP_FACE_TARGET_AXES = 35,
  OP_FLASH = 36,
  OP_TUMBLE = 37,
  OP_VANISH = 38,
  OP_EXPLODE = 39,
  OP_CHASE_CAMERA = 40,
  OP_ORBIT_CAMERA = 41,
  OP_SET_WAIT = 42,
  OP_BECOME = 43,
  OP_SPAWN = 44,
  OP_DRIFT_TARGET = 45,
  OP_DRIFT = 46,
  OP_HATCH = 47,
  OP_FORMATION_LEADER = 48,
  OP_RESUME_SAVED = 49,
  OP_SOUND = 50,
  OP_WAIT = 51,
  OP_WAIT_FOR = 52,
  OP_JUMP_NAV = 53,
  OP_FORWARD = 54,
  OP_TARGET_OF = 55,
  OP_DESTINATION = 56,
  OP_ORIENT = 57,
  OP_ARRIVE = 58,
  OP_DOCKED = 59,
  OP_APPROACH_PLANET = 60,
  OP_LANDED = 61,
  OP_AGE = 62,
  OP_SAY = 63,
  OP_FIRE_TURRETS = 64,
  OP_DRIFT_TOWARD = 65,
  OP_ALIGN = 66,
  OP_NO_CONTACT = 67,
  OP_MATCH_SPEED = 68,
  OP_FORMATION_TARGET = 69,
  OP_COAST = 70,
  OP_TAUNT = 71,
  OP_FIRE_MISSILE = 72,
  OP_TARGET_LEADER = 73,
  OP_RANDOM_CALL_156 = 74,
  OP_RANDOM_CALL_162 = 75,
  OP_FAIL = 76,
};
constexpr int16_t FIRST_TEST_OPCODE = OP_TEST_FOE;
constexpr int16_t FIRST_ACTION_OPCODE = 23;
constexpr int16_t LAST_OPCODE = OP_FAIL;

// Condition codes (a1 of goto, call, return and the relative jump).
constexpr int16_t CONDITION_ALWAYS = 0;
constexpr int16_t CONDITION_SET = 1;    // the test result is not 0
constexpr int16_t CONDITION_CLEAR = 2;  // the test result is 0

// Subject codes.
constexpr int16_t SUBJECT_CHOOSE = -4;  // op 55: by clan relation; op 56: a random nav point
constexpr int16_t SUBJECT_SELF = -5;
constexpr int16_t SUBJECT_LEADER = -6;
constexpr int16_t SUBJECT_TARGET = -7;
constexpr int16_t SUBJECT_FOE = -8;

// Goto's a2 besides a strategy number.
constexpr int16_t GOTO_DEFAULT = -1;
constexpr int16_t GOTO_SAVED = -2;
constexpr int16_t GOTO_SAVED2 = -3;
// The relative jump's a2 that restarts the program.
constexpr int16_t JUMP_RESTART = 9999;
// Test 13's a2 that widens the distance by the subject's model radius.
constexpr int16_t NEAR_PLUS_RADIUS = -10;

constexpr int16_t MAX_VIEW = 10;
constexpr int16_t MAX_SPEECH_CATEGORY = 11;
