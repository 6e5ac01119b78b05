// Palette, colour table and presents against the headless display.
#include "engine/core/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/display/faults.h"

namespace {

// Runs during static initialisation, before gtest starts a test, so the variable is in place by
// the first start_display(). The comma expression yields true, which the first test asserts.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::dd::FORMAT_555;
using ves::dd::FORMAT_565;

// The display, palette and frame buffer are globals, so the tests share them. Each test brings the
// display up through start() in the format it needs, and TearDown takes it down and selects 565
// again, so that a test run in 555 leaves nothing of it to the next.
class DisplayTest : public ::testing::Test {
 protected:
  // May be called several times in one test: it stops what runs, then selects the format before
  // starting, because the display takes its format at the start. On the first call nothing is
  // running, so stop_display() has to accept that.
  void start(const ves::dd::PIXEL_FORMAT& format) {
    stop_display();
    ves::dd::select_pixel_format(format);
    start_display();
    ASSERT_TRUE(primary_surface);
    ASSERT_TRUE(FRAME_BUFFER);
    // The bitmap holds the frame buffer's pointer, so it is made anew after each start. Its two
    // numbers are the last column and row, 639 and 479, not the width and height.
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  }
  void TearDown() override {
    stop_display();
    ves::dd::select_pixel_format(FORMAT_565);
  }
  // The primary surface's pixels, rows packed.
  std::vector<uint16_t> screen() {
    std::vector<uint16_t> pixels(FRAME_PIXELS);
    primary_surface.load()->snapshot(pixels.data());
    return pixels;
  }
  // Components are on the 6-bit scale, 0 to 63; some tests pass more on purpose to see the excess
  // bits dropped.
  static void set(int i, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t rgb[3] = {r, g, b};
    set_palette_entry(i, rgb);
  }
};

TEST_F(DisplayTest, PixelFormatIsReadFromTheMasks) {
  ASSERT_TRUE(g_headless);
  start(FORMAT_565);
  EXPECT_EQ(pixel_format.m_RedBits, 5);
  EXPECT_EQ(pixel_format.m_GreenBits, 6);
  EXPECT_EQ(pixel_format.m_BlueBits, 5);
  EXPECT_EQ(pixel_format.m_RedShift, 11);
  EXPECT_EQ(pixel_format.m_GreenShift, 5);
  EXPECT_EQ(pixel_format.m_BlueShift, 0);
  EXPECT_EQ(pixel_format.m_MaskUnion, 0xFFFFu);
  EXPECT_EQ(pixel_format.m_TotalBits, 16);
  // Replaces just the global description, with no restart: 8 bits and empty masks stand for a
  // palette display. The next start() reads the real format again.
  read_pixel_format(ves::dd::PIXEL_FORMAT{8, 0, 0, 0});
  EXPECT_EQ(pixel_format.m_TotalBits, 8);
  EXPECT_EQ(pixel_format.m_RedBits, 0);
  set(7, 63, 63, 63);
  EXPECT_EQ(COLOUR_TABLE[7], 0u);  // a palette display leaves the table empty
}

TEST_F(DisplayTest, ColourTableFollowsThePixelFormat) {
  struct Case {
    ves::dd::PIXEL_FORMAT format;
    uint8_t r, g, b;
    uint32_t pixel;
  };
  // A component is multiplied by 4 within a byte, then cut to the field's width. For 32, 16, 8
  // that gives 128, 64, 32; in 565 these become 16, 16 and 4, so 0x8000 + 0x0200 + 0x0004 =
  // 0x8204. In 555 green keeps one bit less and red sits one bit lower: 0x4000 + 0x0100 + 0x0004 =
  // 0x4104.
  const Case cases[] = {
      {FORMAT_565, 63, 63, 63, 0xFFFF}, {FORMAT_565, 0, 0, 0, 0},        {FORMAT_565, 63, 0, 0, 0xF800},
      {FORMAT_565, 0, 63, 0, 0x07E0},   {FORMAT_565, 0, 0, 63, 0x001F},  {FORMAT_565, 32, 16, 8, 0x8204},
      {FORMAT_555, 63, 63, 63, 0x7FFF}, {FORMAT_555, 63, 0, 0, 0x7C00},  {FORMAT_555, 0, 63, 0, 0x03E0},
      {FORMAT_555, 0, 0, 63, 0x001F},   {FORMAT_555, 32, 16, 8, 0x4104},
      // Above 63 the top bits go when multiplied by 4: 127 * 4 = 508 -> 252.
      {FORMAT_565, 127, 64, 0, 0xF800},
  };
  for (const Case& c : cases) {
    start(c.format);
    set(200, c.r, c.g, c.b);
    EXPECT_EQ(COLOUR_TABLE[200], c.pixel) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST_F(DisplayTest, PaletteCopiesKeepSixAndEightBitValues) {
  start(FORMAT_565);
  set(3, 127, 1, 63);
  // 127 * 4 = 508, of which the low byte, 252, is kept. Read back, the entry is 252 / 4 = 63 and
  // not the 127 given.
  EXPECT_EQ(PALETTE.m_Colours8[3][0], 252);
  EXPECT_EQ(PALETTE.m_Colours8[3][1], 4);
  EXPECT_EQ(PALETTE.m_Colours8[3][2], 252);
  EXPECT_EQ(PALETTE.m_Colours8[3][3], 0);
  EXPECT_EQ(PALETTE.m_Colours6[3][0], 127);  // as given
  uint8_t rgb[3];
  get_palette_entry(3, rgb);
  EXPECT_EQ(rgb[0], 63);
  EXPECT_EQ(rgb[1], 1);
  EXPECT_EQ(rgb[2], 63);
  // Until this call the 6-bit copy holds the value as it was set; afterwards it agrees with the
  // 8-bit one, 63 in place of 127.
  sync_palette_copy();
  EXPECT_EQ(PALETTE.m_Colours6[3][0], 63);
  EXPECT_EQ(palette_size(), 256);
}

TEST_F(DisplayTest, WholeFramePresentConvertsEveryPixelPairInOrder) {
  start(FORMAT_555);
  for (int i = 0; i < 256; ++i) set(i, static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2), static_cast<uint8_t>(63 - (i & 63)));
  // Neighbours in a row differ by 7, enough to give them different colours even in 555, so two
  // pixels swapped within a pair would be counted as wrong. The row number added shifts the
  // pattern from row to row.
  for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = static_cast<uint8_t>(i * 7 + i / 640);
  const uint64_t presents = ves::dd::display_stats().presents;
  present_frame(&screen_bitmap, 0, 0, 639, 479);
  EXPECT_EQ(ves::dd::display_stats().presents, presents + 1);
  const std::vector<uint16_t> s = screen();
  int wrong = 0;
  for (int i = 0; i < FRAME_PIXELS; ++i) wrong += s[i] != COLOUR_TABLE[FRAME_BUFFER[i]];
  EXPECT_EQ(wrong, 0);
}

// Pixels go two to a store: rectangles starting or ending on odd columns
// must convert their first and last pixels and nothing beside them.
TEST_F(DisplayTest, RectanglePresentConvertsExactlyItsColumns) {
  start(FORMAT_565);
  for (int i = 0; i < 256; ++i) set(i, static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2), 9);
  for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = static_cast<uint8_t>(1 + i % 251);
  // The spans cover a lone odd and a lone even column, two pixels across a pair boundary, an odd
  // start with an even end, whole pairs, and nearly full and full rows.
  const int spans[][2] = {{3, 3}, {3, 4}, {4, 4}, {5, 10}, {6, 11}, {7, 638}, {0, 639}};
  for (const auto& span : spans) {
    std::vector<uint16_t> before = screen();
    // The bottom is exclusive, so 7 to 8 presents row 7 alone.
    CANVAS r{&screen_bitmap, span[0], 7, span[1], 8};
    present_rect(&r);
    const std::vector<uint16_t> s = screen();
    for (int x = 0; x < 640; ++x) {
      const int i = 7 * 640 + x;
      const bool inside = x >= span[0] && x <= span[1];
      ASSERT_EQ(s[i], inside ? COLOUR_TABLE[FRAME_BUFFER[i]] : before[i]) << span[0] << "-" << span[1] << " x " << x;
    }
    // Blanks the row on the screen as well as in the buffer. Otherwise pixels left by this span
    // would already be right for the next one, and a column it skipped or overran could go
    // unnoticed.
    std::fill(FRAME_BUFFER + 7 * 640, FRAME_BUFFER + 8 * 640, 0);
    present_rect(&r);
    for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = static_cast<uint8_t>(1 + i % 251);
  }
}

// Rectangles of whole 8-pixel groups take a path of their own, eight rows
// (a row of cells) another: every pixel lands where it belongs, and none
// beside the rectangle.
TEST_F(DisplayTest, RectanglesOfWholePixelGroupsConvertEveryPixelInPlace) {
  start(FORMAT_565);
  for (int i = 0; i < 256; ++i) set(i, static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2), static_cast<uint8_t>(i % 7));
  // {left, top, width, height}
  const int rects[][4] = {{8, 24, 8, 8}, {16, 40, 24, 8}, {632, 472, 8, 8}, {0, 0, 640, 8}, {40, 100, 16, 5}, {64, 200, 32, 17}};
  for (const auto& r : rects) {
    // Index 0 over the whole screen is the background; the pattern below runs from 1 to 255, so it
    // never uses that index itself.
    for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = 0;
    present_frame(&screen_bitmap, 0, 0, 639, 479);
    for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = static_cast<uint8_t>(1 + (i * 13 + i / 640) % 255);
    // Right is inclusive and bottom exclusive: the rectangle at 632, 472 gets right 639 and bottom
    // 480. The height of 17 makes two groups of eight rows and one row over.
    const CANVAS c{&screen_bitmap, r[0], r[1], r[0] + r[2] - 1, r[1] + r[3]};
    present_rect(&c);
    const std::vector<uint16_t> s = screen();
    for (int i = 0; i < FRAME_PIXELS; ++i) {
      const int x = i % 640, y = i / 640;
      const bool inside = x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
      ASSERT_EQ(s[i], inside ? COLOUR_TABLE[FRAME_BUFFER[i]] : COLOUR_TABLE[0]) << r[0] << "," << r[1] << " at " << x << "," << y;
    }
  }
}

