// The ship screens as a player meets them: in a new game, in the hall's
// terminal, the player opens the Shipyard (the list, the turning picture,
// next and previous, the Pelican bought with the start credits), the Outfitter (the information
// sliding in, a missile and a gun bought, the gun sold, a category switch)
// and the Repairs with nothing to pay. The demo's game under way, whose
// ship is damaged, is repaired at the landing field's gantry: a handle
// dragged, the screen left, the payment asked for and made; its parts store
// then shows the credits left.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }
// The pointer to (x, y) from wherever it is: first into the corner, some
// frames before (two moves read in one frame would add up). A click holds
// the button over a few frames.
std::string go(int ms, int x, int y) {
  return at(ms - 100, "mouse move -2000 -2000") + at(ms, "mouse move " + std::to_string(x) + " " + std::to_string(y));
}
std::string click(int ms, int x, int y) { return go(ms, x, y) + at(ms + 100, "mouse down 0") + at(ms + 200, "mouse up 0"); }

void expect_goldens(const Result& r, std::initializer_list<const char*> shots) {
  for (const char* shot : shots) {
    ASSERT_TRUE(r.has_shot(shot)) << shot;
    EXPECT_EQ(check_golden_picture(std::string("ships_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
  }
}

TEST(ShipScreens, ShipyardOutfitterAndRepairsFromTheHallsTerminal) {
  // Every slot empty: a new game starts in the plaza, where Halden's start
  // stock is on sale; the hall's door.
  Install install;
  std::string s = click(1000, 470, 320);

  s += click(9500, 64, 240);   // "Ships"
  s += click(10700, 300, 150);  // "Shipyard"
  s += go(12300, 500, 460) + at(12500, "shot dealer") + at(12700, "shot dealer_turned") + at(12900, "shot dealer_later");
  s += click(13000, 112, 200) + at(13500, "shot dealer_next");       // next: the second ship
  s += click(13600, 64, 200) + at(14100, "shot dealer_previous");    // previous: the first again
  s += click(14200, 200, 390) + at(14600, "shot dealer_pelican");    // the list's fourth row
  s += click(14700, 230, 200) + go(15000, 500, 460) + at(15100, "shot dealer_bought");
  s += click(15300, 90, 460);    // leave
  s += click(16900, 380, 330);   // "Outfitter"
  s += go(18500, 500, 460) + at(18700, "shot shop");
  s += click(18800, 614, 250) + at(19200, "shot shop_info");        // the description sliding in
  s += click(19800, 430, 68) + at(20200, "shot shop_missiles");     // category 1
  s += click(20300, 230, 208) + at(21000, "shot shop_missile_bought");
  s += click(21100, 525, 68) + click(21400, 230, 208) + at(22000, "shot shop_gun_bought");
  s += click(22100, 185, 287) + click(22500, 230, 208) + at(23000, "shot shop_gun_sold");  // its mount, then sold
  s += click(23100, 90, 460);    // leave
  s += click(25400, 460, 150);   // "Repairs"
  s += go(27200, 500, 460) + at(27400, "shot repairs");
  s += click(27500, 90, 460) + click(29300, 108, 240) + click(30600, 320, 400) + at(35000, "close");
  const Result r = run_program(Launch{install.dir(), s, {{"VESSARION_SEED", "1"}}, {}, 90});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("placeholder: ship_dealer_screen"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  expect_goldens(r, {"dealer", "dealer_turned", "dealer_later", "dealer_next", "dealer_previous", "dealer_pelican",
                     "dealer_bought", "shop", "shop_info", "shop_missiles", "shop_missile_bought", "shop_gun_bought",
                     "shop_gun_sold", "repairs"});
}

// From the bar (the pointer put at (320, 240)) out to the plaza, up the
// port's sign to the landing field, and into the gantry: system 0 (level
// 180, unit 17) dragged by its handle from 430 to 480, a plan of 230 for
// 850 credits; leaving asks for them, and yes pays. The parts store then
// shows 24,150 credits.
TEST(ShipScreens, TheGameUnderWayIsRepairedAtTheLandingFieldsGantry) {
  Install install(true, false, true);
  std::string s;
  s += go(2100, 273, 213) + at(2200, "mouse down 0") + at(2250, "mouse up 0") + at(2400, "mouse down 0") +
       at(2450, "mouse up 0");
  s += click(4300, 590, 250);  // the bar's way out
  s += click(6800, 380, 172);  // the port's sign: the landing field
  s += go(9300, 40, 300) + at(9600, "shot field");
  s += at(9700, "mouse down 0") + at(9800, "mouse up 0");  // the gantry
  s += go(15000, 500, 460) + at(15200, "shot gantry");
  s += go(15400, 430, 262) + at(15500, "mouse down 0") + at(15600, "mouse move 25 0") + at(15700, "mouse move 25 0") +
       at(15800, "shot dragging") + at(15900, "mouse up 0") + at(16100, "shot dragged");
  s += click(16300, 90, 460) + at(16900, "shot asked");  // leave: the payment dialog
  s += click(17000, 357, 105);                           // yes
  s += go(23000, 160, 445) + at(23200, "shot field_again");
  s += at(23300, "mouse down 0") + at(23400, "mouse up 0");  // the parts store
  s += go(28500, 500, 460) + at(28700, "shot store");
  s += click(28800, 90, 460) + at(34000, "shot field_last") + at(34100, "close");
  const Result r = run_program(Launch{install.dir(), s, {{"VESSARION_SEED", "1"}}, {}, 90});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  expect_goldens(r, {"field", "gantry", "dragging", "dragged", "asked", "field_again", "store", "field_last"});
}

}  // namespace
