// The mission offer table: one row for each board mission script 72-468
// (row = script / 4 - 18), compiled from its readable source. The board
// shows the reward and the picture (BBS_ shape 47 + picture); the universe
// update reads the flag.
#pragma once

#include <cstdint>

constexpr int32_t MISSION_OFFER_COUNT = 100;
constexpr int32_t MISSION_OFFER_FIRST_SCRIPT = 72;
constexpr int32_t MISSION_OFFER_LAST_SCRIPT = 468;
constexpr int32_t MISSION_OFFER_STEP = 4;
constexpr int32_t MISSION_OFFER_PICTURES = 12;  // pictures 0-11
// Wingmen 0-25 may be posted (BBS_ cards 59-84, portraits 91-116).
constexpr int32_t BOARD_WINGMAN_COUNT = 26;

struct MISSION_OFFER_ROW {
  int32_t m_Reward;
  int32_t m_Picture;
  int32_t m_Flag;
};

extern const MISSION_OFFER_ROW mission_offer_table[MISSION_OFFER_COUNT];

// The row of a board mission script (72-468 in steps of 4).
inline int32_t mission_offer_row(int32_t script) { return script / 4 - 18; }
// Whether a posting's value names a board mission script.
inline bool is_offer_script(int32_t script) {
  return script >= MISSION_OFFER_FIRST_SCRIPT && script <= MISSION_OFFER_LAST_SCRIPT &&
         script % MISSION_OFFER_STEP == 0;
}
