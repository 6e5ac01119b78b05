// The exchange's arithmetic on a player record and market rows of the
// test's own: buying and selling with the credits, stock and room bounds,
// the press counter over frames, taking and returning the hold, the profit
// column, the item list and the slot boxes; and the hold rows of the ship
// type table that the exchange reads.
#include "game/booth/exchange/commodity_trade.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/booth/ship_types.h"

namespace {

// Must stay outside goods 0 to 4: one test fills all five slots with those and expects U to find
// none. If U were among them it would already own a slot and the purchase would go through.
constexpr int32_t U = 7;  // the traded commodity

// m_Room is written into the hold's capacity while the hold is empty, so it is the whole free
// room. m_Bought is the number of units expected, and 0 means the purchase is refused.
struct TRADE_CASE {
  const char* m_Name;
  int32_t m_Credits, m_Price, m_Stock, m_Room, m_Step;
  int32_t m_Bought;
};

class Trade : public testing::Test {
 protected:
  // Credits are not set here, so a test that spends or counts them sets its own. One test also
  // calls this by hand between its cases.
  void SetUp() override {
    take_hold(m_Player);
    for (MARKET_ROW& row : m_Market) row = {0, 10, 100};
  }
  PLAYER_STATE m_Player;
  MARKET_ROW m_Market[COMMODITY_COUNT];
};

// The units bought are the smallest of the step, credits divided by price, stock and room: 100
// credits at 30 buy 3 and leave 10. A price of 0 lifts the credits bound, yet a player in debt
// still gets nothing. The last row spends 1000 x 1000000, which still fits in 32 bits.
TEST_F(Trade, BuyTakesTheLeastOfStepCreditsStockAndRoom) {
  const TRADE_CASE cases[] = {
      {"credits bound", 100, 30, 10, 250, 5, 3},
      {"step bound", 1000, 30, 10, 250, 5, 5},
      {"stock bound", 1000, 30, 2, 250, 5, 2},
      {"room bound", 1000, 30, 10, 4, 5, 4},
      {"free goods", 0, 0, 10, 250, 5, 5},
      {"debt at price 0", -50, 0, 10, 250, 5, 0},
      {"debt at price 30", -50, 30, 10, 250, 5, 0},
      {"no stock", 1000, 30, 0, 250, 5, 0},
      {"stock below 0", 1000, 30, -3, 250, 5, 0},
      {"no room", 1000, 30, 10, 0, 5, 0},
      {"room below 0", 1000, 30, 10, -7, 5, 0},
      {"long press, rich player", INT_MAX, 1000, INT_MAX, INT_MAX, 1000000, 1000000},
  };
  for (const TRADE_CASE& c : cases) {
    SCOPED_TRACE(c.m_Name);
    m_Player.m_Credits = c.m_Credits;
    m_Player.m_CargoCapacity = c.m_Room;
    m_Market[U] = {0, c.m_Price, c.m_Stock};
    const bool bought = buy_commodity(m_Player, m_Market, U, c.m_Step);
    EXPECT_EQ(bought, c.m_Bought > 0);
    EXPECT_EQ(m_Player.m_Credits, c.m_Credits - c.m_Bought * c.m_Price);
    EXPECT_EQ(m_Market[U].m_Quantity, c.m_Stock - c.m_Bought);
    // A refused purchase must not leave the good's number behind in a slot, so the lookup has to
    // give -1.
    EXPECT_EQ(hold_slot_of(m_Player, U), c.m_Bought > 0 ? 0 : -1);
    EXPECT_EQ(m_Player.m_CargoQuantity[0], c.m_Bought);
    // Empties the hold for the next case; otherwise slot 0 would keep this case's units and its
    // quantity would no longer equal m_Bought.
    SetUp();
  }
}

// The slot keeps one price for all its units, the latest one: 4 units at 10 and then 2 at 12 are
// shown as 6 at 12, not as an average.
TEST_F(Trade, BuyingMoreResetsThePricePaidAndFillsTheSameSlot) {
  m_Player.m_Credits = 1000;
  m_Market[U].m_Price = 10;
  ASSERT_TRUE(buy_commodity(m_Player, m_Market, 3, 1));  // slot 0 taken by another good
  ASSERT_TRUE(buy_commodity(m_Player, m_Market, U, 4));
  m_Market[U].m_Price = 12;
  ASSERT_TRUE(buy_commodity(m_Player, m_Market, U, 2));
  EXPECT_EQ(hold_slot_of(m_Player, U), 1);
  EXPECT_EQ(m_Player.m_CargoQuantity[1], 6);
  EXPECT_EQ(m_Player.m_CargoPrice[1], 12);
  EXPECT_EQ(m_Market[U].m_Price, 12);  // trading never moves the price
  // 1 unit of good 3 and 4 + 2 of U share the 250 units.
  EXPECT_EQ(free_hold_capacity(m_Player), 250 - 7);
  EXPECT_EQ(free_hold_slots(m_Player), 3);
}

TEST_F(Trade, BuyNeedsAFreeUsedSlot) {
  m_Player.m_Credits = 1000;
  // Takes all five used slots with one unit each. The sixth good is then refused for want of a
  // slot, though 245 units of room and plenty of credits remain.
  for (int32_t c = 0; c < 5; ++c) ASSERT_TRUE(buy_commodity(m_Player, m_Market, c, 1));
  EXPECT_FALSE(buy_commodity(m_Player, m_Market, U, 1));
  PLAYER_STATE no_hold;
  no_hold.m_Credits = 1000;
  EXPECT_FALSE(buy_commodity(no_hold, m_Market, U, 1));
  EXPECT_EQ(no_hold.m_Credits, 1000);
}

// Slots 0 and 1 stay empty, so the sale has to find the slot by its good and not by its position.
// Money comes from the market price, not the price paid: 2 x 20 and then 1 x 20 make 60, and the
// stock rises from 5 to 8.
TEST_F(Trade, SellingTheLastUnitEmptiesTheSlot) {
  m_Player.m_Credits = 0;
  m_Player.m_CargoCommodity[2] = U;
  m_Player.m_CargoQuantity[2] = 3;
  m_Player.m_CargoPrice[2] = 8;
  m_Market[U] = {0, 20, 5};
  EXPECT_TRUE(sell_commodity(m_Player, m_Market, U, 2));
  EXPECT_EQ(m_Player.m_CargoQuantity[2], 1);
  EXPECT_EQ(m_Player.m_CargoCommodity[2], U);
  EXPECT_TRUE(sell_commodity(m_Player, m_Market, U, 5));  // the step is cut to what the slot holds
  EXPECT_EQ(m_Player.m_CargoCommodity[2], -1);
  EXPECT_EQ(m_Player.m_CargoQuantity[2], 0);
  EXPECT_EQ(m_Player.m_CargoPrice[2], 8);  // kept, not shown
  EXPECT_EQ(m_Player.m_Credits, 60);
  EXPECT_EQ(m_Market[U].m_Quantity, 8);
  EXPECT_FALSE(sell_commodity(m_Player, m_Market, U, 1));
  EXPECT_EQ(m_Player.m_Credits, 60);
}

TEST_F(Trade, TakingTheHoldGivesFiveEmptySlotsOf250Units) {
  PLAYER_STATE p;
  // Fills every slot with 9, also those beyond the five used ones, so that the checks below prove
  // each was reset.
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) p.m_CargoCommodity[l] = p.m_CargoQuantity[l] = p.m_CargoPrice[l] = 9;
  take_hold(p);
  EXPECT_EQ(p.m_HoldType, 0);
  EXPECT_EQ(p.m_CargoSlotsUsed, 5);
  EXPECT_EQ(p.m_CargoCapacity, 250);
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) {
    EXPECT_EQ(p.m_CargoCommodity[l], -1);
    EXPECT_EQ(p.m_CargoQuantity[l], 0);
    EXPECT_EQ(p.m_CargoPrice[l], 0);
  }
  // The boxes are 25 apart and the row is centred on 375: five boxes start at 375 - 62 = 313, nine
  // at 375 - 112 = 263, with half of the odd width rounded down.
  const int32_t xs[] = {313, 338, 363, 388, 413};
  for (int32_t l = 0; l < 5; ++l) EXPECT_EQ(hold_slot_x(5, l), xs[l]);
  EXPECT_EQ(hold_slot_x(9, 0), 375 - 112);
}

