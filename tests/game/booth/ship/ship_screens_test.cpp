// The dealer and the equipment shop on the screen, driven frame by frame
// with the pointer: the shop's description sliding in and out, a category
// switch that flips between buying and selling, countermeasure loads fitted
// from the list, and both screens with nothing on sale. The fixture's SHIP
// form holds BUY_ and EQUP panels with hotspots in id order and one-pixel
// shapes for every picture the screens load.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/input/mouse.h"
#include "game/booth/ship/equipment_screen.h"
#include "game/booth/ship/repair_screen.h"
#include "game/booth/ship/ship_dealer_screen.h"
#include "game/booth/ship/ship_trade.h"
#include "platform/os/input_state.h"
#include "tests/game/booth/booth_fixture.h"

namespace {

using namespace booth_test;

// Positions are screen pixels held as 32-bit values; point() narrows them to the int16_t pair that
// mouse_warp takes, so they have to stay within that range.
struct POINT {
  int32_t x, y;
};

// Within the fixture's hotspots (below).
constexpr POINT LEAVE{90, 460}, TRADE{230, 208}, UP{613, 315}, DOWN{613, 425}, INFO{613, 250};
// Indexed by mount category. Each point is the middle of one of the EQUP hotspots 5 to 7: category
// 0 is (300 + 370) / 2 = 335 across.
constexpr POINT CATEGORY[MOUNT_LIST_COUNT] = {{335, 68}, {430, 68}, {525, 68}};
constexpr POINT PREVIOUS{64, 200}, NEXT{112, 200};
// A row's middle in the shop's list (rows of 35 from y 300) and the
// dealer's (rows of 40 from y 250), unscrolled.
POINT shop_row(int32_t k) { return {400, 300 + 35 * k + 17}; }
POINT dealer_row(int32_t k) { return {200, 250 + 40 * k + 20}; }

constexpr int32_t PELICAN = 8;  // two mounts in each category

// Chunk `first` followed by count - 1 chunks PFnn, each a picture.
std::string numbered(const char* first, const char* prefix, int32_t count, const char* kind) {
  // The first chunk has a name of its own and the counting starts at 1, so "SHP2", "ST" and a
  // count of 3 give SHP2, ST01, ST02. Two digits keep each id at the four characters of an IFF
  // chunk name, which limits count to 100.
  std::string out = std::string("      ") + first + " " + kind + " tiles\n";
  for (int32_t k = 1; k < count; ++k) {
    const std::string id = std::string(prefix) + char('0' + k / 10) + char('0' + k % 10);
    out += "      " + id + " " + kind + " tiles\n";
  }
  return out;
}

std::string buttons(int32_t count) {
  std::string out;
  for (int32_t k = 0; k < count; ++k)
    out += "        x=" + std::to_string(10 * k) + " y=0 set=0 first=44 hover=46 click=48\n";
  return out;
}

// The REPR hotspots 3-16: the handles (placed by the screen) and the bars
// and switch of the systems.
std::string repair_hotspots() {
  std::string out;
  // The seven handles start as single points at (999, 999), away from every position the tests
  // press, until the screen moves them.
  for (int32_t id = 3; id <= 9; ++id) out += "        x0=999 y0=999 x1=999 y1=999 id=" + std::to_string(id) + "\n";
  for (int32_t i = 0; i < 6; ++i)
    out += "        x0=247 y0=" + std::to_string(251 + 28 * i) + " x1=510 y1=" + std::to_string(273 + 28 * i) +
           " id=" + std::to_string(10 + i) + "\n";
  return out + "        x0=330 y0=417 x1=432 y1=442 id=16\n";
}

// The hotspot ids and rectangles here are what the points at the top of the file aim at: TRADE
// falls in id 1 of both BUY_ and EQUP, and LEAVE in id 0. Moving a rectangle means moving its
// point as well.
std::string ship_source() {
  const std::string ship =
      "  FORM SHIP\n    SHP1 shapes panel\n"
      "    FORM BUY_\n      SHP1 shapes panel\n      TXT1 labels\n      END\n"
      "      HOT1 hotspots\n"
      "        x0=39 y0=447 x1=140 y1=474 id=0\n"
      "        x0=189 y0=187 x1=270 y1=228 id=1\n"
      "        x0=40 y0=180 x1=90 y1=220 id=2\n"
      "        x0=95 y0=180 x1=130 y1=220 id=3\n"
      "        x0=40 y0=250 x1=360 y1=442 id=4\n"
      "      END\n      BUT1 buttons\n" +
      buttons(4) + "      END\n" + numbered("SHP2", "ST", SHIP_TYPE_COUNT, "turning") +
      "    END\n"
      "    FORM EQUP\n      SHP1 shapes panel\n      TXT1 labels\n      END\n"
      "      HOT1 hotspots\n"
      "        x0=39 y0=447 x1=140 y1=474 id=0\n"
      "        x0=189 y0=187 x1=270 y1=228 id=1\n"
      "        x0=599 y0=299 x1=628 y1=330 id=2\n"
      "        x0=599 y0=409 x1=628 y1=440 id=3\n"
      "        x0=599 y0=235 x1=628 y1=266 id=4\n"
      "        x0=300 y0=55 x1=370 y1=80 id=5\n"
      "        x0=395 y0=55 x1=465 y1=80 id=6\n"
      "        x0=490 y0=55 x1=560 y1=80 id=7\n"
      "        x0=290 y0=300 x1=595 y1=440 id=8\n"
      "        x0=39 y0=205 x1=280 y1=440 id=9\n"
      "      END\n      BUT1 buttons\n" +
      buttons(8) + "      END\n      SHP2 shapes tiles\n      SHP3 shapes tiles\n      SHP4 shapes tiles\n" +
      numbered("SHP5", "TV", SHIP_TYPE_COUNT, "shapes") + numbered("EQ20", "E2", EQUIPMENT_ROW_COUNT, "turning") +
      numbered("EQ10", "E1", MISSILE_ROW_COUNT, "turning") + numbered("EQ00", "E0", GUN_ROW_COUNT, "turning") +
      "    END\n"
      "    FORM REPR\n      SHP1 shapes panel\n      TXT1 labels\n      END\n"
      "      HOT1 hotspots\n"
      "        x0=39 y0=447 x1=140 y1=474 id=0\n"
      "        x0=317 y0=87 x1=397 y1=127 id=1\n"
      "        x0=39 y0=189 x1=140 y1=216 id=2\n" +
      repair_hotspots() + "      END\n      BUT1 buttons\n" + buttons(3) + "      END\n    END\n  END\n";
  std::string source = fixture_source();
  // The form goes in just ahead of MENU. If the fixture's source no longer had that exact line,
  // find would give npos and insert would throw, so a changed fixture shows up at once.
  source.insert(source.find("  FORM MENU\n"), ship);
  return source;
}

ves::tools::Bytes ship_booth_file() {
  const ves::tools::BoothAssetResolver base = fixture_assets();
  const ves::tools::BoothAssetResolver assets = [base](ves::tools::BOOTH_CHUNK_KIND kind, const std::string& name,
                                                       std::string* error) {
    // A turning picture is a shape set like any other.
    if (kind == ves::tools::BOOTH_CHUNK_KIND::TURNING) kind = ves::tools::BOOTH_CHUNK_KIND::SHAPES;
    // Only the kind is changed before the fixture's own resolver is asked; the name and the error
    // string pass through as they came.
    return base(kind, name, error);
  };
  std::string error;
  const auto file = ves::tools::write_booth_source(ship_source(), assets, &error);
  EXPECT_TRUE(file) << error;
  // EXPECT_TRUE records a failure but goes on, so an empty file is returned rather than reading a
  // result that is not there.
  return file ? *file : ves::tools::Bytes{};
}

// Entries keep the order given, so an item's index is also its row in the unscrolled list: {0, 17,
// 20} puts item 17 on row 1.
EQUIPMENT_LIST list_of(std::initializer_list<int32_t> items) {
  EQUIPMENT_LIST l;
  for (int32_t item : items) l.m_Entry[l.m_Count++] = item;
  return l;
}

class ShipScreens : public BoothInputTest {
 protected:
  void SetUp() override {
    BoothInputTest::SetUp();
    // Built by the first test that needs it and shared by the rest of the program's run; each test
    // only writes the bytes out again.
    static const ves::tools::Bytes file = ship_booth_file();
    m_Dir->write("booth.iff", file);
    // The screens work on global records, so the fixture copies them before changing anything and
    // TearDown puts them back. Without that, a purchase in one test would carry over into the
    // next.
    m_SavedPlayer = player_state;
    m_SavedMounts = ship_mounts;
    m_SavedShips = ships_on_sale;
    m_SavedStock = equipment_on_sale;
    player_state.m_ShipType = PELICAN;
    player_state.m_Credits = 100000;
    for (int32_t& level : player_state.m_Systems) level = SYSTEM_INTACT;
    // Zeroed mounts count as empty because their m_Count is 0. m_Kind cannot tell, since 0 is a
    // real item number.
    ship_mounts = SHIP_MOUNTS{};
    ships_on_sale = PSHI{};
    equipment_on_sale = PEQU{};
    open_booth();
    m_Booth->m_DirectEntry = 1;  // the panel without its choreography
  }
  void TearDown() override {
    player_state = m_SavedPlayer;
    ship_mounts = m_SavedMounts;
    ships_on_sale = m_SavedShips;
    equipment_on_sale = m_SavedStock;
    BoothInputTest::TearDown();
  }

