// Keys and the mouse reach the game thread through keymux, headless from the
// input script: the placeholder game thread reports key presses and clicks
// on standard output and draws a marker where the mouse is once it moved.
#include <gtest/gtest.h>

#include "run_support.h"

namespace {

using namespace e2e;

// The RGB of a shot's pixel.
struct PICTURE {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  explicit PICTURE(const fs::path& file) { EXPECT_TRUE(read_png(file, rgb, width, height)) << file; }
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

constexpr uint32_t WHITE = 0xFFFFFF;  // grey 63 as the display shows it

TEST(Input, KeysAndTheMouseReachTheGameThread) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                "100 shot still       # nothing moved yet: the test picture as it is\n"
                                "150 mouse move 40 -30\n"
                                "200 shot moved\n"
                                "250 key 30 down\n"
                                "300 key 30 up\n"
                                "350 key 0x2A down    # left Shift, then B with it\n"
                                "360 key 48 down\n"
                                "400 key 48 up\n"
                                "410 key 0x2A up\n"
                                "420 key 0x9D down    # right Ctrl has a code of its own\n"
                                "430 key 0x9D up\n"
                                "450 mouse down 0\n"
                                "500 mouse up 0\n"
                                "550 mouse move 1000 1000\n"
                                "600 shot corner\n"
                                "650 mouse down 1\n"
                                "700 mouse up 1\n"
                                "800 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "key 30 A\nkey 42\nkey 48 B\nkey 157\nclick left 360,210\nclick right 639,479\n");
  ASSERT_TRUE(r.has_shot("still") && r.has_shot("moved") && r.has_shot("corner"));
  EXPECT_EQ(check_golden_picture("test_picture.png", r.shots / "still.png"), "");

  PICTURE still(r.shots / "still.png"), moved(r.shots / "moved.png"), corner(r.shots / "corner.png");
  ASSERT_EQ(moved.width, 640);
  // The marker: a cross of five pixels each way around the pointer.
  for (int d = -2; d <= 2; ++d) {
    EXPECT_EQ(moved.at(360 + d, 210), WHITE) << d;
    EXPECT_EQ(moved.at(360, 210 + d), WHITE) << d;
  }
  EXPECT_EQ(moved.at(362, 212), still.at(362, 212));
  EXPECT_EQ(moved.at(320, 240), still.at(320, 240));
  // Clamped to the screen, and the old place shows the picture again.
  EXPECT_EQ(corner.at(639, 479), WHITE);
  EXPECT_EQ(corner.at(637, 479), WHITE);
  EXPECT_EQ(corner.at(639, 477), WHITE);
  for (int d = -2; d <= 2; ++d) EXPECT_EQ(corner.at(360 + d, 210), still.at(360 + d, 210)) << d;
}

// The mouse is lost with the focus: motion while the game is away is dropped,
// and the mouse works again when it comes back.
TEST(Input, TheMouseComesBackWithTheFocus) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                "100 mouse move 10 10\n"
                                "200 focus lost\n"
                                "250 mouse move 50 50\n"
                                "300 focus gained\n"
                                "400 mouse move 5 5\n"
                                "500 shot back\n"
                                "600 mouse down 0\n"
                                "650 mouse up 0\n"
                                "700 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "click left 335,255\n");
  ASSERT_TRUE(r.has_shot("back"));
  PICTURE back(r.shots / "back.png");
  EXPECT_EQ(back.at(335, 255), WHITE);
}

}  // namespace
