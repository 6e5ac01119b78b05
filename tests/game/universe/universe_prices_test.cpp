// The market at an arrival: the price arithmetic against the seeded
// generator, which arrivals roll new prices from univ.iff, and the files the
// update refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "game/booth/exchange/commodity_trade.h"
#include "game/state/game_state.h"
#include "game/universe/market_prices.h"
#include "game/universe/univ_records.h"
#include "game/universe/universe.h"
#include "tests/game/state/state_support.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/univ_writer.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::test::INSTALL;
using ves::tools::Bytes;
using ves::tools::IffWriter;

const std::string CAPTION = "Vessarion 2 - The Gloamfall.: ";

// Row L gives every good a price of 100 + L per cent and a quantity of 200 - L.
ves::tools::UnivSource test_universe() {
  ves::tools::UnivSource u;
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l)
    for (UNIV_PERCENT& g : u.rows[size_t(l)].m_Goods) g = {100 + l, 200 - l};
  u.items.resize(ves::tools::UNIV_ITEMS_MIN);
  for (NEWS_ITEM& item : u.items) {
    item.m_Duration = 1;
    for (UNIV_PERCENT& g : item.m_Goods) g = {100, 100};
  }
  return u;
}

Bytes test_univ_file() {
  std::string error;
  const auto file = ves::tools::write_univ_file(test_universe(), &error);
  EXPECT_TRUE(file) << error;
  return file.value_or(Bytes{});
}

constexpr MARKET_ROW UNTOUCHED{7, -5, -6};

void mark_market() {
  for (MARKET_ROW& m : market_rows) m = UNTOUCHED;
}

TEST(MarketPrices, PerCentOfTheBaseThenARandomFactorTruncated) {
  // The first draw after each seed, % 10: seed 16 gives 0, 1 gives 1, 2
  // gives 5, 31 gives 9 (factors 95, 96, 100, 104).
  struct CASE {
    int32_t percent, base;
    uint32_t seed;
    int32_t value;
  };
  const CASE cases[] = {
      {100, 180, 16, 171},       // 180 x 95 / 100
      {150, 17, 1, 24},          // 2550 / 100 = 25, x 96 / 100 = 24
      {33, 10, 1, 2},            // 330 / 100 = 3, x 96 / 100 = 2: truncated twice
      {33, 10, 2, 3},            // factor 100
      {120, 25, 31, 31},         // 30 x 104 / 100
      {0, 60, 31, 0},            // not on offer
      {200000000, 17, 1, -8591685},  // the product wraps as 32-bit arithmetic does
  };
  for (const CASE& c : cases) {
    srand15(c.seed);
    EXPECT_EQ(roll_market_value(c.percent, c.base), c.value) << c.percent << " of " << c.base << " seed " << c.seed;
  }
}

TEST(MarketPrices, EachGoodDrawsForItsPriceThenItsQuantity) {
  NEW1_ROW row;
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) row.m_Goods[i] = {100, 100};
  srand15(5);
  int32_t draws[2 * COMMODITY_COUNT];
  for (int32_t& d : draws) d = rand15() % 10;
  srand15(5);
  MARKET_ROW market[COMMODITY_COUNT];
  for (MARKET_ROW& m : market) m = UNTOUCHED;
  roll_market_prices(row, market);
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    EXPECT_EQ(market[i].m_Price, commodity_table[i].m_BasePrice * (95 + draws[2 * i]) / 100) << i;
    EXPECT_EQ(market[i].m_Quantity, commodity_table[i].m_BaseQuantity * (95 + draws[2 * i + 1]) / 100) << i;
    EXPECT_EQ(market[i].m_Reserved, UNTOUCHED.m_Reserved) << i;  // nothing reads or writes it
  }
}

TEST(UniverseUpdate, PricesRollOnlyAtAMarketOtherThanTheDeparture) {
  ASSERT_TRUE(g_headless);
  INSTALL install;
  install.write("univ.iff", test_univ_file());
  struct CASE {
    int32_t location, departure;
    bool rolled;
  };
  const CASE cases[] = {
      {3, -1, true},   // a new game's pass start
      {3, 4, true},    // landed elsewhere
      {3, 3, false},   // landed again where the take-off started
      {24, -1, true},  // the last base with a market
      {25, -1, false}, // the equipment and repair stops
      {34, 3, false},
  };
  for (const CASE& c : cases) {
    player_state.m_Location = c.location;
    departure_location = int16_t(c.departure);
    LAND = 4;
    NDUR = 9;   // the news item stays: the prices draw first
    NPLA = -1;  // and no item changes them
    mark_market();
    srand15(9);
    update_universe(&universe_reader);
    EXPECT_EQ(LAND, 5) << c.location;
    if (c.rolled) {
      srand15(9);
      const int32_t pc = 100 + c.location;
      EXPECT_EQ(market_rows[0].m_Price, roll_market_value(pc, commodity_table[0].m_BasePrice)) << c.location;
      EXPECT_EQ(market_rows[0].m_Quantity, roll_market_value(200 - c.location, commodity_table[0].m_BaseQuantity));
      EXPECT_NE(market_rows[COMMODITY_COUNT - 1].m_Price, UNTOUCHED.m_Price);
    } else {
      for (const MARKET_ROW& m : market_rows) EXPECT_EQ(m.m_Price, UNTOUCHED.m_Price) << c.location;
    }
    EXPECT_FALSE(universe_reader.m_fOpen);  // closed for the next arrival
  }
}

