// Where the picture lies in the window.
#include "platform/os/window.h"

#include <gtest/gtest.h>

namespace {

// The picture kept a scale chosen once for the desktop, so a window of
// another size showed a part of it: the area follows the window's size.
TEST(PictureArea, LargestWholeScaleCentredElseShrunkToFit) {
  struct Case {
    int32_t width, height;
    ves::os::PICTURE_AREA area;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},
      {1280, 1024, {0, 32, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}},
      {900, 700, {130, 110, 640, 480}},
      {1279, 959, {319, 239, 640, 480}},
      {320, 240, {0, 0, 320, 240}},
      {600, 480, {0, 15, 600, 450}},
      {640, 300, {120, 0, 400, 300}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const ves::os::PICTURE_AREA a = ves::os::picture_area(c.width, c.height);
    EXPECT_EQ(a.x, c.area.x);
    EXPECT_EQ(a.y, c.area.y);
    EXPECT_EQ(a.w, c.area.w);
    EXPECT_EQ(a.h, c.area.h);
  }
}

}  // namespace
