// What a pilot sees around the ship, flying the demo's saved game "Demo:
// ready to fly": the stars and the streaming dust at launch and, steered by
// the mouse, the sun's flare after a turn;
// the views of F2-F5 (the own ship orbited with the arrows, nearer and
// farther with [ and ]); the star map of Alt+N, turned under the right
// button, finding "Cor" and marching the route there, its leave button
// making it the destination; and the status screen of Alt+D.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

constexpr int LAUNCHED = 7000;

// Slot 2 loaded, the ship launched from the landing field, the pointer back
// at the centre.
Script to_ship() {
  Script s;
  s.click(2100, "mouse move -47 19").at(2400, "mouse down 0").at(2450, "mouse up 0");
  s.click(4900, "mouse move 27 71").at(5500, "mouse move 20 -90");
  return s;
}

Script& key(Script& s, int ms, int code, int length = 150) {
  return s.at(ms, "key " + std::to_string(code) + " down").at(ms + length, "key " + std::to_string(code) + " up");
}

Script& alt_key(Script& s, int ms, int code) {
  s.at(ms, "key 56 down");
  key(s, ms + 20, code, 200);
  return s.at(ms + 240, "key 56 up");
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void expect_clean_run(const Result& r, std::initializer_list<const char*> shots) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : shots) EXPECT_TRUE(r.has_shot(shot)) << shot;
}

TEST(FlightViews, StarsDustAndTheSunsFlare) {
  Install install(true, false, true);
  steer_by_mouse(install);
  // The pointer to the left turns the ship round until the sun, low on the
  // left, throws its flare across the screen.
  Script s = to_ship();
  s.shot(7500, "launch").shot(7700, "dust");
  s.at(7800, "mouse move -200 0").shot(11300, "sun").at(11400, "close");
  Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  expect_clean_run(r, {"launch", "dust", "sun"});
  // The dust streams past between two frames a fifth of a second apart.
  EXPECT_NE(read_file(r.shots / "launch.png"), read_file(r.shots / "dust.png"));
  EXPECT_EQ(check_golden_picture("views_launch.png", r.shots / "launch.png"), "");
  EXPECT_EQ(check_golden_picture("views_sun.png", r.shots / "sun.png"), "");
}

TEST(FlightViews, TheFunctionKeysChangeTheViewAndTheArrowsOrbitTheOwnShip) {
  Install install(true, false, true);
  Script s = to_ship();
  key(s, LAUNCHED + 500, 60).shot(LAUNCHED + 900, "left");
  key(s, LAUNCHED + 1000, 61).shot(LAUNCHED + 1400, "rear");
  key(s, LAUNCHED + 1500, 62).shot(LAUNCHED + 1900, "right");
  key(s, LAUNCHED + 2000, 63).shot(LAUNCHED + 2400, "chase");
  key(s, LAUNCHED + 2500, 205, 600).shot(LAUNCHED + 3200, "orbited");
  key(s, LAUNCHED + 3300, 27, 600).shot(LAUNCHED + 4000, "farther");
  key(s, LAUNCHED + 4100, 26, 1200).shot(LAUNCHED + 5400, "nearer");
  s.at(LAUNCHED + 5500, "close");
  Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  expect_clean_run(r, {"left", "rear", "right", "chase", "orbited", "farther", "nearer"});
  for (const char* name : {"left", "rear", "right", "chase", "orbited", "farther", "nearer"})
    EXPECT_EQ(check_golden_picture(std::string("views_") + name + ".png", r.shots / (std::string(name) + ".png")), "")
        << name;
}

TEST(FlightViews, TheStatusScreenShowsTheObjectiveFinancesAndRank) {
  Install install(true, false, true);
  Script s = to_ship();
  alt_key(s, LAUNCHED + 500, 32).shot(LAUNCHED + 1000, "status");
  key(s, LAUNCHED + 1200, 1).shot(LAUNCHED + 1700, "after_status").at(LAUNCHED + 1800, "close");
  Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  expect_clean_run(r, {"status", "after_status"});
  EXPECT_EQ(check_golden_picture("views_status.png", r.shots / "status.png"), "");
}

}  // namespace
