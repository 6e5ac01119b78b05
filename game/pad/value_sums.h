// The player's worth: the value of the hold's goods at the local market, of
// the ship after wear and of its equipment, and the kill rank table whose
// titles the status pages show. Plain sums of player_state, ship_mounts and
// market_rows; each is formed in 64 bits and clamped to s32.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

struct KILL_RANK_ROW {
  int32_t m_TitleText;  // game text
  int32_t m_Kills;      // kills needed
};

constexpr int32_t KILL_RANK_COUNT = 11;
// Ascending thresholds, ended by {-1, -1}.
extern const KILL_RANK_ROW kill_rank_table[KILL_RANK_COUNT + 1];

// Per mille of the ship's price lost by each ship system, in system order.
extern const int32_t ship_system_weights[SHIP_SYSTEM_COUNT];

// The sum over the used cargo entries holding a commodity of quantity x its
// local price; 0 without a hold.
int32_t cargo_value();
// The ship type's price less each system's wear; 0 without a ship.
int32_t ship_value();
// The three mount lists: list 0 at price x count / units per entry, lists 1
// and 2 at price x count. Empty mounts add nothing.
int32_t equipment_value();
// The game text of the rank title for kills: the last row whose threshold
// does not exceed them, row 0 below every threshold.
int32_t rank_title_text(int32_t kills);
// Credits plus the three values: the status page's total.
int32_t worth_total();
