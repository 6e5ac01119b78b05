/*
 * Moves goods between the player's cargo slots and the local market rows, keeping credits, stock
 * and slot contents in step. A purchase or sale finds its slot, settles the quantity and only then
 * changes anything, so a refused trade leaves both sides as they were. A slot is empty when its
 * commodity is -1, whatever its price field still says, and searches and sums stop at
 * m_CargoSlotsUsed. The press helpers turn a held button into one trade, a pause and then growing
 * steps, on a counter that the caller keeps.
 */
#include "game/booth/exchange/commodity_trade.h"

#include <algorithm>

#include "engine/core/wrapping.h"
#include "game/booth/ship_types.h"

namespace {

constexpr int32_t HOLD_SLOT_CENTRE = 375;
constexpr int32_t HOLD_SLOT_PITCH = 25;
constexpr int32_t ITEM_LIST_TOP = 340;
constexpr int32_t ITEM_ROW_HEIGHT = 20;
constexpr int32_t STEP_DELAY = 25;

// Credits and stock kept within s32 whatever a saved game holds.
using ves::add_clamped;

// Clears all CARGO_SLOT_COUNT slots, not just the used ones, so no slot past the current count
// keeps goods from an earlier hold.
void empty_slots(PLAYER_STATE& player) {
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) {
    player.m_CargoCommodity[l] = -1;
    player.m_CargoQuantity[l] = 0;
    player.m_CargoPrice[l] = 0;
  }
}

}  // namespace

// The row index is the commodity number and the name text runs along with it, so a row put in the
// middle would renumber every later commodity.
const COMMODITY_ROW commodity_table[COMMODITY_COUNT] = {
    {390, 17, 200}, {391, 10, 300}, {392, 15, 250}, {393, 25, 80},  {394, 8, 300},
    {395, 60, 45},  {396, 10, 300}, {397, 30, 75},  {398, 50, 60},  {399, 60, 30},
    {400, 6, 500},  {401, 5, 600},  {402, 8, 250},  {403, 13, 200}, {404, 20, 76},
    {405, 70, 30},  {406, 50, 70},  {407, 40, 100}, {408, 30, 60},  {409, 40, 50},
    {410, 9, 250},  {411, 140, 20}, {412, 7, 350},  {413, 5, 500},  {414, 40, 60},
    {415, 9, 400},  {416, 8, 410},  {417, 7, 460},  {418, 11, 300}, {419, 19, 200},
    {420, 20, 50},  {421, 120, 20}, {422, 18, 150}, {423, 180, 20}, {424, 60, 60},
};

int32_t hold_slot_of(const PLAYER_STATE& player, int32_t u) {
  int32_t h = -1;
  for (int32_t l = 0; l < player.m_CargoSlotsUsed; ++l)
    if (player.m_CargoCommodity[l] == u) h = l;
  return h;
}

int32_t free_hold_capacity(const PLAYER_STATE& player) {
  // Summed in 64 bits, since saved quantities may add up past s32. An overfull hold gives a
  // negative result, which commodity_buy_quantity turns into 0.
  int64_t free = player.m_CargoCapacity;
  for (int32_t l = 0; l < player.m_CargoSlotsUsed; ++l)
    if (player.m_CargoCommodity[l] != -1) free -= player.m_CargoQuantity[l];
  return add_clamped(0, free);
}

int32_t free_hold_slots(const PLAYER_STATE& player) {
  int32_t free = player.m_CargoSlotsUsed;
  for (int32_t l = 0; l < player.m_CargoSlotsUsed; ++l)
    if (player.m_CargoCommodity[l] != -1) --free;
  return free;
}

int32_t commodity_buy_quantity(int32_t credits, int32_t price, int32_t stock, int32_t room, int32_t step) {
  // In debt nothing is bought, not even free goods.
  if (credits < 0) return 0;
  int32_t q = std::min({step, stock, room});
  // With credits 1000, price 300 and a step of 5 that stock and room allow, 1000 / 300 cuts q to
  // 3. A price of 0 must skip the division.
  if (price > 0) q = std::min(q, credits / price);
  return q < 1 ? 0 : q;
}

