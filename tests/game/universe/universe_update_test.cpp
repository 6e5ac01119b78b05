// The arrival update on a writer-made univ.iff with the seeded generator:
// the news rotation, the prices at and away from the news item's place, the
// wingman and the empty hold, the goods on sale, and the bulletin board.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/placeholder_log.h"
#include "engine/core/random.h"
#include "game/booth/exchange/commodity_trade.h"
#include "game/state/game_state.h"
#include "game/universe/market_prices.h"
#include "game/universe/sale_tables.h"
#include "game/universe/univ_records.h"
#include "game/universe/universe.h"
#include "tests/game/state/state_support.h"
#include "tools/writers/game/univ_writer.h"

namespace {

// The initializer sets the variable while globals are being constructed, before any test runs; the
// comma expression then yields true.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::test::INSTALL;

constexpr int32_t ITEMS = NEWS_ITEM_COUNT;

// Every location's row at 100 per cent; item n happens at place n % 8 for
// n % 4 + 1 arrivals, with prices at 200 per cent and quantities at 50.
ves::tools::UnivSource test_universe() {
  // Item 42, for example, happens at place 42 % 8 = 2 for 42 % 4 + 1 = 3 arrivals. Tests below
  // rely on these remainders for their expected places and durations.
  ves::tools::UnivSource u;
  for (NEW1_ROW& row : u.rows)
    for (UNIV_PERCENT& g : row.m_Goods) g = {100, 100};
  u.items.resize(ITEMS);
  for (int32_t n = 0; n < ITEMS; ++n) {
    NEWS_ITEM& item = u.items[size_t(n)];
    item.m_Place = n % 8;
    item.m_Duration = n % 4 + 1;
    for (UNIV_PERCENT& g : item.m_Goods) g = {200, 50};
  }
  return u;
}

class UniverseArrival : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    std::string error;
    const auto file = ves::tools::write_univ_file(test_universe(), &error);
    ASSERT_TRUE(file) << error;
    m_Install.write("univ.iff", *file);
    // Comes before the assignments below, which adjust the new game it sets up.
    ves::test::new_game();
    player_state.m_Location = 1;
    // No location is -1, so an arrival at a market counts as coming from elsewhere and rolls
    // prices.
    departure_location = -1;
    latest_hourly_kind = -1;
    NUMS = 17;
    // With one arrival left on the current item, the next arrival picks a new one. Tests that want
    // the item to stay set 9 instead.
    NDUR = 1;
    GNEW = 75;
  }

  void arrive() { update_universe(&universe_reader); }

  INSTALL m_Install;
};

TEST_F(UniverseArrival, AnItemStaysForItsDuration) {
  // The pending kind becomes item 2 and is used up by the arrival, going back to -1. NDUR then
  // runs 3, 2, 1 over three arrivals, and the fourth picks another item.
  latest_hourly_kind = 2;  // duration 3
  srand15(4);
  arrive();
  EXPECT_EQ(CURR, 2);
  EXPECT_EQ(NPLA, 2);
  EXPECT_EQ(NDUR, 3);
  EXPECT_EQ(latest_hourly_kind, -1);
  arrive();
  arrive();
  EXPECT_EQ(CURR, 2);
  EXPECT_EQ(NDUR, 1);
  arrive();
  EXPECT_NE(CURR, 2);
}

TEST_F(UniverseArrival, AnHourlyEventsItemComesNext) {
  for (int32_t kind = 0; kind < HOURLY_NEWS_ITEMS; ++kind) {
    srand15(uint32_t(kind) + 1);
    arrive();  // a generic item first
    EXPECT_GE(CURR, FIRST_GENERIC_NEWS_ITEM);
    NDUR = 1;
    latest_hourly_kind = kind;
    // Kept for comparison, because an hourly event's item must not use up one of the generic
    // picks.
    const int32_t gnew = GNEW;
    arrive();
    EXPECT_EQ(CURR, kind);
    EXPECT_EQ(NPLA, kind % 8);
    EXPECT_EQ(NDUR, kind % 4 + 1);
    EXPECT_GE(NREP, 0);
    EXPECT_LT(NREP, 30);
    EXPECT_EQ(GNEW, gnew);  // the rotation waits
    // Item 3, for instance, leaves a duration of 4. Without this the next round's first arrival
    // would keep the old item instead of picking one.
    NDUR = 1;
  }
}

