// The bulletin board's rules on the player's record, the postings and the
// mission slots: what the board shows as current or unavailable, and what
// accepting a hold, a wingman or a mission does. The screen calls them and
// only draws.
//
// "Used slots" are the hold entries among the slot count that hold a
// commodity; "cargo carried" is the sum of their quantities.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"
#include "game/universe/universe.h"

// Board mission slots.
constexpr int32_t BOARD_FIRST_MISSION_SLOT = 2;
constexpr int32_t BOARD_LAST_MISSION_SLOT = 4;

// Posting statuses.
constexpr int32_t POSTING_AVAILABLE = 0;
constexpr int32_t POSTING_UNAVAILABLE = 1;
constexpr int32_t POSTING_TAKEN = 2;  // current hold, hired wingman or taken mission

int32_t used_hold_slots(const PLAYER_STATE& player);
int32_t hold_cargo(const PLAYER_STATE& player);
// Credits plus half the hired wingman's fee (0 without one).
int64_t pilot_purchase_power(const PLAYER_STATE& player);
// A hold of that slot count takes the used slots; one of that capacity the
// cargo carried.
bool hold_has_slots(const PLAYER_STATE& player, int32_t slots);
bool hold_has_room(const PLAYER_STATE& player, int32_t capacity);
// The used slots moved to the front in their order (commodity, quantity,
// price paid); every entry behind them marked empty (commodity -1).
void compact_hold(PLAYER_STATE& player);
// The first free board mission slot, or -1.
int32_t free_board_mission_slot();

// Board step: with no free board mission slot, available mission postings
// become unavailable; holds and wingmen are current (2) when they are the
// player's, else available.
void update_posting_statuses(BBS_POSTING* postings, const PLAYER_STATE& player);

// Hold type h when the cargo fits its slots and capacity: the hold compacted,
// its type, slot count and capacity taken; no credits change (the rent is
// due at take-off). Whether it was taken.
bool accept_hold(PLAYER_STATE& player, int32_t h);
// Wingman n of that fee hired when the credits and half the fee of the one
// hired (hired_fee) pay for him; the wingman already hired is not hired
// again. Whether he was hired.
bool hire_wingman(PLAYER_STATE& player, int32_t n, int32_t fee, int32_t hired_fee);
// hire_wingman with the fees of the wingman table.
bool accept_wingman(PLAYER_STATE& player, int32_t n);
// An available mission posting started in the first free board slot: the
// slot gets its parameters, the script starts and the posting is taken.
// Whether it started.
bool accept_mission(BBS_POSTING& posting);
