// Where the picture goes on screens and desktops of many sizes.
#include "platform/display/picture_fit.h"

#include <gtest/gtest.h>

namespace {

using ves::dd::fit_picture;
using ves::dd::PICTURE_FIT;
using ves::dd::SCALE_MODE;

constexpr SCALE_MODE EXACT = SCALE_MODE::EXACT, SHARP = SCALE_MODE::SHARP;

// A 1366x768 screen and a 1100x900 window showed the picture at scale 1 in a
// sea of black, and the window opened at 1280x960 whatever the desktop.
TEST(PictureFit, WholeScaleWhileItFillsThreeQuartersElseSharpToTheLargest4To3) {
  struct Case {
    int32_t width, height;
    bool windowed;
    PICTURE_FIT fit;
  };
  const Case cases[] = {
      // Full screen (or a window's inside): centred, black around it.
      {640, 480, false, {640, 480, EXACT, 1, 0, 0, 640, 480}},
      {1280, 960, false, {1280, 960, EXACT, 2, 0, 0, 1280, 960}},
      {1280, 1024, false, {1280, 1024, EXACT, 2, 0, 32, 1280, 960}},
      {1920, 1080, false, {1920, 1080, EXACT, 2, 320, 60, 1280, 960}},
      {2560, 1440, false, {2560, 1440, EXACT, 3, 320, 0, 1920, 1440}},
      {3840, 2160, false, {3840, 2160, EXACT, 4, 640, 120, 2560, 1920}},
      {1366, 768, false, {1366, 768, SHARP, 2, 171, 0, 1024, 768}},
      {1024, 768, false, {1024, 768, SHARP, 2, 0, 0, 1024, 768}},
      {1100, 900, false, {1100, 900, SHARP, 2, 0, 37, 1100, 825}},
      {1600, 900, false, {1600, 900, SHARP, 2, 200, 0, 1200, 900}},
      {1920, 1200, false, {1920, 1200, SHARP, 3, 160, 0, 1600, 1200}},
      {800, 600, false, {800, 600, SHARP, 2, 0, 0, 800, 600}},
      // Around the quarter: 1228800 of 1633932 pixels used, then of 1642800.
      {1476, 1107, false, {1476, 1107, EXACT, 2, 98, 73, 1280, 960}},
      {1480, 1110, false, {1480, 1110, SHARP, 3, 0, 0, 1480, 1110}},
      // Smaller than the picture: shrunk, 4:3 kept.
      {320, 240, false, {320, 240, SHARP, 1, 0, 0, 320, 240}},
      {640, 300, false, {640, 300, SHARP, 1, 120, 0, 400, 300}},
      {600, 480, false, {600, 480, SHARP, 1, 0, 15, 600, 450}},
      {0, 0, false, {0, 0, EXACT, 0, 0, 0, 0, 0}},
      {-5, 480, false, {0, 0, EXACT, 0, 0, 0, 0, 0}},
      // Windowed, from the desktop's usable area: the window is the picture.
      {1366, 740, true, {986, 740, SHARP, 2, 0, 0, 986, 740}},
      {1366, 768, true, {1024, 768, SHARP, 2, 0, 0, 1024, 768}},
      {1100, 900, true, {1100, 825, SHARP, 2, 0, 0, 1100, 825}},
      {1920, 1050, true, {1280, 960, EXACT, 2, 0, 0, 1280, 960}},
      {1280, 960, true, {1280, 960, EXACT, 2, 0, 0, 1280, 960}},
      {2560, 1410, true, {1880, 1410, SHARP, 3, 0, 0, 1880, 1410}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.windowed ? " windowed" : ""));
    const PICTURE_FIT f = fit_picture(c.width, c.height, c.windowed);
    EXPECT_EQ(f.window_w, c.fit.window_w);
    EXPECT_EQ(f.window_h, c.fit.window_h);
    EXPECT_EQ(f.mode, c.fit.mode);
    EXPECT_EQ(f.scale, c.fit.scale);
    EXPECT_EQ(f.x, c.fit.x);
    EXPECT_EQ(f.y, c.fit.y);
    EXPECT_EQ(f.w, c.fit.w);
    EXPECT_EQ(f.h, c.fit.h);
  }
}

// The sharp step never scales the picture up past where it is shown, and the
// exact one never leaves the area.
TEST(PictureFit, SharpScalesDownFromTheNextWholeScaleAndEveryFitLiesInside) {
  for (int32_t w = 1; w <= 4000; w += 37)
    for (int32_t h = 1; h <= 2400; h += 29) {
      const PICTURE_FIT f = fit_picture(w, h, false);
      ASSERT_GE(f.x, 0);
      ASSERT_GE(f.y, 0);
      ASSERT_LE(f.x + f.w, w);
      ASSERT_LE(f.y + f.h, h);
      if (f.mode == SCALE_MODE::SHARP) {
        ASSERT_LT(f.w, 640 * f.scale) << w << "x" << h;
        ASSERT_LT(f.h, 480 * f.scale) << w << "x" << h;
        ASSERT_TRUE(f.w == w || f.h == h) << w << "x" << h;
      } else {
        ASSERT_EQ(f.w, 640 * f.scale);
        ASSERT_EQ(f.h, 480 * f.scale);
      }
    }
}

}  // namespace