TEST_F(UniverseArrival, GenericItemsDoNotRepeatBeforeTheReset) {
  NUMS = 0;  // no story items: the pool is empty
  srand15(11);
  std::set<int32_t> seen;
  // GNEW starts at 75 and each pick lowers it by one, so these arrivals use up the generic items
  // exactly once each.
  for (int32_t n = 0; n < 75; ++n) {
    NDUR = 1;
    arrive();
    ASSERT_GE(CURR, FIRST_GENERIC_NEWS_ITEM);
    ASSERT_LT(CURR, FIRST_STORY_NEWS_ITEM);
    EXPECT_TRUE(seen.insert(CURR).second) << CURR << " again at arrival " << n;
    EXPECT_GE(NPLA, 0);
    EXPECT_LT(NPLA, 8);  // generic items happen at a planet
    news_state.m_Used[CURR] = 1;  // as the news booth marks it
  }
  EXPECT_EQ(GNEW, 0);
  NDUR = 1;
  arrive();  // the reset
  // The counter went back to 75 and this arrival's own pick took one.
  EXPECT_EQ(GNEW, 74);
  // Even the item just picked is unmarked: the arrival lowers the counter but leaves the marking
  // to the booth.
  for (int32_t n = FIRST_GENERIC_NEWS_ITEM; n < FIRST_STORY_NEWS_ITEM; ++n)
    EXPECT_EQ(news_state.m_Used[n], 0) << n;
}

// The news booth lowers GNEW past the picks; with every generic item read the
// pick used to draw for ever.
TEST_F(UniverseArrival, AllGenericItemsReadWithGnewBelowZeroStillPicks) {
  for (int32_t n = FIRST_GENERIC_NEWS_ITEM; n < FIRST_STORY_NEWS_ITEM; ++n) news_state.m_Used[n] = 1;
  // Tries a filled, an empty and a negative story pool, so the pick cannot depend on a story item
  // being there to fall back on.
  for (int32_t nums : {17, 0, -3}) {
    GNEW = -4;
    NDUR = 1;
    NUMS = nums;
    srand15(3);
    arrive();
    EXPECT_GE(CURR, FIRST_GENERIC_NEWS_ITEM) << nums;
    // At least 74 shows that the counter was refilled and that no more than one pick was taken
    // from it.
    EXPECT_GE(GNEW, 74) << nums;
    // The refill clears the marks, so they are set again for the next pool size to meet the same
    // all-read state.
    for (int32_t n = FIRST_GENERIC_NEWS_ITEM; n < FIRST_STORY_NEWS_ITEM; ++n) news_state.m_Used[n] = 1;
  }
}

TEST_F(UniverseArrival, StoryItemsComeFromThePool) {
  // Each arrival must bring the pool down to its limit, as the check in the loop shows.
  NUMS = 400;  // at most 150
  std::set<int32_t> stories;
  // Whether a story or a generic item is picked depends on the draw, so many seeds are needed to
  // collect stories.
  for (uint32_t seed = 1; seed < 60; ++seed) {
    srand15(seed);
    NDUR = 1;
    arrive();
    EXPECT_EQ(NUMS, 150);
    if (CURR >= FIRST_STORY_NEWS_ITEM) stories.insert(CURR);
  }
  EXPECT_FALSE(stories.empty());
  // rbegin() is the largest story item seen. A pool left at 400 could reach past the last of the
  // 260 items.
  EXPECT_LT(*stories.rbegin(), ITEMS);
}

