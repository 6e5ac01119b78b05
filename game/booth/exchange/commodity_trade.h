// The commodity exchange's goods and its arithmetic on the player's cargo
// hold and the local market rows: buying, selling, taking and returning the
// hold, the press counter and quantity step, the profit column and the
// places of the hold slot boxes.
//
// Commodity c belongs to category c / 5 and is item c % 5 of it; its name
// is game text 390 + c.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"
#include "game/universe/universe.h"

constexpr int32_t COMMODITY_CATEGORY_COUNT = 7;
constexpr int32_t COMMODITY_CATEGORY_ITEMS = 5;
constexpr int32_t COMMODITY_NAME_TEXT = 390;

struct COMMODITY_ROW {
  int32_t m_NameText;  // game text
  int32_t m_BasePrice;
  int32_t m_BaseQuantity;
};

extern const COMMODITY_ROW commodity_table[COMMODITY_COUNT];

// The last used slot holding commodity u, or -1.
int32_t hold_slot_of(const PLAYER_STATE& player, int32_t u);
// Capacity minus the quantities of the used slots that hold something.
int32_t free_hold_capacity(const PLAYER_STATE& player);
// Slot count minus the used slots that hold something.
int32_t free_hold_slots(const PLAYER_STATE& player);

// How many units one buying step takes: the least of the step, what the
// credits pay for (only at a price above 0), the stock and the room; 0 when
// that is below 1, and 0 in debt (credits below 0).
int32_t commodity_buy_quantity(int32_t credits, int32_t price, int32_t stock, int32_t room, int32_t step);
// Buys up to step units of u into its slot, else the first empty used slot;
// the slot's price paid becomes today's price for its whole quantity.
// Returns whether anything was bought.
bool buy_commodity(PLAYER_STATE& player, MARKET_ROW* market, int32_t u, int32_t step);
// Sells up to step units of u from its slot; a slot sold out is emptied.
// Returns whether anything was sold.
bool sell_commodity(PLAYER_STATE& player, MARKET_ROW* market, int32_t u, int32_t step);
// The basic hold (hold type 0) with all its slots empty.
void take_hold(PLAYER_STATE& player);
// Sells every used slot holding a commodity at the market, then no hold.
void return_hold(PLAYER_STATE& player, MARKET_ROW* market);

// One frame of a button held on buy or sell: the counter goes up, and the
// trade happens when it is now 1 or the step is above 1.
bool count_trade_press(int32_t* press_counter, int32_t step);
// The quantity step after a frame: the counter - 25 once that is 2 or more.
int32_t trade_step(int32_t press_counter);

// Profit in per cent of the price paid, formed in 64 bits: a saved game's
// price may be any s32; false (shown as "-") when the price paid is 0 or
// below.
bool commodity_profit(int32_t price, int32_t paid, int64_t* percent);
// The list row under the pointer: 0-4.
int32_t commodity_item_at(int32_t mouse_y);
// x of hold slot box l of slot_count.
int32_t hold_slot_x(int32_t slot_count, int32_t l);
