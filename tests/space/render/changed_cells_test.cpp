// The changed-cell present: marking, runs, presents and clears against the
// headless display.
#include "space/render/changed_cells.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/random.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using CELLS = std::set<std::pair<int32_t, int32_t>>;  // {column, row}

CELLS block(int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  CELLS s;
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) s.insert({c, r});
  return s;
}

CELLS marked(const uint8_t* grid) {
  CELLS s;
  for (int32_t i = 0; i < CELL_COUNT; ++i)
    if (grid[i]) s.insert({i % CELL_COLUMNS, i / CELL_COLUMNS});
  return s;
}

class CellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    start_display();
    ASSERT_TRUE(primary_surface);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    for (int i = 0; i < 256; ++i) {
      const uint8_t rgb[3] = {uint8_t(i & 63), uint8_t((i * 5) & 63), uint8_t(63 - (i & 63))};
      set_palette_entry(i, rgb);
    }
    reset();
  }
  // A black frame on the screen, empty grids and lists, a fresh depth buffer.
  void reset() {
    std::memset(FRAME_BUFFER, 0, FRAME_PIXELS);
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    for (uint8_t* g : {depth_cells, prev_depth_cells, screen_cells, prev_screen_cells, merged_cells})
      clear_cell_grid(g);
    reset_dirty_lists();
    draw_log.m_Enabled = 1;
    depth.assign(FRAME_PIXELS, 0xFFFF);
    set_depth_buffer(depth.data());
  }
  void TearDown() override {
    set_depth_buffer(nullptr);
    reset_dirty_lists();
    stop_display();
  }
  std::vector<uint16_t> screen() {
    std::vector<uint16_t> pixels(FRAME_PIXELS);
    primary_surface.load()->snapshot(pixels.data());
    return pixels;
  }
  // The pixels that differ from what a whole-frame present of the frame
  // buffer would show.
  int32_t differences() {
    const std::vector<uint16_t> s = screen();
    int32_t wrong = 0;
    for (int32_t i = 0; i < FRAME_PIXELS; ++i) wrong += s[size_t(i)] != uint16_t(COLOUR_TABLE[FRAME_BUFFER[i]]);
    return wrong;
  }
  // The screen half of a flight frame; the number of presents it made.
  uint64_t present_cells() {
    const uint64_t before = ves::dd::display_stats().presents;
    mark_screen_cells();
    present_screen_cells();
    keep_screen_cells();
    presented_right = differences() == 0;
    clear_screen_cells();
    return ves::dd::display_stats().presents - before;
  }
  // A filled box drawn and logged as the shape drawers log theirs.
  static void draw_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
    for (int32_t y = y0; y <= y1; ++y) std::memset(FRAME_BUFFER + y * SCREEN_WIDTH + x0, colour, size_t(x1 - x0 + 1));
    draw_log_add(x0, y0, x1, y1);
  }

  std::vector<uint16_t> depth;
  bool presented_right = false;
};

TEST_F(CellsTest, MarkingCoversTheRectangleAndOneCellBeyond) {
  struct CASE {
    const char* what;
    bool point;
    DIRTY_RECT r;
    CELLS cells;
  };
  const CASE cases[] = {
      {"box", false, {10, 10, 20, 20}, block(1, 3, 1, 3)},
      {"one pixel", false, {8, 8, 8, 8}, block(1, 2, 1, 2)},
      {"whole screen", false, {0, 0, 639, 479}, block(0, 79, 0, 59)},
      {"past the bottom right", false, {630, 470, 700, 500}, block(78, 79, 58, 59)},
      {"from above the top left", false, {-100, -20, 5, 3}, block(0, 1, 0, 0)},
      {"right of the screen", false, {640, 10, 700, 20}, {}},
      {"below the screen", false, {10, 480, 20, 490}, {}},
      {"left of the screen", false, {-30, 10, -1, 20}, {}},
      {"above the screen", false, {10, -30, 20, -1}, {}},
      {"turned round", false, {20, 10, 10, 20}, {}},
      {"turned round vertically", false, {10, 20, 20, 10}, {}},
      {"point beyond the top right", true, {700, -5, 0, 0}, block(79, 79, 0, 0)},
      {"point beyond the bottom left", true, {-3, 900, 0, 0}, block(0, 0, 59, 59)},
      {"point inside", true, {639, 479, 0, 0}, block(79, 79, 59, 59)},
  };
  for (const CASE& c : cases) {
    clear_cell_grid(screen_cells);
    reset_dirty_lists();
    if (c.point)
      add_dirty_point(c.r.m_X0, c.r.m_Y0);
    else
      add_dirty_rect(c.r.m_X0, c.r.m_Y0, c.r.m_X1, c.r.m_Y1);
    mark_screen_cells();
    EXPECT_EQ(marked(screen_cells), c.cells) << c.what;
    // The depth grid marks rectangles of the model/line list the same way.
    clear_cell_grid(depth_cells);
    mark_depth_cells();
    EXPECT_EQ(marked(depth_cells), c.point ? CELLS{} : c.cells) << c.what;
  }
}

