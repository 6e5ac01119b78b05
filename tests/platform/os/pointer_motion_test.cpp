// Motion from pointers that report positions, and from those that report
// motion.
#include "platform/os/pointer_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pointer that reports only positions (xdotool under Xvfb, VNC) did not
// move the game's pointer at all: relative motion was all it read.
TEST(PointerMotion, PositionsGiveMotionUnlessTheDeviceReportedItsOwn) {
  struct Step {
    bool relative;  // relative motion came before this position
    int32_t x, y;
    int32_t dx, dy;  // motion derived
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"positions only", {{false, 100, 100, 0, 0}, {false, 110, 95, 10, -5}, {false, 110, 95, 0, 0},
                          {false, 0, 479, -110, 384}}},
      {"a relative mouse", {{true, 100, 100, 0, 0}, {true, 104, 100, 0, 0}, {true, 90, 80, 0, 0}}},
      {"positions after relative motion count from its last one",
       {{true, 100, 100, 0, 0}, {false, 120, 100, 20, 0}, {true, 130, 100, 0, 0}, {false, 130, 110, 0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ves::os::POINTER_MOTION m;
    for (const Step& s : c.steps) {
      if (s.relative) m.relative_seen();
      const auto d = m.moved_to(s.x, s.y);
      EXPECT_EQ(d.dx, s.dx) << s.x << "," << s.y;
      EXPECT_EQ(d.dy, s.dy) << s.x << "," << s.y;
    }
  }
}

TEST(PointerMotion, AForgottenPositionGivesNoJump) {
  ves::os::POINTER_MOTION m;
  m.moved_to(100, 100);
  m.forget();
  const auto first = m.moved_to(400, 300);
  EXPECT_EQ(first.dx, 0);
  EXPECT_EQ(first.dy, 0);
  const auto next = m.moved_to(401, 302);
  EXPECT_EQ(next.dx, 1);
  EXPECT_EQ(next.dy, 2);
}

}  // namespace