// Rectangles presented under one lock: the screen shows each, the presents
// count one each when the lock is given back, and the surface is free
// again afterwards (the snapshot below takes its lock).
TEST_F(DisplayTest, RectanglesUnderOneLockPresentEachAndCountEach) {
  start(FORMAT_565);
  set(0, 0, 0, 0);
  set(1, 63, 63, 63);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 1);
  const uint64_t before = ves::dd::display_stats().presents;
  begin_rect_presents();
  const CANVAS a{&screen_bitmap, 8, 16, 23, 24}, b{&screen_bitmap, 600, 400, 639, 408};
  // Its right edge lies left of its left edge, so it is empty: it draws nothing and adds nothing
  // to the count, which rises by 2 for three calls.
  const CANVAS none{&screen_bitmap, 5, 5, 4, 9};
  present_rect(&a);
  present_rect(&none);
  present_rect(&b);
  EXPECT_EQ(ves::dd::display_stats().presents, before);
  end_rect_presents();
  EXPECT_EQ(ves::dd::display_stats().presents, before + 2);
  const std::vector<uint16_t> s = screen();
  // Columns 8 to 23 by rows 16 to 23, and columns 600 to 639 by rows 400 to 407: 128 + 320 pixels.
  EXPECT_EQ(std::count(s.begin(), s.end(), 0xFFFF), 16 * 8 + 40 * 8);
  EXPECT_EQ(s[16 * 640 + 8], 0xFFFF);
  EXPECT_EQ(s[407 * 640 + 639], 0xFFFF);
  // Nothing presented between the two: nothing counted; and alone again
  // afterwards, each present counts at once.
  begin_rect_presents();
  end_rect_presents();
  present_rect(&a);
  EXPECT_EQ(ves::dd::display_stats().presents, before + 3);
}

