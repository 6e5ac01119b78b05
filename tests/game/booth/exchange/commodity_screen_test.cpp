// The commodity exchange on the screen: how long a press on buy or sell has
// to be held before it trades more, the frames that swallow the click after
// the hold button, and what the panel draws in the profit column and for
// the credits. The fixture's COMM panel is replaced by one with the
// exchange's 22 hotspots in id order; its fonts draw every glyph as a 2 x 3
// block of ink 1, so a text's colour map shows in its ink.
#include "game/booth/exchange/commodity_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/input/mouse.h"
#include "game/booth/exchange/commodity_trade.h"
#include "game/booth/ship_types.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "platform/os/input_state.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;

// The ink of a fixture glyph through colour maps 0 (plain), 26 (losses) and
// 33 (the chosen row).
constexpr uint8_t INK_PLAIN = 1, INK_LOSS = 47, INK_CHOSEN = 159;

// Centres of the hotspots below.
constexpr int32_t BUY_X = 430, SELL_X = 550, HOLD_X = 230, BUTTONS_Y = 457;

std::string exchange_source() {
  std::string hotspots =
      "      x0=40 y0=440 x1=140 y1=475 id=0\n"
      "      x0=380 y0=440 x1=480 y1=475 id=1\n"
      "      x0=500 y0=440 x1=600 y1=475 id=2\n"
      "      x0=180 y0=440 x1=280 y1=475 id=3\n";
  std::string buttons;
  for (int k = 0; k < 7; ++k)
    hotspots += "      x0=" + std::to_string(45 + 80 * k) + " y0=55 x1=" + std::to_string(115 + 80 * k) +
                " y1=75 id=" + std::to_string(4 + k) + "\n";
  for (int k = 0; k < 10; ++k) hotspots += "      x0=999 y0=999 x1=999 y1=999 id=" + std::to_string(11 + k) + "\n";
  hotspots += "      x0=45 y0=335 x1=600 y1=440 id=21\n";
  for (int k = 0; k < 11; ++k) buttons += "      x=" + std::to_string(10 * k) + " y=0 set=0 first=44 hover=46 click=48\n";
  std::string source = fixture_source();
  const size_t from = source.find("  FORM COMM\n"), to = source.find("  FORM MENU\n");
  source.replace(from, to - from,
                 "  FORM COMM\n    SHP1 shapes panel\n    TXT1 labels\n    END\n    HOT1 hotspots\n" + hotspots +
                     "    END\n    BUT1 buttons\n" + buttons + "    END\n  END\n");
  return source;
}

class CommodityScreen : public BoothInputTest {
 protected:
  void SetUp() override {
    BoothInputTest::SetUp();
    static const ves::tools::Bytes file = build_booth_file(exchange_source());
    m_Dir->write("booth.iff", file);
    m_SavedPlayer = player_state;
    std::copy(std::begin(market_rows), std::end(market_rows), m_SavedMarket);
    player_state.m_Credits = 100000;
    player_state.m_HoldType = -1;
    player_state.m_CargoSlotsUsed = 0;
    player_state.m_CargoCapacity = 0;
    for (MARKET_ROW& row : market_rows) row = MARKET_ROW{};
    open_booth();
    m_Booth->m_DirectEntry = 1;  // the panel without its choreography
  }
  void TearDown() override {
    player_state = m_SavedPlayer;
    std::copy(std::begin(m_SavedMarket), std::end(m_SavedMarket), market_rows);
    BoothInputTest::TearDown();
  }

  static void press(int32_t x, int32_t y, bool down) {
    mouse_warp(int16_t(x), int16_t(y));
    ves::os::input::set_mouse_button(0, down);
  }

  PLAYER_STATE m_SavedPlayer;
  MARKET_ROW m_SavedMarket[COMMODITY_COUNT];
};