// Only slot 1 is paid for: 5 + 10 x 12 = 125 credits, and the stock goes from 1 to 11. All slots
// are cleared afterwards, including slot 6, whose 50 units bring nothing.
TEST_F(Trade, ReturningTheHoldSellsOnlySlotsHoldingGoods) {
  m_Player.m_Credits = 5;
  m_Player.m_CargoCommodity[0] = -1;  // an empty used slot: no market row -1
  m_Player.m_CargoQuantity[0] = 40;
  m_Player.m_CargoCommodity[1] = U;
  m_Player.m_CargoQuantity[1] = 10;
  m_Player.m_CargoPrice[1] = 3;
  m_Player.m_CargoCommodity[6] = U;  // beyond the used slots: not sold
  m_Player.m_CargoQuantity[6] = 50;
  m_Market[U] = {0, 12, 1};
  return_hold(m_Player, m_Market);
  EXPECT_EQ(m_Player.m_Credits, 125);
  EXPECT_EQ(m_Market[U].m_Quantity, 11);
  EXPECT_EQ(m_Player.m_HoldType, -1);
  EXPECT_EQ(m_Player.m_CargoSlotsUsed, 0);
  EXPECT_EQ(m_Player.m_CargoCapacity, 0);
  EXPECT_EQ(m_Player.m_CargoCommodity[6], -1);
  EXPECT_EQ(m_Player.m_CargoQuantity[6], 0);
}