// The demo's start: the player can buy there, some goods cheap, others dear.
TEST(UniverseUpdate, TheDemoStartSellsGoodsCheapAndDear) {
  INSTALL scratch;  // the heaps and a settings record to change
  game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
  player_state.m_Location = 0;
  departure_location = -1;
  NDUR = 9;
  NPLA = -1;
  mark_market();
  srand15(1);
  update_universe(&universe_reader);
  int32_t on_offer = 0, cheap = 0, dear = 0;
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    const MARKET_ROW& m = market_rows[i];
    if (m.m_Price <= 0 || m.m_Quantity <= 0) continue;
    ++on_offer;
    cheap += m.m_Price * 100 < commodity_table[i].m_BasePrice * 80;
    dear += m.m_Price * 100 > commodity_table[i].m_BasePrice * 120;
  }
  EXPECT_GE(on_offer, 20);
  EXPECT_GE(cheap, 5);
  EXPECT_GE(dear, 5);
}

using UniverseUpdateDeathTest = testing::Test;

TEST_F(UniverseUpdateDeathTest, MissingFormsAndChunksAreFatal) {
  INSTALL install;
  player_state.m_Location = 2;
  departure_location = -1;
  NPLA = -1;
  struct CASE {
    const char* what;
    int32_t ndur;  // 1: a new news item is picked
    IffWriter file;
    const char* message;
  };
  CASE cases[] = {{"no BOOT", 1, {}, "Univ IFF - form ID_BOOT"},
                  {"no NEWS for the news", 1, {}, "Univ IFF - form ID_NEWS"},
                  {"no NEWS for the prices", 5, {}, "Univ IFF - form ID_NEWS"},
                  {"no NEW2", 1, {}, "Univ IFF - chunk ID_NEW2"},
                  {"no NEW1", 5, {}, "Univ IFF - chunk ID_NEW1"}};
  cases[0].file.begin_form("BOOB").begin_form("NEWS").end_form().end_form();
  cases[1].file.begin_form("BOOT").chunk("NEW1", Bytes(NEW1_SIZE)).end_form();
  cases[2].file.begin_form("BOOT").chunk("NEW1", Bytes(NEW1_SIZE)).end_form();
  cases[3].file.begin_form("BOOT").begin_form("NEWS").chunk("NEW1", Bytes(NEW1_SIZE)).end_form().end_form();
  cases[4].file.begin_form("BOOT").begin_form("NEWS").chunk("NEW2", Bytes(NEWS_ITEM_SIZE)).end_form().end_form();
  for (CASE& c : cases) {
    NDUR = c.ndur;
    install.write("univ.iff", c.file.finish());
    EXPECT_EXIT(update_universe(&universe_reader), testing::ExitedWithCode(1), "^" + CAPTION + c.message + "\n")
        << c.what;
  }
}

// A short NEW1 chunk, a row past the end of the file and a location without
// a row would be read past the rows; each ends naming the file and the chunk.
TEST_F(UniverseUpdateDeathTest, RowsOutsideTheChunkAreRefused) {
  INSTALL install;
  departure_location = 30;
  IffWriter short_rows;
  short_rows.begin_form("BOOT").begin_form("NEWS").chunk("NEW1", Bytes(NEW1_SIZE - 8)).end_form().end_form();
  Bytes cut = test_univ_file();
  cut.resize(32 + 3 * NEW1_ROW_SIZE + 100);  // the headers, three rows and part of the fourth
  struct CASE {
    Bytes file;
    int32_t location;
    const char* message;
  };
  const CASE cases[] = {
      {short_rows.finish(), 0, "Bad chunk NEW1 in file: UNIV.IFF \\(holds 10072 bytes, not 36 rows of 280\\)"},
      {cut, 3, "Bad chunk NEW1 in file: UNIV.IFF \\(row 3 ends past the file\\)"},
      {test_univ_file(), -1, "Bad chunk NEW1 in file: UNIV.IFF \\(no row for location -1\\)"},
  };
  for (const CASE& c : cases) {
    install.write("univ.iff", c.file);
    player_state.m_Location = c.location;
    NDUR = 5;
    EXPECT_EXIT((dup2(2, 1), update_universe(&universe_reader)), testing::ExitedWithCode(1),
                std::string("^Fatal Error - ") + c.message + "\n")
        << c.location;
  }
}

TEST_F(UniverseUpdateDeathTest, AMissingFileEndsInTheFileObjectsExit) {
  INSTALL install;
  std::filesystem::remove(install.path("univ.iff"));
  EXPECT_EXIT((dup2(2, 1), update_universe(&universe_reader)), testing::ExitedWithCode(1),
              "^Fatal Error - Open failed on file: UNIV.IFF\n");
}

}  // namespace
