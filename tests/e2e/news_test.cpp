// The news booth and the test booth as a player meets them in a new game:
// the hall's door, News with the item the pass start chose behind its
// shutter, revealed; Service on the ships page steps the news item and its
// planet, and News then shows that item with the other planet's name.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }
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

}  // namespace
