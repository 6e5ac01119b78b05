// The flight's lines: pixels of the shaded walk, the dash pattern, the clip
// and the logged boxes.
#include "space/lines/lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "space/render/changed_cells.h"

namespace {

constexpr int32_t W = 640, H = 480;

// Draws into a buffer of zeros, so a pixel that is not 0 has been written; a test therefore needs
// colours other than 0. Tests with several cases call SetUp again for a clean buffer and empty
// lists.
class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pixels.assign(size_t(W * H), 0);
    // The bitmap and the canvas hold the last column and row, not the width and height.
    bitmap = GFX_BITMAP{pixels.data(), W - 1, H - 1};
    canvas = CANVAS{&bitmap, 0, 0, W - 1, H - 1};
    // The lists of boxes are global, so they are emptied before and after each test.
    reset_dirty_lists();
  }
  void TearDown() override { reset_dirty_lists(); }
  uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y * W + x)]; }
  // Counts pixels, not writes: one drawn over twice still counts once.
  int32_t written() const {
    int32_t n = 0;
    for (uint8_t p : pixels) n += p != 0;
    return n;
  }
  // The last box logged.
  DIRTY_RECT box() const { return model_rects.m_Rects[model_rects.m_Count - 1]; }

  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
  CANVAS canvas;
};

TEST_F(LinesTest, AShallowLineShadesItsPixelAndTheOneBelow) {
  draw_line(&canvas, 0, 0, 10, 3, 111, 16, 4, 0);
  // Column, row of the main pixel, its shade and the shade below it: the
  // accumulator steps by 19660 << 16, t its top 4 bits.
  const int32_t cases[9][4] = {{1, 0, 107, 100}, {2, 0, 102, 105}, {3, 0, 97, 110},  {4, 1, 108, 99}, {5, 1, 104, 103},
                               {6, 1, 99, 108},  {7, 2, 110, 97},  {8, 2, 105, 102}, {9, 2, 100, 107}};
  EXPECT_EQ(at(0, 0), 111);
  EXPECT_EQ(at(10, 3), 111);
  // Column 1: 3 / 10 of 65536 is 19660, whose top 4 of 16 bits are t = 4. The main pixel is 111 -
  // 4 = 107 and the one below 111 - (15 - 4) = 100. At column 4 the sum passes 65536, so the line
  // moves down a row and t is 3 again.
  for (const auto& c : cases) {
    EXPECT_EQ(at(c[0], c[1]), c[2]) << "column " << c[0];
    EXPECT_EQ(at(c[0], c[1] + 1), c[3]) << "column " << c[0];
  }
  // Nine columns of two pixels and the two single end points.
  EXPECT_EQ(written(), 20);
  ASSERT_EQ(model_rects.m_Count, 1);
  EXPECT_EQ(box().m_X0, 0);
  EXPECT_EQ(box().m_Y0, 0);
  EXPECT_EQ(box().m_X1, 10);
  EXPECT_EQ(box().m_Y1, 3);
}

TEST_F(LinesTest, ASteepLineShadesBesideItInItsDirection) {
  draw_line(&canvas, 20, 13, 17, 3, 79, 16, 4, 0);  // drawn downwards from (17, 3), stepping left
  EXPECT_EQ(at(17, 3), 79);
  EXPECT_EQ(at(20, 13), 79);
  int32_t rows = 0;
  // The window is wider than the line on both sides, so a shade pixel is counted whichever side it
  // falls on.
  for (int32_t y = 4; y <= 12; ++y) {
    int32_t in_row = 0;
    for (int32_t x = 14; x <= 22; ++x) in_row += at(x, y) != 0;
    EXPECT_EQ(in_row, 2) << "row " << y;
    rows += in_row == 2;
  }
  EXPECT_EQ(rows, 9);
  // The box is sorted, although the line was given from its lower right end.
  EXPECT_EQ(box().m_X0, 17);
  EXPECT_EQ(box().m_Y0, 3);
  EXPECT_EQ(box().m_X1, 20);
  EXPECT_EQ(box().m_Y1, 13);
}