TEST_F(CellsTest, ARunOfCellsPresentsExactlyItsPixels) {
  std::memset(FRAME_BUFFER, 7, FRAME_PIXELS);
  for (int32_t c = 2; c <= 4; ++c) screen_cells[3 * CELL_COLUMNS + c] = 1;
  const uint64_t before = ves::dd::display_stats().presents;
  present_screen_cells();
  EXPECT_EQ(ves::dd::display_stats().presents, before + 1);
  const std::vector<uint16_t> s = screen();
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    for (int32_t x = 0; x < SCREEN_WIDTH; ++x) {
      const bool inside = x >= 16 && x <= 39 && y >= 24 && y < 32;
      ASSERT_EQ(s[size_t(y * SCREEN_WIDTH + x)], uint16_t(COLOUR_TABLE[inside ? 7 : 0])) << x << "," << y;
    }
}

TEST_F(CellsTest, ASpriteOfOneFrameIsPresentedTwiceThenNoMore) {
  draw_box(100, 50, 115, 60, 9);
  EXPECT_EQ(present_cells(), uint64_t(3));  // rows 6-8, columns 12-14
  EXPECT_TRUE(presented_right);
  EXPECT_EQ(FRAME_BUFFER[55 * SCREEN_WIDTH + 105], 0);  // cleared behind the present
  // Not drawn again: its cells are presented once more, as background.
  EXPECT_EQ(present_cells(), uint64_t(3));
  EXPECT_TRUE(presented_right);
  EXPECT_EQ(screen()[size_t(55 * SCREEN_WIDTH + 105)], uint16_t(COLOUR_TABLE[0]));
  EXPECT_EQ(present_cells(), uint64_t(0));
}

TEST_F(CellsTest, AnOverflowingListPresentsAndClearsEverything) {
  struct CASE {
    const char* what;
    void (*fill)();
  };
  const CASE cases[] = {
      {"draw log", [] { for (int i = 0; i < 900; ++i) draw_log_add(0, 0, 1, 1); }},
      {"model list", [] { for (int i = 0; i < MODEL_RECT_CAPACITY + 1; ++i) add_dirty_rect(0, 0, 1, 1); }},
      {"point list", [] { for (int i = 0; i < DIRTY_POINT_CAPACITY + 1; ++i) add_dirty_point(0, 0); }},
  };
  for (const CASE& c : cases) {
    reset();
    c.fill();
    // Drawing nobody recorded, far from what was logged.
    FRAME_BUFFER[400 * SCREEN_WIDTH + 600] = 33;
    EXPECT_EQ(present_cells(), uint64_t(CELL_ROWS)) << c.what;
    EXPECT_TRUE(presented_right) << c.what;
    EXPECT_EQ(FRAME_BUFFER[400 * SCREEN_WIDTH + 600], 0) << c.what;
    EXPECT_EQ(draw_log.m_Overflow + model_rects.m_Overflow + dirty_points.m_Overflow, 0) << c.what;
  }
}

TEST_F(CellsTest, FramesOfMovingDrawingShowWhatAWholePresentShows) {
  srand15(7);
  for (int frame = 0; frame < 12; ++frame) {
    for (int k = 0; k < 6; ++k) {
      const int32_t x = rand15() % 600, y = rand15() % 440;
      draw_box(x, y, x + rand15() % 40, y + rand15() % 40, uint8_t(1 + rand15() % 255));
    }
    for (int k = 0; k < 40; ++k) {
      const int32_t x = rand15() % SCREEN_WIDTH, y = rand15() % SCREEN_HEIGHT;
      FRAME_BUFFER[y * SCREEN_WIDTH + x] = uint8_t(200 + k % 16);
      add_dirty_point(x, y);
    }
    present_cells();
    ASSERT_TRUE(presented_right) << "frame " << frame;
  }
  // Nothing drawn for two frames: the screen is black again.
  present_cells();
  present_cells();
  EXPECT_EQ(screen(), std::vector<uint16_t>(FRAME_PIXELS, uint16_t(COLOUR_TABLE[0])));
}

