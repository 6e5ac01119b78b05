// The ship screens' rules on records of the test's own: repair unit costs,
// the purchase with its trade-in, repair plans dragged within the credits,
// repair all, and the equipment shop's mounts, stock lists, purchases and
// sales.
#include "game/booth/ship/ship_trade.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/booth/equipment_types.h"
#include "game/booth/ship/ship_screens.h"

namespace {

// The dealer works on the player's records: each test starts from empty
// mounts and stock lists.
class ShipPurchase : public testing::Test {
 protected:
  void SetUp() override {
    ship_mounts = SHIP_MOUNTS{};
    equipment_on_sale = PEQU{};
  }
};

PLAYER_STATE ship(int32_t type, int32_t credits) {
  PLAYER_STATE p;
  p.m_ShipType = type;
  p.m_Credits = credits;
  for (int32_t& level : p.m_Systems) level = SYSTEM_INTACT;
  return p;
}

TEST(RepairUnits, FactorTimesPriceAtLeastOne) {
  struct CASE {
    int32_t m_Type;
    int32_t m_Units[SHIP_SYSTEM_COUNT];
  };
  const CASE cases[] = {
      {0, {17, 13, 14, 7, 12, 10, 12}},
      {8, {1, 1, 1, 1, 1, 1, 1}},
      {NO_SHIP, {0, 0, 0, 0, 0, 0, 0}},  // no row -1 is read
  };
  for (const CASE& c : cases) {
    int32_t units[SHIP_SYSTEM_COUNT];
    repair_units(ship(c.m_Type, 0), units);
    for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) EXPECT_EQ(units[i], c.m_Units[i]) << c.m_Type << "/" << i;
  }
}

struct PURCHASE_CASE {
  const char* m_Name;
  int32_t m_Ship, m_Credits, m_Offered;
  bool m_Bought;
  int32_t m_CreditsAfter, m_ShipAfter;
};

TEST_F(ShipPurchase, PowerPriceAndClampedCredits) {
  const PURCHASE_CASE cases[] = {
      {"trade-in pays part", 8, 20000, 9, true, 10000, 9},
      {"no ship: the credits alone", NO_SHIP, 20000, 9, true, 0, 9},
      {"no ship, short", NO_SHIP, 19999, 9, false, 19999, NO_SHIP},
      {"debt lowers the power", 8, -5000, 8, false, -5000, 8},
      {"refit near the limit", 1, 2147480000, 1, true, 2147480000, 1},
      {"change clamped to s32", 1, 2147400000, 8, true, INT_MAX, 8},
  };
  for (const PURCHASE_CASE& c : cases) {
    player_state = ship(c.m_Ship, c.m_Credits);
    int32_t units[SHIP_SYSTEM_COUNT];
    repair_units(player_state, units);
    EXPECT_EQ(buy_ship(units, c.m_Offered), c.m_Bought) << c.m_Name;
    EXPECT_EQ(player_state.m_Credits, c.m_CreditsAfter) << c.m_Name;
    EXPECT_EQ(player_state.m_ShipType, c.m_ShipAfter) << c.m_Name;
  }
}

TEST_F(ShipPurchase, TradeInMovesTheMountsIntoStockAndDeliversAnIntactShip) {
  player_state = ship(8, 20000);
  player_state.m_Systems[0] = 200;  // 55 x 1 to repair
  SHIP_MOUNTS& mounts = ship_mounts;
  mounts.m_Lists[0][0] = {17, 4};  // 150 x 4 / 10 = 60
  mounts.m_Lists[0][1] = {-1, 3};  // worth nothing, and listed nowhere
  mounts.m_Lists[2][1] = {3, 1};   // 5,000
  PEQU& stock = equipment_on_sale;
  stock.m_Lists[2] = {1, {3}};
  int32_t units[SHIP_SYSTEM_COUNT];
  repair_units(player_state, units);
  EXPECT_EQ(purchasing_power(units), 20000 + 10000 + 60 + 5000 - 55);
  ASSERT_TRUE(buy_ship(units, 9));
  EXPECT_EQ(player_state.m_Credits, 35005 - 20000);
  for (int32_t level : player_state.m_Systems) EXPECT_EQ(level, SYSTEM_INTACT);
  EXPECT_EQ(mounts.m_Lists[0][0].m_Kind, 17);
  for (const auto& list : mounts.m_Lists)
    for (const MOUNT_ENTRY& m : list) EXPECT_EQ(m.m_Count, 0);
  EXPECT_EQ(stock.m_Lists[0].m_Count, 1);
  EXPECT_EQ(stock.m_Lists[0].m_Entry[0], 17);
  EXPECT_EQ(stock.m_Lists[2].m_Count, 1);  // already listed
}