TEST(TradePress, AClickTradesOneThenAHeldButtonWaits26FramesAndSpeedsUp) {
  // The counter starts at 1 when the screen opens: a press held from before
  // trades nothing until the step grows.
  int32_t counter = 1, step = 1;
  EXPECT_FALSE(count_trade_press(&counter, step));
  counter = 0;
  std::vector<int32_t> traded;
  for (int32_t frame = 0; frame < 30; ++frame) {
    // The press is counted with the step left by the frame before, and the step for the next frame
    // is worked out afterwards. The trade of 2 in frame 27 therefore uses the step set at the end
    // of frame 26.
    traded.push_back(count_trade_press(&counter, step) ? step : 0);
    step = trade_step(counter);
  }
  std::vector<int32_t> expected(30, 0);
  expected[0] = 1;
  expected[27] = 2, expected[28] = 3, expected[29] = 4;
  EXPECT_EQ(traded, expected);
}

TEST(CommodityPanel, ProfitAndItemList) {
  int64_t percent = 0;
  ASSERT_TRUE(commodity_profit(12, 10, &percent));
  EXPECT_EQ(percent, 20);
  ASSERT_TRUE(commodity_profit(8, 10, &percent));
  EXPECT_EQ(percent, -20);
  // Without a price paid above 0 there is nothing to divide by, so the result is false and no
  // percentage is shown.
  EXPECT_FALSE(commodity_profit(8, 0, &percent));
  EXPECT_FALSE(commodity_profit(8, -4, &percent));
  // Wild prices of a saved game: the profit is formed in 64 bits.
  ASSERT_TRUE(commodity_profit(INT_MAX, 1, &percent));
  EXPECT_EQ(percent, int64_t{INT_MAX} * 100 - 100);
  ASSERT_TRUE(commodity_profit(-30000000, 1, &percent));
  EXPECT_EQ(percent, -3000000100);
  // Items are 20 pixels high from y 340, so 385 gives (385 - 340) / 20 = 2. Positions above the
  // list count as item 0 and those below it as item 4.
  const int32_t ys[][2] = {{330, 0}, {340, 0}, {359, 0}, {360, 1}, {385, 2}, {420, 4}, {450, 4}, {0, 0}};
  for (const auto& [y, item] : ys) EXPECT_EQ(commodity_item_at(y), item) << y;
}

TEST(ShipTypes, HoldRowsAndRent) {
  const int32_t capacity[] = {250, 400, 550, 750, 900, 1500};
  const int32_t slots[] = {5, 6, 6, 7, 8, 9};
  const int32_t rent[] = {50, 110, 240, 390, 630, 920};
  for (int32_t h = 0; h < HOLD_TYPE_COUNT; ++h) {
    EXPECT_EQ(hold_type_row(h).m_HoldCapacity, capacity[h]);
    EXPECT_EQ(hold_type_row(h).m_HoldSlots, slots[h]);
    // The player's cargo arrays have CARGO_SLOT_COUNT entries, so a hold type with more slots
    // would be indexed past their end.
    EXPECT_LE(hold_type_row(h).m_HoldSlots, CARGO_SLOT_COUNT);
    EXPECT_EQ(hold_type_row(h).m_Price, rent[h]);
  }
}

}  // namespace
