// The news booth and the test booth as a player meets them in a new game:
// the hall's door, News with the item the pass start chose behind its
// shutter, revealed; Service on the ships page steps the news item and its
// planet, and News then shows that item with the other planet's name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }
// The exchange's list of goods with their prices and stock (the pointer
// stays above it).
constexpr BOX PRICE_LIST = {45, 335, 554, 104};

bool same_box(const fs::path& a, const fs::path& b, const BOX& box) {
  std::vector<uint8_t> pa, pb;
  int wa = 0, ha = 0, wb = 0, hb = 0;
  if (!read_png(a, pa, wa, ha) || !read_png(b, pb, wb, hb) || wa != wb || ha != hb) return false;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x)
      for (int c = 0; c < 3; ++c)
        if (pa[size_t(3 * (y * wa + x) + c)] != pb[size_t(3 * (y * wa + x) + c)]) return false;
  return true;
}

// A move, then a click 100 ms later.
std::string click(int ms, const std::string& move) {
  return at(ms, move) + at(ms + 100, "mouse down 0") + at(ms + 150, "mouse up 0");
}

TEST(News, TheBoothShowsTheItemAndServiceStepsItAndItsPlanet) {
  Install install;
  // The booth warps the pointer to (320, 300); the news entry is at (440, 120).
  std::string s = click(1000, "mouse move 150 80") + click(4550, "mouse move 120 -180");
  s += at(6000, "shot shutter") + at(7200, "shot revealing") + at(8400, "shot news");
  // Leave (90, 69); Ships (64, 240); Service (540, 330).
  s += click(8500, "mouse move -350 -51") + click(12000, "mouse move -26 171") + click(13100, "mouse move 476 90");
  // The news item up twice (254, 248), its planet up once (254, 268).
  s += click(14400, "mouse move -286 -82") + click(14700, "mouse move 0 0") + click(15000, "mouse move 0 20");
  s += at(15400, "shot service");
  // Leave (90, 460), then News again.
  s += click(15500, "mouse move -164 192") + click(16700, "mouse move 350 -340") + at(20600, "shot news_stepped");
  s += at(20700, "close");
  const Result r = run_program(Launch{install.dir(), s, {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  for (const char* shot : {"shutter", "revealing", "news", "service", "news_stepped"})
    EXPECT_EQ(check_golden_picture(std::string("news_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
}

// From "Demo: ready to fly" on Halden's landing field: the plaza, the hall's
// booth (News, then the exchange's food), the launch pad, C, 1, 1 to land
// again at Halden, back to the plaza; three times. The news moves on as an item's
// arrivals end (the save's item has one left: the first landing brings the
// next; which items follow depends on the draws of the flights, their
// fights among them); the prices stay, as Halden is where each flight
// started.
TEST(News, LandingsMoveTheNewsOnWhileTheDeparturePlacesPricesStay) {
  Install install(true, false, true);
  // Slot 2's row (273, 259), loaded by a second click; the pointer then
  // stands at (321, 244) and the landing field's way to the plaza is at
  // (65, 405).
  std::string s = at(2100, "mouse move -47 19") + at(2200, "mouse down 0") + at(2250, "mouse up 0") +
                  at(2400, "mouse down 0") + at(2450, "mouse up 0") + click(4000, "mouse move -256 161");
  constexpr int FIRST = 6500, CYCLE = 34000, VISITS = 4;
  for (int k = 0; k < VISITS; ++k) {
    // The plaza with the pointer at (320, 200): the hall's door (470, 320);
    // News (440, 120); its Leave (90, 69); Exchange (200, 120); its Leave
    // (90, 460); the menu's Leave (320, 400).
    const int t = FIRST + k * CYCLE;
    const std::string n = std::to_string(k);
    s += click(t, "mouse move 150 120") + click(t + 3550, "mouse move 120 -180") + at(t + 7400, "shot news_" + n);
    s += click(t + 7500, "mouse move -350 -51") + click(t + 11000, "mouse move 110 51") +
         at(t + 12800, "shot prices_" + n);
    if (k == VISITS - 1) break;
    s += click(t + 12900, "mouse move -110 340") + click(t + 13900, "mouse move 230 -60");
    // The right button puts the pointer on the launch pad; C, 1, 1 asks
    // traffic control for a landing; the landing field, then the plaza
    // again.
    s += at(t + 18600, "mouse down 1") + at(t + 18650, "mouse up 1") + click(t + 19000, "mouse move 0 0");
    // Each key held a while: the raider's shots, each reading every voice's
    // status, make frames long on the virtual clock.
    for (const auto& [key, down] : {std::pair{46, 25000}, std::pair{2, 25500}, std::pair{2, 26000}})
      s += at(t + down, "key " + std::to_string(key) + " down") + at(t + down + 250, "key " + std::to_string(key) + " up");
    s += click(t + 31000, "mouse move -255 205");
  }
  s += at(FIRST + (VISITS - 1) * CYCLE + 12900, "close");
  const Result r = run_program(Launch{install.dir(), s, {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  // Three landings, each cleared by traffic control's speech.
  size_t landings = 0;
  for (size_t p = 0; (p = r.out.find("placeholder: play_speech SPEECH 34", p)) != std::string::npos; ++p) ++landings;
  EXPECT_EQ(landings, 3u) << r.out;
  for (int k = 0; k < VISITS; ++k) {
    const std::string news = "news_" + std::to_string(k), prices = "prices_" + std::to_string(k);
    ASSERT_TRUE(r.has_shot(news) && r.has_shot(prices)) << k;
    EXPECT_EQ(check_golden_picture("news_landed_" + std::to_string(k) + ".png", r.shots / (news + ".png")), "") << k;
    EXPECT_TRUE(same_box(r.shots / (prices + ".png"), r.shots / "prices_0.png", PRICE_LIST)) << k;
  }
  EXPECT_EQ(check_golden_picture("news_landed_prices.png", r.shots / "prices_0.png"), "");
}

}  // namespace

