// The local market's new prices at an arrival: each commodity's price and
// quantity on offer from the place's per-cent row of univ.iff and the base
// price and quantity of the commodity table, each with a random factor of
// 95-104 per cent.
#pragma once

#include <cstdint>

#include "game/universe/univ_records.h"
#include "game/universe/universe.h"

// One value: percent x base / 100, then x (95 + rand15() % 10) / 100, in
// the game's 32-bit arithmetic (products wrap, divisions truncate). Draws
// one random number.
int32_t roll_market_value(int32_t percent, int32_t base);

// Every market row from the per-cent row: for each commodity in table order
// the price, then the quantity, each with its own draw.
void roll_market_prices(const NEW1_ROW& row, MARKET_ROW* market);
