// The target overlay and the comms in the demo's saved game "Demo: ready to
// fly": the arrow to Halden's nav point behind the ship at launch, W on the
// raider ahead (within gun range from the start) with its brackets and the
// lead reticle, the missile lock closing in while it stays in the window,
// A and Z stepping through the ships, W again and C listing who can be
// called with the raider's line, C again closing it, and C, 1, 1 cleared to
// land.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

// A key held a while: frames that start the shots' sounds are long on the
// virtual clock.
std::string hold(int ms, int key, int length = 200) {
  return at(ms, "key " + std::to_string(key) + " down") + at(ms + length, "key " + std::to_string(key) + " up");
}

constexpr int KEY_W = 17, KEY_A = 30, KEY_Z = 44, KEY_C = 46, KEY_1 = 2;

// Slot 2 loaded, the ship launched from the landing field, the pointer back
// at the centre.
const std::string TO_SHIP = "2100 mouse move -47 19\n" + click(2200) + click(2400) + "4000 mouse move 27 71\n" +
                            click(5000) + "5500 mouse move 20 -90\n";

TEST(Targeting, TheRaiderAheadIsBracketedLockedAndTheCommsCallIt) {
  Install install(true, false, true);
  const char* const shots[] = {"launch", "raider", "lock_half", "lock_whole",  "step_a",
                               "step_a2", "step_z", "comms",     "comms_closed"};
  const std::string script = TO_SHIP + at(6600, "shot launch") + hold(6700, KEY_W) + at(7000, "shot raider") +
                             at(8000, "shot lock_half") + at(9200, "shot lock_whole") + hold(9400, KEY_A) +
                             at(9700, "shot step_a") + hold(9900, KEY_A) + at(10200, "shot step_a2") +
                             hold(10400, KEY_Z) + at(10700, "shot step_z") + hold(10900, KEY_W) + hold(11200, KEY_C) +
                             at(11800, "shot comms") + hold(12000, KEY_C) + at(12800, "shot comms_closed") +
                             hold(13200, KEY_C) + hold(13800, KEY_1) + hold(14400, KEY_1) + at(18000, "close");
  const Result r = run_program(Launch{install.dir(), script, {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* s : shots) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(r.has_shot(s));
    EXPECT_EQ(check_golden_picture(std::string("targeting_") + s + ".png", r.shots / (std::string(s) + ".png")), "");
  }
  // The planet's line answered: the landing clearance is spoken.
  EXPECT_NE(r.out.find("placeholder: play_speech SPEECH 34"), std::string::npos) << r.out;
}

}  // namespace