TEST_F(UniverseArrival, PricesStayAtTheDepartureAndFollowTheNewsAtItsPlace) {
  struct CASE {
    int32_t location, departure, place;
    bool rolled, item;
  };
  const CASE cases[] = {
      {3, 3, 3, false, false},   // landed where the take-off started
      {3, 4, 5, true, false},    // elsewhere: base x per cent x 95-104
      {3, 4, 3, true, true},     // and the news item's place
      {26, -1, 26, false, false},  // no market at the stops
  };
  for (const CASE& c : cases) {
    player_state.m_Location = c.location;
    departure_location = int16_t(c.departure);
    CURR = 40;
    // The place is set by hand and differs from the one the file gives item 40 (40 % 8 = 0), so it
    // is NPLA that decides whether the item changes the prices.
    NPLA = c.place;
    NDUR = 9;  // the item stays
    // No rolled price or quantity is -1, so a row still holding it was left alone.
    for (MARKET_ROW& m : market_rows) m = {0, -1, -1};
    srand15(7);
    arrive();
    for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
      const MARKET_ROW& m = market_rows[i];
      if (!c.rolled) {
        EXPECT_EQ(m.m_Price, -1) << c.location;
        continue;
      }
      const int32_t base = commodity_table[i].m_BasePrice, quantity = commodity_table[i].m_BaseQuantity;
      // The random factor runs from 95 to 104 per cent and the result is truncated: a base of 180
      // gives 171 to 187, and 342 to 374 once the item doubles it.
      const int32_t low = base * 95 / 100, high = base * 104 / 100;
      const int32_t qlow = quantity * 95 / 100, qhigh = quantity * 104 / 100;
      if (c.item) {
        EXPECT_GE(m.m_Price, low * 2) << i;
        EXPECT_LE(m.m_Price, high * 2) << i;
        // Halving truncates, so 171 becomes 85; the lower bound allows one less than that.
        EXPECT_GE(m.m_Quantity, qlow / 2 - 1) << i;
        EXPECT_LE(m.m_Quantity, qhigh / 2) << i;
      } else {
        EXPECT_GE(m.m_Price, low) << i;
        EXPECT_LE(m.m_Price, high) << i;
        EXPECT_GE(m.m_Quantity, qlow) << i;
        EXPECT_LE(m.m_Quantity, qhigh) << i;
      }
    }
  }
}

TEST_F(UniverseArrival, TheItemsChangeIsExactAtItsPlace) {
  player_state.m_Location = 2;
  CURR = 42;
  NPLA = 2;
  NDUR = 9;
  srand15(5);
  arrive();
  // A copy, because the second arrival overwrites the row.
  const MARKET_ROW with_item = market_rows[7];
  NPLA = 6;
  // The same seed repeats the same price draws, so the two arrivals differ only in whether the
  // item happens here. That allows an exact comparison where the test above can only check a
  // range.
  srand15(5);
  arrive();
  EXPECT_EQ(with_item.m_Price, market_rows[7].m_Price * 200 / 100);
  EXPECT_EQ(with_item.m_Quantity, market_rows[7].m_Quantity * 50 / 100);
}

TEST_F(UniverseArrival, TheWingmanLeavesAndAnEmptyHoldClears) {
  NDUR = 9;
  for (int32_t hold : {-1, 2}) {
    // The fields are set again for each hold type, since the first pass empties them.
    player_state.m_Wingman = 4;
    player_state.m_HoldType = hold;
    player_state.m_CargoCapacity = 30;
    player_state.m_CargoSlotsUsed = 1;
    player_state.m_CargoCommodity[0] = 5;
    player_state.m_CargoQuantity[0] = 7;
    player_state.m_CargoPrice[0] = 90;
    arrive();
    EXPECT_EQ(player_state.m_Wingman, -1);
    const bool kept = hold != -1;
    EXPECT_EQ(player_state.m_CargoCapacity, kept ? 30 : 0) << hold;
    EXPECT_EQ(player_state.m_CargoSlotsUsed, kept ? 1 : 0) << hold;
    // An empty slot holds commodity -1, because 0 is itself a commodity.
    EXPECT_EQ(player_state.m_CargoCommodity[0], kept ? 5 : -1) << hold;
    EXPECT_EQ(player_state.m_CargoQuantity[0], kept ? 7 : 0) << hold;
    EXPECT_EQ(player_state.m_CargoPrice[0], kept ? 90 : 0) << hold;
  }
}