TEST_F(LinesTest, StraightAndDiagonalLinesArePlain) {
  struct CASE {
    int32_t x0, y0, x1, y1, dx, dy, n;
  };
  const CASE cases[] = {
      {5, 5, 25, 5, 1, 0, 21}, {25, 9, 5, 9, -1, 0, 21}, {7, 10, 7, 30, 0, 1, 21},
      {7, 30, 7, 10, 0, 1, 21}, {10, 10, 30, 30, 1, 1, 21}, {30, 10, 10, 30, -1, 1, 21},
      {50, 50, 50, 50, 0, 0, 1},  // a zero-length line is one pixel
  };
  for (const CASE& c : cases) {
    SetUp();
    draw_line(&canvas, c.x0, c.y0, c.x1, c.y1, 47, 16, 4, 0);
    // The exact count shows that these lines get no shade pixels beside them.
    EXPECT_EQ(written(), c.n) << c.x0 << "," << c.y0;
    // The expected pixels are listed from the upper end downwards, whichever end was given first.
    // With equal rows the first point is the start, and dx gives the direction.
    const int32_t sx = c.y0 <= c.y1 ? c.x0 : c.x1, sy = std::min(c.y0, c.y1);
    for (int32_t i = 0; i < c.n; ++i) EXPECT_EQ(at(sx + i * c.dx, sy + i * c.dy), 47) << c.x0 << "," << c.y0 << " " << i;
    EXPECT_EQ(box().m_X0, std::min(c.x0, c.x1));
    EXPECT_EQ(box().m_X1, std::max(c.x0, c.x1));
    EXPECT_EQ(box().m_Y1 - box().m_Y0, std::abs(c.y1 - c.y0));
  }
}

TEST_F(LinesTest, DashesDrawTwoPositionsAndSkipThreeFromTheirPhase) {
  // Along a horizontal line of 20 positions: 1 drawn, 0 untouched.
  struct CASE {
    int32_t dash;
    const char* pattern;
  };
  const CASE cases[] = {
      {1, "00011000110001100011"}, {2, "10001100011000110001"}, {3, "11000110001100011000"},
      {4, "01100011000110001100"}, {5, "00110001100011000110"},
  };
  // The pattern repeats every five positions, and each higher phase moves it one to the right:
  // phase 3 begins with its two drawn positions, phase 4 one later. Phase 0, used by the other
  // tests, is a solid line.
  for (const CASE& c : cases) {
    SetUp();
    draw_line(&canvas, 100, 50, 119, 50, 111, 16, 4, c.dash);
    std::string got;
    for (int32_t x = 100; x < 120; ++x) got += at(x, 50) ? '1' : '0';
    EXPECT_EQ(got, c.pattern) << "dash " << c.dash;
  }
  // The shaded walk draws both pixels of a position; the far end only when
  // the pattern is on after the walk.
  struct SHADED {
    int32_t x1;
    const char* columns;  // pixels written in each column
  };
  // Phase 3 draws positions 0, 1, 5, 6 and 10. An end point is one pixel and a position between
  // them two. To column 10 the far end falls on a drawn position; to column 9 it falls in a gap
  // and stays empty.
  const SHADED shaded[] = {{10, "12000220001"}, {9, "1200022000"}};
  for (const SHADED& c : shaded) {
    SetUp();
    draw_line(&canvas, 0, 0, c.x1, 3, 111, 16, 4, 3);
    std::string got;
    for (int32_t x = 0; x <= c.x1; ++x) {
      int32_t n = 0;
      for (int32_t y = 0; y < 5; ++y) n += at(x, y) != 0;
      got += char('0' + n);
    }
    EXPECT_EQ(got, c.columns) << "to column " << c.x1;
  }
}

