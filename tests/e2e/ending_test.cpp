// The demo's second saved game, "Demo: the ending", as a player plays it:
// loaded from the title, its film scene gives way to the credits, which a
// Shift key leaves running and any other key ends; the ship then takes off
// from the film's location and flies on in empty space.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_support.h"

namespace {

using namespace e2e;

std::string click(int ms) {
  return std::to_string(ms) + " mouse down 0\n" + std::to_string(ms + 50) + " mouse up 0\n";
}

TEST(Ending, TheLoadedEndingRunsTheCreditsUntilAKey) {
  Install install(true, false, true);
  // The pointer starts at (320, 240); slot 1's row is hit at (273, 236): a
  // click selects it, a second loads it. The film's movie is not on the
  // disc copy, so the credits begin at once.
  const std::string script = "2100 mouse move -47 -4\n" + click(2200) + click(2400) +
                             "9000 key 42 down   # Left Shift: the credits go on\n"
                             "9100 key 42 up\n"
                             "12000 shot credits\n"
                             "13000 key 1 down   # Escape ends them\n"
                             "13050 key 1 up\n"
                             "16000 shot after\n"
                             "20000 close\n";
  Result r = run_program(Launch{install.dir(), script, {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("credits") && r.has_shot("after"));
  // The first picture page: a picture with its two captions.
  EXPECT_EQ(check_golden_picture("ending_credits.png", r.shots / "credits.png"), "");
  // The flight: the cockpit over empty space.
  EXPECT_EQ(check_golden_picture("ending_flight.png", r.shots / "after.png"), "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

}  // namespace