bool buy_commodity(PLAYER_STATE& player, MARKET_ROW* market, int32_t u, int32_t step) {
  int32_t slot = hold_slot_of(player, u);
  // The test on slot keeps this from running when u already has a slot, and stops it at the first
  // empty one.
  for (int32_t l = 0; slot == -1 && l < player.m_CargoSlotsUsed; ++l)
    if (player.m_CargoCommodity[l] == -1) slot = l;
  if (slot == -1) return false;
  MARKET_ROW& row = market[u];
  const int32_t q =
      commodity_buy_quantity(player.m_Credits, row.m_Price, row.m_Quantity, free_hold_capacity(player), step);
  if (q == 0) return false;
  player.m_CargoCommodity[slot] = u;
  player.m_CargoPrice[slot] = row.m_Price;
  player.m_CargoQuantity[slot] = add_clamped(player.m_CargoQuantity[slot], q);
  // Needs no clamp: q is at least 1 and at most the stock.
  row.m_Quantity -= q;
  player.m_Credits = add_clamped(player.m_Credits, -int64_t{q} * row.m_Price);
  return true;
}

bool sell_commodity(PLAYER_STATE& player, MARKET_ROW* market, int32_t u, int32_t step) {
  const int32_t slot = hold_slot_of(player, u);
  if (slot == -1) return false;
  const int32_t q = std::min(step, player.m_CargoQuantity[slot]);
  if (q <= 0) return false;
  MARKET_ROW& row = market[u];
  player.m_CargoQuantity[slot] -= q;
  row.m_Quantity = add_clamped(row.m_Quantity, q);
  player.m_Credits = add_clamped(player.m_Credits, int64_t{q} * row.m_Price);
  // The quantity is 0 by now and the old price stays; the next purchase into this slot overwrites
  // it.
  if (player.m_CargoQuantity[slot] < 1) player.m_CargoCommodity[slot] = -1;
  return true;
}

void take_hold(PLAYER_STATE& player) {
  const SHIP_TYPE_ROW& row = hold_type_row(0);
  player.m_HoldType = 0;
  player.m_CargoSlotsUsed = row.m_HoldSlots;
  player.m_CargoCapacity = row.m_HoldCapacity;
  empty_slots(player);
}

void return_hold(PLAYER_STATE& player, MARKET_ROW* market) {
  for (int32_t l = 0; l < player.m_CargoSlotsUsed; ++l) {
    const int32_t c = player.m_CargoCommodity[l];
    if (c < 0) continue;  // an empty slot has no market row
    const int32_t q = player.m_CargoQuantity[l];
    player.m_Credits = add_clamped(player.m_Credits, int64_t{q} * market[c].m_Price);
    market[c].m_Quantity = add_clamped(market[c].m_Quantity, q);
  }
  // Has to follow the loop, which still needs the slot count.
  player.m_HoldType = -1;
  player.m_CargoSlotsUsed = 0;
  player.m_CargoCapacity = 0;
  empty_slots(player);
}

bool count_trade_press(int32_t* press_counter, int32_t step) {
  ++*press_counter;
  return *press_counter == 1 || step != 1;
}

int32_t trade_step(int32_t press_counter) {
  // A counter of 26 still gives 1, 27 gives 2 and 28 gives 3, so the step grows by one a frame.
  return press_counter - STEP_DELAY >= 2 ? press_counter - STEP_DELAY : 1;
}

bool commodity_profit(int32_t price, int32_t paid, int64_t* percent) {
  // *percent is left untouched here. Otherwise 150 against 120 paid gives 125 - 100 = 25; the
  // division drops fractions, so 100 against 150 gives 66 - 100 = -34.
  if (paid <= 0) return false;
  *percent = int64_t{price} * 100 / paid - 100;
  return true;
}

int32_t commodity_item_at(int32_t mouse_y) {
  // A pointer at 385 gives 45 / 20 = row 2; one above or below the list takes the nearest end row.
  return std::clamp((mouse_y - ITEM_LIST_TOP) / ITEM_ROW_HEIGHT, 0, COMMODITY_CATEGORY_ITEMS - 1);
}

int32_t hold_slot_x(int32_t slot_count, int32_t l) {
  // Centres the row of boxes on 375: three slots start at 375 - 37 = 338 and go on at 363 and 388.
  return HOLD_SLOT_CENTRE - slot_count * HOLD_SLOT_PITCH / 2 + HOLD_SLOT_PITCH * l;
}