TEST_F(LinesTest, ClippingCutsWithTruncatingDivisionInSixtyFourBits) {
  struct CASE {
    int32_t left, top, right, bottom;
    int32_t x0, y0, x1, y1;
    bool visible;
    int32_t cx0, cy0, cx1, cy1;  // the drawn end points
  };
  const CASE cases[] = {
      {0, 0, 639, 479, 10, 10, 20, 20, true, 10, 10, 20, 20},
      {100, 100, 200, 200, -50, 10, -10, 90, false, 0, 0, 0, 0},  // wholly left
      {100, 100, 200, 200, 0, 0, 0, 5, true, 100, 100, 100, 105},  // relative to the clip's left and top
      // 7 x -10 / 11 = -6.4 truncates to -6: x = 10 - 6.
      {0, 0, 639, 479, 10, -7, 0, 4, true, 4, 0, 0, 4},
      {0, 0, 639, 479, -5, 2, 5, 7, true, 0, 4, 5, 7},
      {0, 0, 639, 479, 700, 100, 500, 100, true, 639, 100, 500, 100},
      // Far end points whose 32-bit products would overflow.
      {0, 0, 639, 479, 320, 240, 1 << 30, (1 << 30) - 7, true, 320, 240, 558, 479},
      {0, 0, 639, 479, -(1 << 30), -(1 << 30), (1 << 30), (1 << 30), true, 0, 0, 479, 479},
      {0, 0, 639, 479, -(1 << 30), 100, (1 << 30), 101, true, 0, 100, 639, 100},
      {0, 0, 639, 479, 2147483000, 0, 2147483600, 5, false, 0, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    SetUp();
    // Set after SetUp, which puts the canvas back to the whole bitmap.
    canvas = CANVAS{&bitmap, c.left, c.top, c.right, c.bottom};
    const CLIPPED_LINE line = clip_line(&canvas, c.x0, c.y0, c.x1, c.y1, 111, 16, 4, 0);
    EXPECT_EQ(line.m_fVisible, c.visible) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // A line wholly outside has no end points to compare, so the zeros in its row are not checked.
    if (!c.visible) {
      EXPECT_EQ(written(), 0);
      continue;
    }
    EXPECT_EQ(line.m_X0, c.cx0) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(line.m_Y0, c.cy0) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(line.m_X1, c.cx1) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // For the line from (320, 240) to near 1 << 30, 239 rows remain to the bottom edge. 239 x dx
    // needs more than 32 bits, and the quotient, just under 239, truncates to 238: x = 320 + 238 =
    // 558.
    EXPECT_EQ(line.m_Y1, c.cy1) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST_F(LinesTest, OnlyVisibleLinesAreLogged) {
  draw_line(&canvas, -100, -5, -1, -50, 111, 16, 4, 0);
  draw_line(&canvas, 700, 0, 800, 400, 111, 16, 4, 2);
  EXPECT_EQ(model_rects.m_Count, 0);
  EXPECT_EQ(written(), 0);
  // A line of one pixel still logs a box, with equal corners, because a box includes its last
  // column and row.
  draw_line(&canvas, 30, 40, 30, 40, 111, 16, 4, 0);
  ASSERT_EQ(model_rects.m_Count, 1);
  EXPECT_EQ(box().m_X0, 30);
  EXPECT_EQ(box().m_X1, 30);
  EXPECT_EQ(box().m_Y0, 40);
  EXPECT_EQ(box().m_Y1, 40);
}

TEST_F(LinesTest, AFullListPresentsEveryCell) {
  // i % 600 keeps each line on the canvas, so all 700 ask for a box: 600 fit and 100 are counted
  // as overflow.
  for (int32_t i = 0; i < 700; ++i) draw_line(&canvas, i % 600, 10, i % 600 + 5, 12, 111, 16, 4, 0);
  EXPECT_EQ(model_rects.m_Count, MODEL_RECT_CAPACITY);
  EXPECT_EQ(model_rects.m_Overflow, 100);
  // Cleared first, so that the marks counted come from mark_screen_cells alone.
  clear_cell_grid(screen_cells);
  mark_screen_cells();
  int32_t marked = 0;
  for (int32_t i = 0; i < CELL_COUNT; ++i) marked += screen_cells[i] != 0;
  // The boxes that did not fit are lost, so the list no longer tells which cells changed, and all
  // are marked instead.
  EXPECT_EQ(marked, CELL_COUNT);
  clear_cell_grid(screen_cells);
}

}  // namespace