  static void point(POINT p, bool down) {
    // Only the input state changes here; nothing reacts until the next frame call.
    mouse_warp(int16_t(p.x), int16_t(p.y));
    ves::os::input::set_mouse_button(0, down);
  }
  // A click: one frame with the button down, one with it up.
  template <typename SCREEN, typename FRAME>
  static void click(SCREEN* s, FRAME frame, POINT p) {
    point(p, true);
    frame(s);
    point(p, false);
    frame(s);
  }
  static void click(SHOP_SCREEN* s, POINT p) { click(s, shop_screen_frame, p); }
  static void click(DEALER_SCREEN* s, POINT p) { click(s, dealer_screen_frame, p); }

  void leave(SHOP_SCREEN* s) {
    click(s, LEAVE);
    EXPECT_EQ(m_Booth->m_Exit, 1);
    close_shop_screen(s);
  }

  PLAYER_STATE m_SavedPlayer;
  SHIP_MOUNTS m_SavedMounts;
  PSHI m_SavedShips;
  PEQU m_SavedStock;
};

TEST_F(ShipScreens, TheDescriptionSlidesInOverThirtyFramesAndBack) {
  SHOP_SCREEN s = open_shop_screen(m_Booth.get());
  ASSERT_EQ(s.m_Info, SHOP_INFO_OUT);
  // The order matters: the description starts at SHOP_INFO_OUT, so the first turn goes down by 10
  // a frame and the second starts from where that one ended and returns.
  for (const int32_t step : {-10, 10}) {
    const int32_t from = s.m_Info;
    click(&s, INFO);  // the press and one frame more
    // The click has already run two frames, so their positions are entered by calculation; those
    // read from the screen begin with the third.
    std::vector<int32_t> seen = {from + step, from + 2 * step};
    // (20, 20) is outside every EQUP hotspot, so the slide has to finish without the pointer
    // resting on the button.
    point({20, 20}, false);
    // The limit of 40 ends the loop should the step never return to 0; the size check below then
    // fails instead of the test hanging.
    while (s.m_InfoStep != 0 && seen.size() < 40) {
      shop_screen_frame(&s);
      if (s.m_InfoStep != 0) seen.push_back(s.m_Info);
    }
    // Thirty steps of 10 to the far end; the step ends one frame after.
    ASSERT_EQ(seen.size(), 30u) << step;
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], from + step * int32_t(k + 1)) << step << " " << k;
    EXPECT_EQ(s.m_Info, from + 30 * step);
  }
  leave(&s);
}