TEST_F(CommodityScreen, AClickTradesOneAndAHeldPressWaits26FramesThenTradesMoreEachFrame) {
  take_hold(player_state);
  market_rows[0].m_Price = 1;
  market_rows[0].m_Quantity = 1000;
  COMMODITY_SCREEN s = open_commodity_screen(m_Booth.get());
  // Held from before the screen opened: the press counter starts at 1, so
  // the first frame does not trade.
  press(BUY_X, BUTTONS_Y, true);
  commodity_screen_frame(&s);
  EXPECT_EQ(player_state.m_Credits, 100000);
  press(BUY_X, BUTTONS_Y, false);
  commodity_screen_frame(&s);

  // Per frame with the button held: 1, then 26 frames of nothing, then 2, 3, 4.
  std::vector<int32_t> bought;
  press(BUY_X, BUTTONS_Y, true);
  for (int32_t f = 0; f < 30; ++f) {
    const int32_t before = player_state.m_CargoQuantity[0];
    commodity_screen_frame(&s);
    bought.push_back(player_state.m_CargoQuantity[0] - before);
  }
  std::vector<int32_t> want = {1};
  want.insert(want.end(), 26, 0);
  want.insert(want.end(), {2, 3, 4});
  EXPECT_EQ(bought, want);
  EXPECT_EQ(player_state.m_Credits, 100000 - 10);

  // Released, and the same for selling: one unit on the click.
  press(SELL_X, BUTTONS_Y, false);
  commodity_screen_frame(&s);
  press(SELL_X, BUTTONS_Y, true);
  commodity_screen_frame(&s);
  EXPECT_EQ(player_state.m_CargoQuantity[0], 9);
  commodity_screen_frame(&s);
  EXPECT_EQ(player_state.m_CargoQuantity[0], 9);

  press(60, BUTTONS_Y, true);  // leave
  commodity_screen_frame(&s);
  EXPECT_EQ(m_Booth->m_Exit, 1);
  close_commodity_screen(m_Booth.get());
}

TEST_F(CommodityScreen, TheHoldButtonSwallowsThirtyVerticalBlanks) {
  COMMODITY_SCREEN s = open_commodity_screen(m_Booth.get());
  press(HOLD_X, BUTTONS_Y, false);
  commodity_screen_frame(&s);
  press(HOLD_X, BUTTONS_Y, true);
  const uint64_t blanks = vblanks();
  commodity_screen_frame(&s);
  // Audio is closed: the frames themselves wait for nothing.
  EXPECT_EQ(vblanks() - blanks, 30u);
  EXPECT_EQ(player_state.m_HoldType, 0);
  EXPECT_EQ(player_state.m_CargoSlotsUsed, 5);
  EXPECT_EQ(m_Booth->m_nButtons, 11 + 5);
  close_commodity_screen(m_Booth.get());
}

TEST_F(CommodityScreen, CategoriesTheItemListAndHoldSlotsChooseTheGood) {
  take_hold(player_state);
  player_state.m_CargoCommodity[1] = 17;  // category 3, item 2, in the second of five slots
  player_state.m_CargoQuantity[1] = 4;
  COMMODITY_SCREEN s = open_commodity_screen(m_Booth.get());
  const int32_t second_slot_x = 375 - 5 * 25 / 2 + 25 + 12;
  struct CASE {
    const char* what;
    int32_t x, y, category, item;
  } cases[] = {
      {"category 5", 45 + 80 * 5 + 35, 65, 5, 0},
      {"list, above the first row", 300, 336, 5, 0},
      {"list, fourth row", 300, 402, 5, 3},
      {"list, below the last row", 300, 438, 5, 4},
      {"the second hold slot", second_slot_x, 236, 3, 2},
      {"an empty hold slot", second_slot_x + 25, 236, 3, 2},
      {"category 0", 80, 65, 0, 0},
  };
  for (const CASE& c : cases) {
    press(c.x, c.y, false);
    commodity_screen_frame(&s);
    press(c.x, c.y, true);
    commodity_screen_frame(&s);
    EXPECT_EQ(s.m_Category, c.category) << c.what;
    EXPECT_EQ(s.m_Item, c.item) << c.what;
  }
  press(60, BUTTONS_Y, true);
  commodity_screen_frame(&s);
  close_commodity_screen(m_Booth.get());
}

// Pixels of the colour in the rows of a text drawn at y, x from x0 to x1
// (exclusive): the first and the last, or {-1, -1}.
std::pair<int32_t, int32_t> ink(int32_t y, int32_t x0, int32_t x1, uint8_t colour) {
  std::pair<int32_t, int32_t> span{-1, -1};
  for (int32_t row = y - 4; row < y + 8; ++row)
    for (int32_t x = x0; x < x1; ++x)
      if (FRAME_BUFFER[size_t(row) * SCREEN_WIDTH + size_t(x)] == colour) {
        if (span.first == -1 || x < span.first) span.first = x;
        span.second = std::max(span.second, x);
      }
  return span;
}

constexpr int32_t PROFIT_FROM = 540, PROFIT_TO = 600;
int32_t row_y(int32_t i) { return 340 + 20 * i; }