// Runs are found a word of cells at a time: rows whose runs start, end or
// cross at columns 0, 7-8, 63-64 and 79, and runs of every length up to the
// longest cleared by words, clear exactly their marked cells.
TEST_F(CellsTest, ClearingZeroesExactlyTheMarkedCells) {
  // The first rows hold one run each, first to last column; the row after
  // them none; the others random cells.
  const int32_t runs[][2] = {{0, 0},   {79, 79}, {63, 64}, {62, 63}, {64, 65}, {7, 8},   {0, 8},
                             {56, 79}, {11, 13}, {20, 23}, {31, 35}, {40, 45}, {69, 75}, {1, 8}};
  const int32_t listed = int32_t(std::size(runs));
  srand15(3);
  for (int32_t row = 0; row < CELL_ROWS; ++row) {
    uint8_t* cells = merged_cells + row * CELL_COLUMNS;
    if (row < listed)
      for (int32_t c = runs[row][0]; c <= runs[row][1]; ++c) cells[c] = uint8_t(1 + row % 2);
    else if (row > listed)
      for (int32_t c = 0; c < CELL_COLUMNS; ++c) cells[c] = rand15() % 3 == 0;
  }
  std::memset(FRAME_BUFFER, 5, FRAME_PIXELS);
  clear_screen_cells();
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    for (int32_t x = 0; x < SCREEN_WIDTH; ++x) {
      const bool marked = merged_cells[(y / CELL_SIZE) * CELL_COLUMNS + x / CELL_SIZE] != 0;
      ASSERT_EQ(FRAME_BUFFER[y * SCREEN_WIDTH + x], marked ? 0 : 5) << x << "," << y;
    }
}

// Cell counts add byte by byte and wrap at 256, whatever their neighbours.
TEST(CellGrid, MergeAddsEachCellAlone) {
  std::vector<uint8_t> grid(CELL_COUNT), other(CELL_COUNT), want(CELL_COUNT);
  const uint8_t edges[][2] = {{0, 0}, {1, 1}, {255, 1}, {128, 128}, {127, 1}, {200, 100}, {0, 255}, {129, 127}};
  srand15(5);
  for (int32_t i = 0; i < CELL_COUNT; ++i) {
    const bool edge = size_t(i) < std::size(edges);
    grid[size_t(i)] = edge ? edges[i][0] : uint8_t(rand15());
    other[size_t(i)] = edge ? edges[i][1] : uint8_t(rand15());
    want[size_t(i)] = uint8_t(grid[size_t(i)] + other[size_t(i)]);
  }
  merge_cell_grid(grid.data(), other.data());
  EXPECT_EQ(grid, want);
}

TEST_F(CellsTest, DepthIsResetInTheCellsOfThisFrameAndTheLast) {
  // A model drawn at 40-50 x 30-35 wrote depth there.
  for (int32_t y = 30; y <= 35; ++y)
    for (int32_t x = 40; x <= 50; ++x) depth[size_t(y * SCREEN_WIDTH + x)] = 1234;
  depth[size_t(400 * SCREEN_WIDTH + 600)] = 77;  // not logged: kept
  add_dirty_rect(40, 30, 50, 35);
  mark_depth_cells();
  clear_depth_cells();
  keep_depth_cells();
  EXPECT_EQ(depth[size_t(32 * SCREEN_WIDTH + 45)], 0xFFFF);
  EXPECT_EQ(depth[size_t(400 * SCREEN_WIDTH + 600)], 77);
  // The next frame fills the last frame's cells again, and only them: cell
  // columns 5-7 and rows 3-4.
  reset_dirty_lists();
  std::fill(depth.begin(), depth.end(), uint16_t(5));
  mark_depth_cells();
  clear_depth_cells();
  keep_depth_cells();
  for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
    for (int32_t x = 0; x < SCREEN_WIDTH; ++x) {
      const bool inside = x >= 40 && x < 64 && y >= 24 && y < 40;
      ASSERT_EQ(depth[size_t(y * SCREEN_WIDTH + x)], inside ? 0xFFFF : 5) << x << "," << y;
    }
}

TEST_F(CellsTest, ResetEmptiesEveryList) {
  draw_log_add(1, 1, 2, 2);
  for (int i = 0; i < 900; ++i) draw_log_add(1, 1, 2, 2);
  add_dirty_rect(1, 1, 2, 2);
  add_dirty_point(3, 3);
  cockpit_rects.m_Count = 4;
  reset_dirty_lists();
  EXPECT_EQ(draw_log.m_Count + draw_log.m_Overflow + model_rects.m_Count + dirty_points.m_Count + cockpit_rects.m_Count,
            0);
}

}  // namespace