TEST_F(ShipScreens, ACategoryWhoseMountsCannotServeTheModeFlipsIt) {
  struct CASE {
    const char* what;
    SHIP_MOUNTS mounts;
    int32_t category;
    int32_t mode, mount, item;
  };
  // Each entry is category, slot, item, fitted with a count of 1. Slots not named stay at count 0
  // and are therefore free.
  auto fitted = [](std::initializer_list<std::tuple<int32_t, int32_t, int32_t>> entries) {
    SHIP_MOUNTS m{};
    for (const auto& [category, slot, item] : entries) m.m_Lists[category][slot] = {item, 1};
    return m;
  };
  const CASE cases[] = {
      {"buying, every launcher fitted: selling mount 0", fitted({{1, 0, 3}, {1, 1, 4}}), 1, SHOP_SELLING, 0, 3},
      {"buying, a gun mount free: buying the first gun on sale", fitted({{2, 0, 1}}), 2, SHOP_BUYING, 1, 5},
      {"selling, no launcher fitted: buying the first on sale", fitted({{0, 0, 0}, {0, 1, 1}}), 1, SHOP_BUYING, 0, 2},
      {"selling, a gun fitted: selling it", fitted({{0, 0, 0}, {0, 1, 1}, {2, 1, 6}}), 2, SHOP_SELLING, 1, 6},
  };
  for (const CASE& c : cases) {
    ship_mounts = c.mounts;
    // The numbers show where a selected item came from: 2 and 5 head the stock lists, while the
    // expected 3 and 6 sit in mounts. Item 6 is also on sale, but second, so it cannot be mistaken
    // for the first offer.
    equipment_on_sale.m_Lists[1] = list_of({2, 7});
    equipment_on_sale.m_Lists[2] = list_of({5, 6});
    SHOP_SCREEN s = open_shop_screen(m_Booth.get());
    click(&s, CATEGORY[c.category]);
    EXPECT_EQ(s.m_Category, c.category) << c.what;
    EXPECT_EQ(s.m_Mode, c.mode) << c.what;
    EXPECT_EQ(s.m_Mount, c.mount) << c.what;
    EXPECT_EQ(s.m_Item, c.item) << c.what;
    EXPECT_EQ(s.m_LoadedItem, c.item) << c.what;
    leave(&s);
  }
}