TEST(RepairDrag, PlanStaysWithinLevelAndBudget) {
  struct CASE {
    const char* m_Name;
    int64_t m_Budget;
    int32_t m_Plan;
    int64_t m_Cost;
  };
  // Level 100, unit 17, the mouse asking for 200 (1,700 credits).
  const CASE cases[] = {
      {"debt", -40, 100, 0},       {"small debt", -5, 100, 0}, {"nothing", 0, 100, 0},
      {"exact", 1700, 200, 1700},  {"two units", 40, 102, 34}, {"plenty", 99999, 200, 1700},
  };
  for (const CASE& c : cases) {
    const REPAIR_PLAN p = drag_repair_plan(100, 17, c.m_Budget, 450);
    EXPECT_EQ(p.m_Plan, c.m_Plan) << c.m_Name;
    EXPECT_EQ(p.m_Cost, c.m_Cost) << c.m_Name;
  }
  EXPECT_EQ(drag_repair_plan(100, 17, 99999, 300).m_Plan, 100);  // never below the level
  EXPECT_EQ(drag_repair_plan(100, 17, 99999, 900).m_Plan, 255);
}

// A saved level may be any s32 (the load does not check it): the
// difference from 255 once overflowed an int, turning a huge repair into a
// credit and a drag's plan into nonsense.
TEST(RepairCosts, LevelsFarBelowZeroCostIn64Bits) {
  PLAYER_STATE p = ship(0, 0);
  p.m_Systems[0] = INT_MIN;
  int32_t units[SHIP_SYSTEM_COUNT];
  repair_units(p, units);
  EXPECT_EQ(full_repair_cost(p, units), (int64_t{255} - INT_MIN) * 17);
  struct CASE {
    int64_t m_Budget;
    int32_t m_Plan;
    int64_t m_Cost;
  };
  const CASE cases[] = {{int64_t{1} << 40, 255, (int64_t{255} - INT_MIN) * 17},
                        {int64_t{INT_MAX} * 17, INT_MIN + INT_MAX, int64_t{INT_MAX} * 17},
                        {0, INT_MIN, 0}};
  for (const CASE& c : cases) {
    const REPAIR_PLAN r = drag_repair_plan(INT_MIN, 17, c.m_Budget, 600);
    EXPECT_EQ(r.m_Plan, c.m_Plan) << c.m_Budget;
    EXPECT_EQ(r.m_Cost, c.m_Cost) << c.m_Budget;
  }
}

TEST(RepairPercent, ZeroShowsAsOne) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {128, 50}, {254, 99}, {255, 100}};
  for (const auto& [plan, percent] : cases) EXPECT_EQ(repair_percent(plan), percent) << plan;
}

TEST(ListScroll, StopsAtBothEndsAndCountsItsFrames) {
  struct CASE {
    int32_t scroll, frames, step, limit;
    int32_t want_scroll, want_frames;
  } cases[] = {
      {40, 5, 8, 200, 48, 4},      // a step inside the list
      {196, 5, 8, 200, 200, 0},    // past the end: at the limit, stopped
      {4, 5, -8, 200, 0, 0},       // past the top: at 0, stopped
      {8, 5, -8, 200, 0, 4},       // reaching 0 exactly goes on counting
      {40, 0, 8, 200, 40, 0},      // no frames left: nothing moves
      {0, 3, 8, 0, 0, 0},          // a list that fits stays put
  };
  for (const CASE& c : cases) {
    int32_t scroll = c.scroll, frames = c.frames;
    step_list_scroll(&scroll, &frames, c.step, c.limit);
    EXPECT_EQ(scroll, c.want_scroll) << c.scroll << " " << c.step;
    EXPECT_EQ(frames, c.want_frames) << c.scroll << " " << c.step;
  }
}

TEST(RepairSwitch, OnlyWholeAndOnlyFromLevelZero) {
  const REPAIR_PLAN off{0, 0};
  EXPECT_EQ(switch_repair_plan(0, 12, 5000, 1000, 400, off).m_Plan, 255);
  EXPECT_EQ(switch_repair_plan(0, 12, 5000, 1000, 400, off).m_Cost, 12 * 255);
  EXPECT_EQ(switch_repair_plan(0, 12, 4059, 1000, 400, off).m_Plan, 0);  // 3,060 not left
  EXPECT_EQ(switch_repair_plan(0, 12, 5000, 0, 380, {255, 3060}).m_Plan, 0);
  const REPAIR_PLAN damaged{100, 0};
  EXPECT_EQ(switch_repair_plan(100, 12, 99999, 0, 400, damaged).m_Plan, 100);
  EXPECT_EQ(switch_repair_plan(100, 12, 99999, 0, 300, damaged).m_Plan, 100);
}