TEST_F(UniverseArrival, RunningSlotsCountALandingAndAreEvaluated) {
  NDUR = 9;
  mission_slots[0].m_State = MISSION_RUNNING;
  mission_slots[0].m_LandingsLeft = 1;
  mission_slots[3].m_State = MISSION_RUNNING;
  mission_slots[3].m_LandingsLeft = 5;
  // Drops calls logged earlier, so the first two entries belong to this arrival.
  ves::clear_placeholder_calls();
  arrive();
  EXPECT_EQ(mission_slots[0].m_LandingsLeft, 0);
  EXPECT_EQ(mission_slots[3].m_LandingsLeft, 4);
  EXPECT_EQ(mission_slots[1].m_LandingsLeft, -1);  // a free slot counts nothing
  const auto calls = ves::placeholder_calls();
  // Stops the test before the log is indexed. More calls may follow; the first two must be the
  // running slots in rising order, with the free ones between them passed over.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "evaluate_mission_slot 0");
  EXPECT_EQ(calls[1], "evaluate_mission_slot 3");
}

TEST_F(UniverseArrival, ShipsAndEquipmentOnSaleByFlagAndTable) {
  // Lasts through the five arrivals below, so no new news item is picked among them.
  NDUR = 9;
  for (int32_t location : {0, 3, 7, 25, 30}) {
    // Clears one flag in three and shifts the gaps with the location: at 0 flags 81, 84 and so on
    // are off, at 7 flags 80, 83 and so on. The range spans the flags of all four sale lists.
    for (int32_t f = 80; f < 150; ++f) set_gameflow_flag(f, (f * 7 + location) % 3 != 0);
    player_state.m_Location = location;
    player_state.m_ShipType = 11;
    arrive();
    std::vector<int32_t> ships, want;
    for (int32_t t = 0; t < SALE_SHIP_COUNT; ++t)
      if ((test_gameflow_flag(126 + t) && ship_sale_table[t][location]) || t == 11) want.push_back(t);
    ships.assign(ships_on_sale.m_Type, ships_on_sale.m_Type + ships_on_sale.m_Count);
    EXPECT_EQ(ships, want) << location;
    const struct {
      int32_t flag, count;
      // Points to rows of one fixed width, so tables with different numbers of rows fit the same
      // field.
      const uint8_t (*table)[SALE_LOCATION_COUNT];
    } lists[] = {{87, SALE_EQUIPMENT_COUNT, equipment_sale_table},
                 {109, SALE_MISSILE_COUNT, missile_sale_table},
                 {118, SALE_GUN_COUNT, gun_sale_table}};
    for (int32_t l = 0; l < 3; ++l) {
      std::vector<int32_t> items, expected;
      for (int32_t i = 0; i < lists[l].count; ++i)
        if (test_gameflow_flag(lists[l].flag + i) && lists[l].table[i][location]) expected.push_back(i);
      const EQUIPMENT_LIST& list = equipment_on_sale.m_Lists[l];
      // Only the first m_Count entries belong to the list, so what lies behind them is not
      // compared.
      items.assign(list.m_Entry, list.m_Entry + list.m_Count);
      EXPECT_EQ(items, expected) << location << " list " << l;
    }
  }
}

}  // namespace

namespace {

using UniverseArrivalDeathTest = UniverseArrival;

// A news item outside NEW2 (a saved CURR past the file's items) ends naming
// the file and the chunk.
TEST_F(UniverseArrivalDeathTest, ItemsOutsideTheChunkAreRefused) {
  struct CASE {
    int32_t curr, ndur, hourly;
    const char* message;
  };
  // Item 260 is one past the last and -1 is one before the first. The duration of 9 keeps the bad
  // item from being replaced, and the matching place makes the arrival read it for its prices.
  const CASE cases[] = {
      {ITEMS, 9, -1, "no item 260"},   // the current item changes the prices here
      {-1, 9, -1, "no item -1"},
  };
  for (const CASE& c : cases) {
    player_state.m_Location = 3;
    NPLA = 3;
    CURR = c.curr;
    NDUR = c.ndur;
    latest_hourly_kind = c.hourly;
    // The expected text is matched against standard error, so standard output is redirected there
    // first. The arrival runs in a child process, so its exit does not end the remaining cases.
    EXPECT_EXIT((dup2(2, 1), arrive()), testing::ExitedWithCode(1),
                std::string("^Fatal Error - Bad chunk NEW2 in file: UNIV.IFF \\(") + c.message + "\\)\n")
        << c.curr;
  }
}

}  // namespace
