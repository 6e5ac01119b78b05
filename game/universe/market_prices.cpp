#include "game/universe/market_prices.h"

#include "engine/core/fatal_error.h"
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
  return ves::wrap32(int64_t{value} * (FACTOR_LOW + rand15() % FACTOR_SPREAD)) / 100;
}

void roll_market_prices(const NEW1_ROW& row, MARKET_ROW* market) {
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    market[i].m_Price = roll_market_value(row.m_Goods[i].m_Price, commodity_table[i].m_BasePrice);
    market[i].m_Quantity = roll_market_value(row.m_Goods[i].m_Quantity, commodity_table[i].m_BaseQuantity);
  }
}

void update_prices(IFF_FILE* reader, int32_t location) {
  if (!reader->iff_find_form(ID_NEWS, iff_form_from_start())) fatal_error("Univ IFF - form ID_NEWS");
  if (!reader->iff_find_chunk(ID_NEW1, iff_chunk_from_start())) fatal_error("Univ IFF - chunk ID_NEW1");
  NEW1_ROW row;
  read_new1_row(reader, location, &row);
  roll_market_prices(row, market_rows);
  if (location == NPLA) {
    // The current news item changes the market at its place, without a
    // random factor.
    if (!reader->iff_find_chunk(ID_NEW2, iff_chunk_from_start())) fatal_error("Univ IFF - chunk ID_NEW2");
    NEWS_ITEM item;
    read_news_item(reader, CURR, &item);
    for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
      MARKET_ROW& m = market_rows[i];
      m.m_Price = ves::wrap32(int64_t{item.m_Goods[i].m_Price} * m.m_Price) / 100;
      m.m_Quantity = ves::wrap32(int64_t{item.m_Goods[i].m_Quantity} * m.m_Quantity) / 100;
    }
  }
  // Out of NEWS again, so that the next search for it starts inside BOOT.
  reader->iff_leave_form();
}
