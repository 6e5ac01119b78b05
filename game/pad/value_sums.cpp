/*
 * Works out what the player owns in credits and which rank title the kills have earned. The cargo,
 * ship and equipment sums read the global game state, add up in 64 bits and are clamped to 32, and
 * the total adds the player's credits to them. Nothing here changes the state.
 */
#include "game/pad/value_sums.h"

#include "engine/core/wrapping.h"
#include "game/booth/equipment_types.h"
#include "game/booth/ship_types.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"

// Title text and the kills it needs, in ascending order; the -1 row lies past KILL_RANK_COUNT.
const KILL_RANK_ROW kill_rank_table[KILL_RANK_COUNT + 1] = {
    {279, 0},   {280, 20},  {281, 60},   {282, 120},  {283, 240},  {284, 400},
    {285, 650}, {286, 900}, {287, 1400}, {288, 2100}, {289, 3000}, {-1, -1},
};

// Thousandths of the ship's price, 250 in all, so wrecked systems cost at most a quarter of it.
const int32_t ship_system_weights[SHIP_SYSTEM_COUNT] = {50, 38, 42, 20, 35, 30, 35};

int32_t cargo_value() {
  const PLAYER_STATE& p = player_state;
  if (p.m_HoldType == -1) return 0;
  int64_t sum = 0;
  for (int32_t l = 0; l < p.m_CargoSlotsUsed && l < CARGO_SLOT_COUNT; ++l) {
    const int32_t c = p.m_CargoCommodity[l];
    if (c < 0 || c >= COMMODITY_COUNT) continue;
    sum += int64_t{p.m_CargoQuantity[l]} * market_rows[c].m_Price;
  }
  return ves::clamp32(sum);
}

int32_t ship_value() {
  const PLAYER_STATE& p = player_state;
  if (p.m_ShipType < 0 || p.m_ShipType >= SHIP_TYPE_COUNT) return 0;
  const int64_t price = ship_type_table[p.m_ShipType].m_Price;
  int64_t value = price;
  for (int32_t k = 0; k < SHIP_SYSTEM_COUNT; ++k) {
    // Loss per missing condition point, rounded down: price 100000 and weight 50 give 5000 / 255 =
    // 19, so condition 155 takes off 1900.
    const int64_t part = price * ship_system_weights[k] / 1000 / 255;
    value -= (255 - int64_t{p.m_Systems[k]}) * part;
  }
  return ves::clamp32(value);
}

int32_t equipment_value() {
  int64_t sum = 0;
  for (int32_t list = 0; list < MOUNT_LIST_COUNT; ++list) {
    for (const MOUNT_ENTRY& e : ship_mounts.m_Lists[list]) {
      // An empty mount (kind -1) or a kind past the table has no row to price.
      const EQUIPMENT_ROW* row = equipment_row(list, e.m_Kind);
      if (row == nullptr || e.m_Count == 0) continue;
      const int64_t worth = int64_t{row->m_Price} * e.m_Count;
      // Equipment is priced per m_Units: price 1000, count 30 and 10 units give 3000.
      sum += list == MOUNT_EQUIPMENT ? worth / row->m_Units : worth;
    }
  }
  return ves::clamp32(sum);
}

int32_t rank_title_text(int32_t kills) {
  // Kills below 0 (a saved game may hold any) reach no row: row 0's title.
  int32_t row = 0;
  // The last row reached wins: 300 kills pass 240 but not 400, giving title 283.
  for (int32_t r = 0; r < KILL_RANK_COUNT; ++r)
    if (kill_rank_table[r].m_Kills <= kills) row = r;
  return kill_rank_table[row].m_TitleText;
}

int32_t worth_total() {
  return ves::clamp32(int64_t{player_state.m_Credits} + cargo_value() + ship_value() + equipment_value());
}