TEST_F(ShipScreens, CountermeasuresChosenFromTheListFitTheirWholeLoad) {
  // Item 0 takes row 0, so 17 and 20 are reached only by clicking their rows and not by being
  // first in the list.
  equipment_on_sale.m_Lists[0] = list_of({0, 17, 20});
  player_state.m_Credits = 1000;
  SHOP_SCREEN s = open_shop_screen(m_Booth.get());
  struct CASE {
    int32_t row, item, mount, units, credits;
  };
  // Credits run on from one purchase to the next: 1000 - 150 = 850, then 850 - 400 = 450. No mount
  // is ever clicked, so the change from mount 0 to mount 1 is the shop moving on to the next free
  // one.
  const CASE cases[] = {{1, 17, 0, 10, 850}, {2, 20, 1, 15, 450}};
  for (const CASE& c : cases) {
    click(&s, shop_row(c.row));
    EXPECT_EQ(s.m_Item, c.item);
    EXPECT_EQ(s.m_Mount, c.mount);
    click(&s, TRADE);
    EXPECT_EQ(ship_mounts.m_Lists[0][c.mount].m_Kind, c.item);
    EXPECT_EQ(ship_mounts.m_Lists[0][c.mount].m_Count, c.units);
    EXPECT_EQ(player_state.m_Credits, c.credits);
  }
  // The last empty mount filled: selling what mount 0 holds.
  EXPECT_EQ(s.m_Mode, SHOP_SELLING);
  EXPECT_EQ(s.m_Mount, 0);
  EXPECT_EQ(s.m_Item, 17);
  leave(&s);
}

