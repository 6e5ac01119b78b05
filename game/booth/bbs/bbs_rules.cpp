/*
 * Tests and applies the board's offers on the player's record and the mission slots, and works out
 * from the same data which status each posting shows. An accepting function tests first and
 * returns false with nothing changed when it refuses. Accepting a hold or a wingman leaves the
 * posting alone, so update_posting_statuses has to run afterwards to show it as taken;
 * accept_mission marks its posting itself.
 */
#include "game/booth/bbs/bbs_rules.h"

#include <algorithm>

#include "game/booth/ship_types.h"
#include "game/script/mission_script.h"
#include "game/state/missions.h"
#include "game/state/pilot_records.h"

namespace {

// The clamp keeps the record's count inside the cargo arrays, which the loops below index with it.
int32_t slot_count(const PLAYER_STATE& player) { return std::clamp(player.m_CargoSlotsUsed, 0, CARGO_SLOT_COUNT); }

int32_t fee_of(int32_t wingman) {
  return wingman >= 0 && wingman < PILOT_RECORD_COUNT ? wingman_table(wingman).m_Fee : 0;
}

// Credits are 32-bit and wrap like every credit sum.
int32_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

}  // namespace

int32_t used_hold_slots(const PLAYER_STATE& player) {
  int32_t used = 0;
  for (int32_t l = 0; l < slot_count(player); ++l) used += player.m_CargoCommodity[l] != -1;
  return used;
}

int32_t hold_cargo(const PLAYER_STATE& player) {
  // Summed in 64 bits, so large quantities cannot wrap and pass a capacity test as a small sum.
  int64_t cargo = 0;
  for (int32_t l = 0; l < slot_count(player); ++l)
    if (player.m_CargoCommodity[l] != -1) cargo += player.m_CargoQuantity[l];
  return int32_t(std::clamp<int64_t>(cargo, INT32_MIN, INT32_MAX));
}

int64_t pilot_purchase_power(const PLAYER_STATE& player) {
  return int64_t(player.m_Credits) + fee_of(player.m_Wingman) / 2;
}

bool hold_has_slots(const PLAYER_STATE& player, int32_t slots) { return slots >= used_hold_slots(player); }

bool hold_has_room(const PLAYER_STATE& player, int32_t capacity) { return capacity >= hold_cargo(player); }

// Entries only move forward (to never passes l), so none is overwritten before it is read:
// commodities 5, -1, 7 become 5, 7, -1. Quantities and prices behind the last used entry keep
// their old values.
void compact_hold(PLAYER_STATE& player) {
  int32_t to = 0;
  for (int32_t l = 0; l < slot_count(player); ++l) {
    if (player.m_CargoCommodity[l] == -1) continue;
    player.m_CargoCommodity[to] = player.m_CargoCommodity[l];
    player.m_CargoQuantity[to] = player.m_CargoQuantity[l];
    player.m_CargoPrice[to] = player.m_CargoPrice[l];
    ++to;
  }
  // Every entry behind, not only those of the old slot count, so that a
  // larger hold's new slots start empty.
  for (int32_t l = to; l < CARGO_SLOT_COUNT; ++l) player.m_CargoCommodity[l] = -1;
}

int32_t free_board_mission_slot() {
  for (int32_t s = BOARD_FIRST_MISSION_SLOT; s <= BOARD_LAST_MISSION_SLOT; ++s)
    if (mission_slots[s].m_State == MISSION_FREE) return s;
  return -1;
}

void update_posting_statuses(BBS_POSTING* postings, const PLAYER_STATE& player) {
  const bool slot_free = free_board_mission_slot() != -1;
  for (int32_t k = 0; k < BBS_POSTING_COUNT; ++k) {
    BBS_POSTING& p = postings[k];
    if (p.m_Type == POSTING_MISSION && !slot_free && p.m_Status == POSTING_AVAILABLE) p.m_Status = POSTING_UNAVAILABLE;
    if (p.m_Type == POSTING_HOLD) p.m_Status = p.m_Value == player.m_HoldType ? POSTING_TAKEN : POSTING_AVAILABLE;
    if (p.m_Type == POSTING_WINGMAN) p.m_Status = p.m_Value == player.m_Wingman ? POSTING_TAKEN : POSTING_AVAILABLE;
  }
}

bool accept_hold(PLAYER_STATE& player, int32_t h) {
  const SHIP_TYPE_ROW& row = hold_type_row(h);
  if (!hold_has_room(player, row.m_HoldCapacity) || !hold_has_slots(player, row.m_HoldSlots)) return false;
  // Compacted while the old slot count still stands: with a smaller count set first, entries
  // beyond it would be cleared instead of moved forward.
  compact_hold(player);
  player.m_HoldType = h;
  player.m_CargoSlotsUsed = row.m_HoldSlots;
  player.m_CargoCapacity = row.m_HoldCapacity;
  return true;
}

bool hire_wingman(PLAYER_STATE& player, int32_t n, int32_t fee, int32_t hired_fee) {
  // Hiring the wingman already hired would only charge half his fee again.
  if (n == player.m_Wingman) return false;
  // With 1000 credits and a hired fee of 501 the power is 1250, so a fee of 1200 leaves 50.
  const int64_t power = int64_t(player.m_Credits) + (player.m_Wingman == -1 ? 0 : hired_fee / 2);
  if (power < fee) return false;
  player.m_Wingman = n;
  player.m_Credits = wrap32(power - fee);
  return true;
}

bool accept_wingman(PLAYER_STATE& player, int32_t n) {
  return hire_wingman(player, n, fee_of(n), fee_of(player.m_Wingman));
}

bool accept_mission(BBS_POSTING& posting) {
  if (posting.m_Status != POSTING_AVAILABLE) return false;
  const int32_t slot = free_board_mission_slot();
  if (slot == -1) return false;
  mission_slots[slot].m_Params = posting.m_Params;
  run_mission_script(posting.m_Value, slot, 0);
  posting.m_Status = POSTING_TAKEN;
  return true;
}
