// The cockpit as a pilot sees it, flying from the demo's saved game
// "Demo: ready to fly": the launch view with its gauges, lamps and the
// ships' blips; the gun, missile and countermeasure panels sliding in and
// open; the damage list and the own ship; the radar's range and sphere;
// the throttle's gauge; the afterburner; the nearest ship's target slides;
// a view's name without the cockpit; and the leave prompt, then N.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

// A key held for the given time: long enough for a frame made long on the
// virtual clock by the ships' shots (each sound reads every voice's status).
std::string hold(int ms, int key, int held = 200) {
  return at(ms, "key " + std::to_string(key) + " down") + at(ms + held, "key " + std::to_string(key) + " up");
}

std::string with_alt(int ms, int key) {
  return at(ms, "key 56 down") + hold(ms + 20, key) + at(ms + 240, "key 56 up");
}

std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

// Slot 2 loaded from the title, the pointer onto the ship, a click to
// launch, and the pointer back at the centre.
const std::string TO_SHIP = "2100 mouse move -47 19\n" + click(2200) + click(2400) + "4000 mouse move 27 71\n" +
                            click(5000) + "5500 mouse move 20 -90\n";

constexpr int KEY_G = 34, KEY_M = 50, KEY_B = 48, KEY_D = 32, KEY_E = 18, KEY_R = 19, KEY_MINUS = 12, KEY_TAB = 15,
              KEY_S = 31, KEY_F1 = 59, KEY_F3 = 61, KEY_X = 45, KEY_N = 49;

TEST(Cockpit, ThePanelsGaugesAndRadarFollowTheKeys) {
  Install install(true, false, true);
  const std::string script =
      TO_SHIP + at(7000, "shot launch") +
      // Each panel a few frames into its slide, then open.
      hold(7500, KEY_G, 150) + at(7660, "shot guns_sliding") + at(8200, "shot guns") +
      hold(8500, KEY_M, 150) + at(8660, "shot missiles_sliding") + at(9200, "shot missiles") +
      hold(9500, KEY_B, 150) + at(9660, "shot countermeasures_sliding") + at(10200, "shot countermeasures") +
      hold(10500, KEY_D) + at(11200, "shot damage") +
      hold(11500, KEY_E) + hold(11700, KEY_E) + with_alt(11900, KEY_R) + at(12200, "shot radar") +
      hold(12400, KEY_MINUS, 400) + at(12900, "shot throttle") +
      at(13000, "key " + std::to_string(KEY_TAB) + " down") + at(13400, "shot afterburner") +
      at(13500, "key " + std::to_string(KEY_TAB) + " up") +
      hold(13700, KEY_S) + at(14400, "shot target") +
      hold(14600, KEY_F3) + at(14800, "shot view") + hold(14900, KEY_F1) +
      with_alt(15200, KEY_X) + at(15500, "shot prompt") + hold(15700, KEY_N) + at(16000, "shot resumed") +
      at(16300, "close");
  Result r = run_program(Launch{install.dir(), script, {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : {"launch", "guns_sliding", "guns", "missiles_sliding", "missiles", "countermeasures_sliding",
                           "countermeasures", "damage", "radar", "throttle", "afterburner", "target", "view", "prompt",
                           "resumed"}) {
    ASSERT_TRUE(r.has_shot(shot)) << shot;
    EXPECT_EQ(check_golden_picture(std::string("cockpit_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
  }
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

}  // namespace