TEST_F(ShipScreens, AnEmptyShopListOffersNothing) {
  SHOP_SCREEN s = open_shop_screen(m_Booth.get());
  click(&s, CATEGORY[1]);
  ASSERT_EQ(s.m_Mode, SHOP_BUYING);
  // TRADE comes both first and last: the second try would buy something if the row or the scroll
  // arrows had managed to select an item.
  for (const POINT p : {TRADE, shop_row(0), DOWN, UP, TRADE}) {
    click(&s, p);
    EXPECT_EQ(s.m_Item, -1);
    EXPECT_EQ(s.m_pPicture, nullptr);
    EXPECT_EQ(s.m_Scroll, 0);
  }
  EXPECT_EQ(player_state.m_Credits, 100000);
  EXPECT_EQ(ship_mounts.m_Lists[1][0].m_Count, 0);
  leave(&s);
}

TEST_F(ShipScreens, AnEmptyDealerListOffersNothing) {
  DEALER_SCREEN s = open_dealer_screen(m_Booth.get());
  EXPECT_EQ(s.m_Offered, -1);
  for (const POINT p : {TRADE, NEXT, PREVIOUS, dealer_row(0), TRADE}) {
    click(&s, p);
    EXPECT_EQ(s.m_Offered, -1);
    EXPECT_EQ(s.m_pPicture, nullptr);
    // Shape 37 is none of the 44, 46 and 48 that buttons() gives each button.
    EXPECT_EQ(m_Booth->m_Buttons[1].m_Shown, 37) << "the buy button out of reach";
  }
  EXPECT_EQ(player_state.m_ShipType, PELICAN);
  EXPECT_EQ(player_state.m_Credits, 100000);
  click(&s, LEAVE);
  EXPECT_EQ(m_Booth->m_Exit, 1);
  close_dealer_screen(&s);
}

// Leaving with a plan asks for the payment: the answer is given where the
// pointer presses, inside the dialog's bounds (exclusive).
TEST_F(ShipScreens, ThePaymentDialogPaysOnYesAndLeavesTheShipOnNo) {
  // Raising system 0 from 200 to 255 takes 55 levels at 17 credits, 935 in all, so a paid case
  // ends with 4,065.
  player_state.m_ShipType = 0;  // system 0: 17 credits a level
  player_state.m_Credits = 5000;
  player_state.m_Systems[0] = 200;
  struct CASE {
    const char* what;
    POINT at;
    bool paid;
    int32_t credits, level;
  };
  // The edge cases pin the answer areas to the pixel: yes starts at column 318 and row 88 and ends
  // with row 126, no takes over at row 127, and (396, 166) is still inside it.
  const CASE cases[] = {
      {"no", {357, 150}, false, 5000, 200},
      {"yes", {357, 105}, true, 5000 - 55 * 17, 255},
      {"yes, its last row", {357, 126}, true, 5000 - 55 * 17, 255},
      {"no, its first row", {357, 127}, false, 5000, 200},
      {"yes, its first column", {318, 88}, true, 5000 - 55 * 17, 255},
      {"no, its last corner", {396, 166}, false, 5000, 200},
  };
  for (const CASE& c : cases) {
    REPAIR_SCREEN s = open_repair_screen(m_Booth.get());
    // Plan and cost are set by hand instead of dragging a bar, so they must agree: 255 is 55
    // levels above the saved 200.
    s.m_Plans[0] = 255;
    s.m_Costs[0] = 55 * 17;
    // The button goes down before the call because the test gets no turn again until the dialog
    // has returned its answer.
    point(c.at, true);
    EXPECT_EQ(repair_payment_dialog(&s), c.paid) << c.what;
    EXPECT_EQ(player_state.m_Credits, c.credits) << c.what;
    EXPECT_EQ(player_state.m_Systems[0], c.level) << c.what;
    // Released before the next case opens its screen, which would otherwise start with the button
    // held.
    point(c.at, false);
    close_repair_screen(&s);
    // The yes cases spend credits and raise the level, so both go back to the values every case
    // starts from.
    player_state.m_Credits = 5000;
    player_state.m_Systems[0] = 200;
  }
}

}  // namespace
