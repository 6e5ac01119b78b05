// A rectangle list presents its visible entries, and only those.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/core/display.h"

namespace {
// The comma expression runs setenv during static initialization, before the test body can call
// start_display, and then yields true for the assertion that uses it.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);
}

TEST(RectListPresent, PresentsTheVisibleEntries) {
  ASSERT_TRUE(g_headless);
  start_display();
  ASSERT_TRUE(primary_surface);
  // The bitmap takes its last column and row, not its width and height, hence the 1 taken from
  // each.
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  const uint8_t white[3] = {63, 63, 63};
  set_palette_entry(1, white);
  // Every source pixel is colour 1, so presented pixels turn white and the others stay 0.
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 1);

  RECT_LIST* list = rect_list_create(4);
  ASSERT_NE(list, nullptr);
  rect_list_add(list, &screen_bitmap, 0, 0, 9, 10);       // 10 x 10 (the bottom row is not presented)
  rect_list_add(list, &screen_bitmap, 2, 2, 5, 5);        // covered by the first
  const int32_t gone = rect_list_add(list, &screen_bitmap, 300, 300, 309, 310);
  rect_list_add(list, &screen_bitmap, 100, 100, 104, 101);  // 5 x 1
  rect_list_remove(list, gone);
  rect_list_present(list);

  std::vector<uint16_t> screen(FRAME_PIXELS);
  primary_surface.load()->snapshot(screen.data());
  // The covered entry adds no new pixels and the removed one none, which leaves 10 x 10 plus 5 x
  // 1.
  EXPECT_EQ(std::count(screen.begin(), screen.end(), uint16_t(0xFFFF)), 100 + 5);
  EXPECT_EQ(screen[9 * 640 + 9], 0xFFFF);
  EXPECT_EQ(screen[100 * 640 + 104], 0xFFFF);
  EXPECT_EQ(screen[300 * 640 + 300], 0);
  rect_list_free(list);
  stop_display();
}