TEST(RepairAll, SwitchFirstThenEvenPasses) {
  const int32_t units[SHIP_SYSTEM_COUNT] = {2, 1, 1, 1, 1, 1, 10};
  int32_t plans[SHIP_SYSTEM_COUNT] = {250, 252, 255, 255, 255, 255, 0};
  int64_t costs[SHIP_SYSTEM_COUNT] = {};
  // 2,550 for system 6 leaves 9 credits: passes at 250 (2), 251 (2), then
  // 252 for systems 0 and 1 (3), then 253 (3) is too much.
  ASSERT_TRUE(plan_switched_system(units, plans, costs, 2559));
  int32_t passes = 0;
  while (repair_all_pass(units, plans, costs, 2559)) ++passes;
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(plans[0], 253);
  EXPECT_EQ(plans[1], 253);
  EXPECT_EQ(plans[6], 255);
  EXPECT_EQ(costs[0] + costs[1] + costs[6], 2550 + 6 + 1);

  int32_t poor[SHIP_SYSTEM_COUNT] = {250, 255, 255, 255, 255, 255, 0};
  int64_t none[SHIP_SYSTEM_COUNT] = {};
  EXPECT_FALSE(plan_switched_system(units, poor, none, 2549));
  EXPECT_EQ(poor[6], 0);
}

TEST(MountSlots, SearchWrapsAndTakesItselfLast) {
  SHIP_MOUNTS m{};
  // Type 8: two mounts in each category.
  EXPECT_EQ(find_mount_slot(m, 8, -1, 0, 0), 0);
  EXPECT_EQ(find_mount_slot(m, 8, 0, 0, 0), 1);
  EXPECT_EQ(find_mount_slot(m, 8, 1, 0, 0), 0);  // wraps
  m.m_Lists[0][1].m_Count = 1;
  EXPECT_EQ(find_mount_slot(m, 8, 0, 0, 0), 0);  // itself, last
  EXPECT_EQ(find_mount_slot(m, 8, -1, 0, 1), 1);
  m.m_Lists[0][0].m_Count = 10;
  EXPECT_EQ(find_mount_slot(m, 8, 0, 0, 0), -1);
  m.m_Lists[0][2].m_Count = 0;  // past the type's mounts: not searched
  EXPECT_EQ(find_mount_slot(m, 8, -1, 0, 0), -1);
  EXPECT_EQ(find_mount_slot(m, NO_SHIP, -1, 0, 0), -1);
}

TEST(StockList, AppendsOnceAndLeavesAFullListAlone) {
  EQUIPMENT_LIST list{2, {5, 7}};
  EXPECT_EQ(add_stock_item(list, 7), 2);
  EXPECT_EQ(add_stock_item(list, 9), 3);
  EXPECT_EQ(list.m_Count, 3);
  EQUIPMENT_LIST full{EQUIPMENT_ON_SALE_MAX, {}};
  EXPECT_EQ(add_stock_item(full, 4), 0);
  EXPECT_EQ(full.m_Count, EQUIPMENT_ON_SALE_MAX);
}

TEST(Equipment, CountermeasureLoadsAndSales) {
  PLAYER_STATE p = ship(0, 1000);
  MOUNT_ENTRY mount{};
  ASSERT_TRUE(buy_equipment(p, mount, 0, 17));
  EXPECT_EQ(mount.m_Count, 10);
  ASSERT_TRUE(buy_equipment(p, mount, 0, 20));
  EXPECT_EQ(mount.m_Count, 15);
  EXPECT_EQ(p.m_Credits, 1000 - 150 - 400);
  EXPECT_FALSE(buy_equipment(p, mount, 2, 6));  // 16,000
  EXPECT_EQ(p.m_Credits, 450);

  EQUIPMENT_LIST list{};
  MOUNT_ENTRY used{17, 4};
  sell_equipment(p, used, list, 0);
  EXPECT_EQ(p.m_Credits, 450 + 60);
  EXPECT_EQ(used.m_Count, 0);
  EXPECT_EQ(used.m_Kind, 17);
  EXPECT_EQ(list.m_Count, 1);  // an item the shop never had joins its list
  MOUNT_ENTRY nothing{-1, 2};
  sell_equipment(p, nothing, list, 1);
  EXPECT_EQ(p.m_Credits, 510);
  EXPECT_EQ(list.m_Count, 1);
}

TEST(Equipment, NearestMountFirstOfEquals) {
  // Type 0, category 0: (-31, 49), (31, 49), (0, 12), ... around (160, 323).
  EXPECT_EQ(nearest_mount(0, 0, 160 - 31, 323 + 49), 0);
  EXPECT_EQ(nearest_mount(0, 0, 160 + 30, 323 + 49), 1);
  EXPECT_EQ(nearest_mount(0, 0, 160, 323 + 49), 0);  // equally far from 0 and 1
  EXPECT_EQ(nearest_mount(NO_SHIP, 0, 0, 0), 0);
}

}  // namespace
