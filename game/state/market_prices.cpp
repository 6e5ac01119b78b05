#include "game/state/market_prices.h"

#include "engine/core/random.h"
#include "game/booth/exchange/commodity_trade.h"

namespace {

// The product as 32-bit arithmetic gives it: a per cent from the file may be
// large enough to overflow, which must wrap, not be undefined.
int32_t wrapping_product(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

constexpr int32_t FACTOR_LOW = 95;  // per cent
constexpr int32_t FACTOR_SPREAD = 10;

}  // namespace

int32_t roll_market_value(int32_t percent, int32_t base) {
  const int32_t value = wrapping_product(percent, base) / 100;
  return wrapping_product(value, FACTOR_LOW + rand15() % FACTOR_SPREAD) / 100;
}

void roll_market_prices(const NEW1_ROW& row, MARKET_ROW* market) {
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    market[i].m_Price = roll_market_value(row.m_Goods[i].m_Price, commodity_table[i].m_BasePrice);
    market[i].m_Quantity = roll_market_value(row.m_Goods[i].m_Quantity, commodity_table[i].m_BaseQuantity);
  }
}