TEST_F(DisplayTest, RectanglePresentLeavesTheBottomRowOut) {
  start(FORMAT_565);
  set(0, 0, 0, 0);
  set(1, 63, 63, 63);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 1);
  CANVAS bar{&screen_bitmap, 0, 25, 639, 65};
  present_rect(&bar);
  const std::vector<uint16_t> s = screen();
  // Rows on both sides of each edge: 25 is the first one lit and 64 the last, 40 rows in all.
  for (int y : {0, 24, 25, 64, 65, 479}) {
    int lit = 0;
    for (int x = 0; x < 640; ++x) lit += s[y * 640 + x] == 0xFFFF;
    EXPECT_EQ(lit, y >= 25 && y < 65 ? 640 : 0) << "row " << y;
  }
}

// The window is given only the rows a present changed, taken from the
// screen into the copy the window shows.
TEST_F(DisplayTest, TheScreensChangedRowsAreFoundAndCopied) {
  start(FORMAT_565);
  set(0, 0, 0, 0);
  set(1, 63, 63, 63);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 0);
  present_frame(&screen_bitmap, 0, 0, 639, 479);
  // Filled with a value the black screen has nowhere, so every row counts as changed.
  std::vector<uint16_t> shown(FRAME_PIXELS, 1);
  int32_t first = 0, last = 0;
  primary_surface.load()->snapshot_changes(shown.data(), first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 479);
  EXPECT_EQ(shown, screen());

  primary_surface.load()->snapshot_changes(shown.data(), first, last);
  // A first row beyond the last means that nothing changed. Both variables still held 0 and 479,
  // so the call must set them even then.
  EXPECT_GT(first, last) << "the same picture again";

  // The last pixel of one row and the first of another, to catch a comparison that stops short at
  // either end. The rows between are unchanged, but the result is one range from 100 to 200.
  FRAME_BUFFER[100 * 640 + 639] = 1;
  FRAME_BUFFER[200 * 640] = 1;
  present_frame(&screen_bitmap, 0, 0, 639, 479);
  primary_surface.load()->snapshot_changes(shown.data(), first, last);
  EXPECT_EQ(first, 100);
  EXPECT_EQ(last, 200);
  EXPECT_EQ(shown, screen());
}

