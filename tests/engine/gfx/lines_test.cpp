// Lines: the straight lines clamped to the clip, the stepped ones cut to it
// with the same pixels as the whole line, the three pixel modes and results.
#include "engine/gfx/lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/canvas.h"

namespace {

struct SCREEN {
  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
  CANVAS canvas;
  SCREEN(int w, int h) : pixels(size_t(w) * h, 0) {
    bitmap = {pixels.data(), w - 1, h - 1};
    canvas = {&bitmap, 0, 0, w - 1, h - 1};
  }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * (bitmap.m_LastX + 1) + x]; }
  int count(uint8_t v) const { return int(std::count(pixels.begin(), pixels.end(), v)); }
};

TEST(Lines, AVerticalLineIsClampedToTheRows) {
  SCREEN s(640, 480);
  EXPECT_EQ(draw_line_mode(&s.canvas, 100, -20, 100, 1000, LINE_COLOUR, 7), LINE_WHOLE);
  for (int y = 0; y < 480; ++y) ASSERT_EQ(s.at(100, y), 7) << y;
  EXPECT_EQ(s.count(7), 480);
}

TEST(Lines, StraightLinesOutsideDrawNothing) {
  struct CASE {
    int x0, y0, x1, y1;
  };
  const CASE cases[] = {
      {-5, 10, -5, 20},     // wholly left
      {700, 10, 700, 20},   // wholly right
      {10, -9, 10, -1},     // above
      {10, 480, 10, 900},   // below
      {-30, 5, -1, 5},      // horizontal, left
      {10, 500, 20, 500},   // horizontal, below
      {-20, -10, -5, -40},  // sloped, left
      {600, -10, 700, -50}, // sloped, above and right
      {-10, 5, 5, -10},     // sloped, passes the corner outside
  };
  for (const CASE& c : cases) {
    SCREEN s(640, 480);
    EXPECT_EQ(draw_line_mode(&s.canvas, c.x0, c.y0, c.x1, c.y1, LINE_COLOUR, 9), LINE_INVISIBLE)
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(s.count(9), 0);
  }
}

TEST(Lines, CanvasErrorsComeFirst) {
  GFX_BITMAP empty;
  CANVAS on_empty{&empty, 0, 0, 10, 10};
  EXPECT_EQ(draw_line_mode(&on_empty, 0, 0, 5, 5, LINE_COLOUR, 1), GFX_EMPTY_BITMAP);
  SCREEN s(16, 16);
  CANVAS no_clip{&s.bitmap, 8, 8, 7, 7};
  EXPECT_EQ(draw_line_mode(&no_clip, 0, 0, 5, 5, LINE_COLOUR, 1), GFX_EMPTY_CLIP);
}

TEST(Lines, SteppedLinesTakeTheAccumulatorsPixels) {
  SCREEN s(8, 8);
  // 5 across, 2 down: slope 2/5; the minor axis moves at the carries.
  EXPECT_EQ(draw_line_mode(&s.canvas, 0, 0, 5, 2, LINE_COLOUR, 1), LINE_WHOLE);
  const char* want[] = {"11......", "..11....", "....11..", "........"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s.at(x, y), want[y][x] == '1' ? 1 : 0) << x << "," << y;
  // Equal extents give a diagonal, drawn either way.
  SCREEN d(8, 8);
  EXPECT_EQ(draw_line_mode(&d.canvas, 6, 6, 1, 1, LINE_COLOUR, 3), LINE_WHOLE);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(d.at(i, i), 3);
  EXPECT_EQ(d.count(3), 6);
}

// Every line cut by a clip rectangle draws exactly the pixels of the whole
// line that lie inside it, and reports the cut.
TEST(Lines, ACutLineKeepsTheWholeLinesPixels) {
  const int W = 64, H = 48;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245 + 12345;
    return int((seed >> 16) % 140) - 38;
  };
  for (int i = 0; i < 500; ++i) {
    int x0 = next(), y0 = next(), x1 = next(), y1 = next();
    SCREEN whole(W * 4, H * 4);
    // The whole line, with room all round, lands where the cut one does.
    ASSERT_EQ(draw_line_mode(&whole.canvas, x0 + W, y0 + H, x1 + W, y1 + H, LINE_COLOUR, 1), LINE_WHOLE);
    SCREEN cut(W * 4, H * 4);
    CANVAS clip{&cut.bitmap, W, H, W + 40, H + 30};
    int32_t r = draw_line_mode(&clip, x0, y0, x1, y1, LINE_COLOUR, 1);
    bool inside = false, outside = false;
    for (int y = 0; y < H * 4; ++y)
      for (int x = 0; x < W * 4; ++x) {
        bool in = x >= W && x <= W + 40 && y >= H && y <= H + 30;
        ASSERT_EQ(cut.at(x, y), in ? whole.at(x, y) : 0) << i << ": " << x << "," << y;
        if (whole.at(x, y)) (in ? inside : outside) = true;
      }
    int32_t want = !inside ? LINE_INVISIBLE : outside && x0 != x1 && y0 != y1 ? LINE_CUT : LINE_WHOLE;
    ASSERT_EQ(r, want) << i << ": " << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

int32_t routine_calls;
int32_t routine_last_x, routine_last_y;
void count_pixel(int32_t x, int32_t y) {
  ++routine_calls;
  routine_last_x = x;
  routine_last_y = y;
}

TEST(Lines, ModesTableAndRoutine) {
  SCREEN s(32, 32);
  for (auto& p : s.pixels) p = 5;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(i + 10);
  CANVAS inner{&s.bitmap, 4, 4, 20, 20};
  EXPECT_EQ(draw_line_mode(&inner, 0, 0, 3, 0, LINE_TABLE, table), LINE_WHOLE);
  EXPECT_EQ(s.at(4, 4), 15);
  EXPECT_EQ(s.at(7, 4), 15);
  EXPECT_EQ(s.count(15), 4);
  // The colour is the value's low byte.
  EXPECT_EQ(draw_line_mode(&inner, 0, 2, 0, 3, LINE_COLOUR, 0x1234), LINE_WHOLE);
  EXPECT_EQ(s.at(4, 6), 0x34);
  // A routine gets canvas-relative coordinates and draws itself.
  routine_calls = 0;
  EXPECT_EQ(draw_line_mode(&inner, 1, 1, 6, 4, LINE_ROUTINE, count_pixel), LINE_WHOLE);
  EXPECT_EQ(routine_calls, 6);
  EXPECT_EQ(routine_last_x, 6);
  EXPECT_EQ(routine_last_y, 4);
  EXPECT_EQ(s.count(5), 32 * 32 - 6);
}

TEST(Lines, FarCoordinatesDoNotOverflow) {
  SCREEN s(64, 48);
  EXPECT_EQ(draw_line_mode(&s.canvas, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, LINE_COLOUR, 1), LINE_CUT);
  EXPECT_GT(s.count(1), 0);
  EXPECT_EQ(draw_line_mode(&s.canvas, 10, INT32_MIN, 10, INT32_MAX, LINE_COLOUR, 2), LINE_WHOLE);
  EXPECT_EQ(s.count(2), 48);
}

}  // namespace