TEST_F(CommodityScreen, TheProfitColumnShowsPercentsOrADash) {
  take_hold(player_state);
  // Category 0: 12 on 10 paid, 8 on 10 paid, paid 0, not held; item 4 chosen.
  const int32_t price[] = {12, 8, 5, 7, 9}, paid[] = {10, 10, 0, -1, -1};
  for (int32_t c = 0; c < 3; ++c) {
    player_state.m_CargoCommodity[c] = c;
    player_state.m_CargoQuantity[c] = 3;
    player_state.m_CargoPrice[c] = paid[c];
  }
  for (int32_t c = 0; c < 5; ++c) market_rows[c].m_Price = price[c], market_rows[c].m_Quantity = 100;
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
  save_booth_screen(m_Booth.get());
  draw_commodity_panel(m_Booth.get(), 0, 4);

  const auto gain = ink(row_y(0), PROFIT_FROM, PROFIT_TO, INK_PLAIN);
  const auto loss = ink(row_y(1), PROFIT_FROM, PROFIT_TO, INK_LOSS);
  const auto unpaid = ink(row_y(2), PROFIT_FROM, PROFIT_TO, INK_PLAIN);
  const auto not_held = ink(row_y(3), PROFIT_FROM, PROFIT_TO, INK_PLAIN);
  // "20%" both ways, a loss in map 26 only.
  EXPECT_NE(gain.first, -1);
  EXPECT_EQ(loss, gain);
  EXPECT_EQ(ink(row_y(0), PROFIT_FROM, PROFIT_TO, INK_LOSS).first, -1);
  EXPECT_EQ(ink(row_y(1), PROFIT_FROM, PROFIT_TO, INK_PLAIN).first, -1);
  // Paid 0 shows "-", as a good not in the hold does: one glyph, right-aligned.
  EXPECT_EQ(unpaid, not_held);
  EXPECT_EQ(unpaid.second, gain.second);
  EXPECT_GT(unpaid.first, gain.first);
  // The chosen row is drawn in map 33.
  EXPECT_NE(ink(row_y(4), 300, 360, INK_CHOSEN).first, -1);
}

// A saved game's price of -30000000 on 1 paid: the profit's magnitude once
// negated INT32_MIN ("-2,147,483,648%"); it is formed in 64 bits.
TEST_F(CommodityScreen, AWildSavedPriceShowsItsWholeProfit) {
  take_hold(player_state);
  const int32_t price[] = {-30000000, 29999999};  // -3,000,000,100% and 2,999,999,800%
  for (int32_t c = 0; c < 2; ++c) {
    player_state.m_CargoCommodity[c] = c;
    player_state.m_CargoQuantity[c] = 3;
    player_state.m_CargoPrice[c] = 1;
    market_rows[c].m_Price = price[c];
  }
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
  save_booth_screen(m_Booth.get());
  draw_commodity_panel(m_Booth.get(), 0, 4);
  // Fourteen 2-pixel glyphs right-aligned to 595, the loss in map 26.
  const auto loss = ink(row_y(0), PROFIT_FROM, PROFIT_TO, INK_LOSS);
  EXPECT_EQ(loss, std::make_pair(595 - 14 * 2, 594));
  EXPECT_EQ(ink(row_y(1), PROFIT_FROM, PROFIT_TO, INK_PLAIN), loss);
}

TEST_F(CommodityScreen, CreditsBelowTheHoldsRentShowInMap26) {
  const int32_t rent = hold_type_row(0).m_Price;
  struct CASE {
    bool hold;
    int32_t credits;
    uint8_t ink;
  } cases[] = {
      {true, rent - 1, INK_LOSS}, {true, rent, INK_PLAIN}, {true, -5, INK_LOSS}, {false, 0, INK_PLAIN},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.hold) + " " + std::to_string(c.credits));
    player_state.m_HoldType = -1;
    if (c.hold) take_hold(player_state);
    player_state.m_Credits = c.credits;
    std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, uint8_t(0));
    save_booth_screen(m_Booth.get());
    draw_commodity_panel(m_Booth.get(), 0, 0);
    const uint8_t other = c.ink == INK_LOSS ? INK_PLAIN : INK_LOSS;
    EXPECT_NE(ink(150, 400, 481, c.ink).first, -1);
    EXPECT_EQ(ink(150, 400, 481, other).first, -1);
  }
}

}  // namespace