TEST_F(DisplayTest, RectanglePresentIsClampedToScreenAndBitmap) {
  start(FORMAT_565);
  set(1, 63, 63, 63);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 1);
  // The bottom is clamped to 480, still exclusive, so row 479 is shown too and the count is the
  // full frame.
  CANVAS all{&screen_bitmap, -50, -20, 900, 700};
  present_rect(&all);
  std::vector<uint16_t> s = screen();
  EXPECT_EQ(std::count(s.begin(), s.end(), 0xFFFF), FRAME_PIXELS);

  // Starting again clears the white picture, which would spoil the count below.
  start(FORMAT_565);
  set(1, 63, 63, 63);
  std::vector<uint8_t> small(100 * 50, 1);
  GFX_BITMAP bitmap{small.data(), 99, 49};
  // The bitmap ends at column 99 and row 49, so columns 90 to 99 and rows 40 to 49 are left. Going
  // by the screen's size alone would read past the 5000 bytes.
  CANVAS over{&bitmap, 90, 40, 639, 480};
  present_rect(&over);
  s = screen();
  EXPECT_EQ(std::count(s.begin(), s.end(), 0xFFFF), 10 * 10);
  EXPECT_EQ(s[40 * 640 + 90], 0xFFFF);
  EXPECT_EQ(s[49 * 640 + 99], 0xFFFF);
  EXPECT_EQ(s[50 * 640 + 99], 0);
}

TEST_F(DisplayTest, PresentRestoresALostSurface) {
  start(FORMAT_565);
  set(9, 0, 63, 0);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 9);
  ves::dd::inject_fault(ves::dd::Fault::LoseSurfaces);
  EXPECT_EQ(primary_surface.load()->is_lost(), ves::dd::DDERR_SURFACELOST);
  // The present has to restore the surface and then still draw: the count below fails if the frame
  // is dropped after the restore.
  present_frame(&screen_bitmap, 0, 0, 639, 479);
  EXPECT_EQ(primary_surface.load()->is_lost(), ves::dd::DD_OK);
  const std::vector<uint16_t> s = screen();
  EXPECT_EQ(std::count(s.begin(), s.end(), 0x07E0), FRAME_PIXELS);
}

TEST_F(DisplayTest, PaletteChangesShowOnlyAfterAPresent) {
  start(FORMAT_565);
  set(5, 63, 0, 0);
  std::fill(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS, 5);
  present_frame_vsync();
  set(5, 0, 0, 63);
  // The screen holds 16-bit pixels converted at the last present, so a new palette entry cannot
  // reach them until the unchanged buffer is converted again. The buffer is uniform, so one pixel
  // is enough to look at.
  EXPECT_EQ(screen()[1234], 0xF800);
  present_frame_vsync();
  EXPECT_EQ(screen()[1234], 0x001F);
}

}  // namespace
