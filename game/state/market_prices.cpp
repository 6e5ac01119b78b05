/*
 * Turns a location's per cents into market prices and quantities: each base value is scaled, then
 * varied by a random factor.
 */
#include "game/state/market_prices.h"

#include "engine/core/random.h"
#include "engine/core/wrapping.h"
#include "game/booth/exchange/commodity_trade.h"

namespace {

constexpr int32_t FACTOR_LOW = 95;  // per cent
constexpr int32_t FACTOR_SPREAD = 10;

}  // namespace

int32_t roll_market_value(int32_t percent, int32_t base) {
  // A per cent from the file may overflow the product.
  const int32_t value = ves::wrap32(int64_t{percent} * base) / 100;
  // Both divisions drop the fraction: 50 per cent of 30 gives 15, and factor 95 makes that 14.
  return ves::wrap32(int64_t{value} * (FACTOR_LOW + rand15() % FACTOR_SPREAD)) / 100;
}

void roll_market_prices(const NEW1_ROW& row, MARKET_ROW* market) {
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    // Price draws before quantity; swapping them changes the market a given random sequence
    // yields.
    market[i].m_Price = roll_market_value(row.m_Goods[i].m_Price, commodity_table[i].m_BasePrice);
    market[i].m_Quantity = roll_market_value(row.m_Goods[i].m_Quantity, commodity_table[i].m_BaseQuantity);
  }
}
