#include "space/render/changed_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/core/display.h"

DIRTY_RECT_LIST model_rects;
DIRTY_POINT_LIST dirty_points;
COCKPIT_RECT_LIST cockpit_rects;

DIRTY_CELL_GRID depth_cells;
DIRTY_CELL_GRID prev_depth_cells;
DIRTY_CELL_GRID screen_cells;
DIRTY_CELL_GRID prev_screen_cells;
DIRTY_CELL_GRID merged_cells;

GFX_BITMAP depth_bitmap;
CANVAS depth_canvas;

namespace {

// Floor division by the cell size, also for negative coordinates.
int32_t cell_of(int32_t v) { return v >> 3; }

// Marks the cells of the rectangle and the cells one beyond its right and
// bottom edges, cut to the grid.
void mark_rect(uint8_t* grid, const DIRTY_RECT& r) {
  if ((r.m_X1 < r.m_X0 && r.m_X0 >= 0) || r.m_X1 < 0 || r.m_X0 >= SCREEN_WIDTH) return;
  if ((r.m_Y1 < r.m_Y0 && r.m_Y0 >= 0) || r.m_Y1 < 0 || r.m_Y0 >= SCREEN_HEIGHT) return;
  // 64-bit: a rectangle from data may span any s32 range.
  const int64_t columns = (int64_t(r.m_X1) - r.m_X0 + 16) / CELL_SIZE;
  const int64_t rows = (int64_t(r.m_Y1) - r.m_Y0 + 16) / CELL_SIZE;
  const int32_t first_column = cell_of(r.m_X0), first_row = cell_of(r.m_Y0);
  const int32_t left = std::max(first_column, 0);
  const int32_t right = int32_t(std::min<int64_t>(first_column + columns - 1, CELL_COLUMNS - 1));
  const int32_t top = std::max(first_row, 0);
  const int32_t bottom = int32_t(std::min<int64_t>(first_row + rows - 1, CELL_ROWS - 1));
  if (left > right) return;
  for (int32_t row = top; row <= bottom; ++row)
    std::memset(grid + row * CELL_COLUMNS + left, 1, size_t(right - left + 1));
}

void mark_point(uint8_t* grid, const DIRTY_POINT& p) {
  const int32_t column = cell_of(std::clamp(p.m_X, 0, SCREEN_WIDTH - 1));
  const int32_t row = cell_of(std::clamp(p.m_Y, 0, SCREEN_HEIGHT - 1));
  grid[row * CELL_COLUMNS + column] = 1;
}

void mark_all(uint8_t* grid) { std::memset(grid, 1, CELL_COUNT); }

// The 8 cells from grid, as one word (0: none marked).
uint64_t cell_word(const uint8_t* grid) {
  uint64_t w;
  std::memcpy(&w, grid, sizeof w);
  return w;
}

// Bit i set when byte i of the word (cell i of 8) is not 0: each byte's top
// bit tells it, and the multiplication gathers the eight into the top byte.
uint64_t marked_bits(uint64_t w) {
  constexpr uint64_t LOW = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t tops = (((w & LOW) + LOW) | w) & ~LOW;
  return (tops >> 7) * 0x0102040810204080ull >> 56;
}

// A row's cells as bits: columns 0-63 in the first word, 64-79 in the
// second.
struct ROW_BITS {
  uint64_t m_Bits[2];
};

// The row of 80 cells from cells (the words written out, I being 0-7).
template <size_t... I>
ROW_BITS row_bits(const uint8_t* cells, std::index_sequence<I...>) {
  return {{(... | (marked_bits(cell_word(cells + 8 * I)) << (8 * I))),
           marked_bits(cell_word(cells + 64)) | marked_bits(cell_word(cells + 72)) << 8}};
}

// The first column from c on whose bit is set; CELL_COLUMNS when none.
int32_t next_column(const ROW_BITS& row, int32_t c) {
  if (c < 64) {
    if (const uint64_t m = row.m_Bits[0] & (~0ull << c)) return std::countr_zero(m);
    c = 64;
  }
  const uint64_t m = row.m_Bits[1] & (~0ull << (c - 64));
  return m ? 64 + std::countr_zero(m) : CELL_COLUMNS;
}

// Calls run(row, first, last) for each horizontal run of marked cells, row
// by row, left to right.
template <class RUN>
void for_each_run(const uint8_t* grid, RUN run) {
  static_assert(CELL_COLUMNS == 80);
  for (int32_t row = 0; row < CELL_ROWS; ++row) {
    const uint8_t* cells = grid + row * CELL_COLUMNS;
    const ROW_BITS marked = row_bits(cells, std::make_index_sequence<8>());
    if (!(marked.m_Bits[0] | marked.m_Bits[1])) continue;
    const ROW_BITS unmarked{{~marked.m_Bits[0], ~marked.m_Bits[1] & 0xFFFF}};
    for (int32_t first = next_column(marked, 0); first < CELL_COLUMNS;) {
      const int32_t end = next_column(unmarked, first);
      run(row, first, end - 1);
      first = end < CELL_COLUMNS ? next_column(marked, end) : CELL_COLUMNS;
    }
  }
}

// A run of marked cells: its row and first and last columns.
struct CELL_RUN {
  int32_t m_Row, m_First, m_Last;
};
// A row holds at most 40 runs (every other cell).
constexpr int32_t MAX_RUNS = CELL_ROWS * (CELL_COLUMNS / 2);
// How many runs ahead present_screen_cells fetches source rows.
constexpr int32_t RUNS_AHEAD = 3;

// Fills the clip rectangle of the depth canvas with 0xFFFF: all ones in both
// bytes, so each row is one fill.
void fill_depth_clip() {
  const size_t stride = size_t(depth_bitmap.m_LastX + 1) * 2;
  const size_t bytes = size_t(depth_canvas.m_Right - depth_canvas.m_Left + 1) * 2;
  uint8_t* row = depth_bitmap.m_pPixels + size_t(depth_canvas.m_Top) * stride + size_t(depth_canvas.m_Left) * 2;
  for (int32_t y = depth_canvas.m_Top; y <= depth_canvas.m_Bottom; ++y, row += stride) std::memset(row, 0xFF, bytes);
}

// merged = grid + previous, cell by cell, in one pass over three separate
// grids (which lets the compiler add many cells at once).
void merge_into(uint8_t* __restrict merged, const uint8_t* __restrict grid, const uint8_t* __restrict previous) {
  for (int32_t i = 0; i < CELL_COUNT; ++i) merged[i] = uint8_t(grid[i] + previous[i]);
}

}  // namespace

void set_depth_buffer(uint16_t* depth) {
  depth_bitmap = depth ? GFX_BITMAP{reinterpret_cast<uint8_t*>(depth), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1}
                       : GFX_BITMAP{};
  depth_canvas = CANVAS{&depth_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
}

void add_render_bounds(KIT_ACTOR*, KIT_MODEL*, const KIT_BOUNDS* bounds) {
  add_dirty_rect(bounds->m_MinX, bounds->m_MinY, bounds->m_MaxX, bounds->m_MaxY);
}

void add_dirty_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (model_rects.m_Count >= MODEL_RECT_CAPACITY) {
    ++model_rects.m_Overflow;
    return;
  }
  model_rects.m_Rects[model_rects.m_Count++] = {x0, y0, x1, y1};
}

void add_dirty_point(int32_t x, int32_t y) {
  if (dirty_points.m_Count >= DIRTY_POINT_CAPACITY) {
    ++dirty_points.m_Overflow;
    return;
  }
  dirty_points.m_Points[dirty_points.m_Count++] = {x, y};
}

void mark_depth_cells() {
  if (model_rects.m_Overflow) return mark_all(depth_cells);
  for (int32_t i = 0; i < model_rects.m_Count; ++i) mark_rect(depth_cells, model_rects.m_Rects[i]);
}

void clear_depth_cells() {
  merge_into(merged_cells, depth_cells, prev_depth_cells);
  if (!depth_bitmap.m_pPixels) return;
  for_each_run(merged_cells, [](int32_t row, int32_t first, int32_t last) {
    depth_canvas.m_Left = first * CELL_SIZE;
    depth_canvas.m_Top = row * CELL_SIZE;
    depth_canvas.m_Right = (last + 1) * CELL_SIZE - 1;
    depth_canvas.m_Bottom = row * CELL_SIZE + CELL_SIZE - 1;
    fill_depth_clip();
  });
}

void keep_depth_cells() {
  std::memcpy(prev_depth_cells, depth_cells, CELL_COUNT);
  clear_cell_grid(depth_cells);
}

void mark_screen_cells() {
  // Drawing that a full list could not record is somewhere on the screen.
  if (draw_log.m_Overflow || model_rects.m_Overflow || dirty_points.m_Overflow) return mark_all(screen_cells);
  for (int32_t i = 0; i < draw_log.m_Count; ++i) mark_rect(screen_cells, draw_log.m_pFirstBox[i]);
  for (int32_t i = 0; i < model_rects.m_Count; ++i) mark_rect(screen_cells, model_rects.m_Rects[i]);
  for (int32_t i = 0; i < dirty_points.m_Count; ++i) mark_point(screen_cells, dirty_points.m_Points[i]);
}

void present_screen_cells() {
  merge_into(merged_cells, screen_cells, prev_screen_cells);
  // The runs are listed first, so that the rows of a run a few ahead can be
  // fetched while this one is converted (the runs of a flight's frame are
  // mostly single cells far apart, which the processor does not foresee).
  static CELL_RUN runs[MAX_RUNS];
  int32_t count = 0;
  for_each_run(merged_cells, [&count](int32_t row, int32_t first, int32_t last) { runs[count++] = {row, first, last}; });
  // The runs share one lock of the screen.
  begin_rect_presents();
  const uint8_t* pixels = screen_bitmap.m_pPixels;
  for (int32_t i = 0; i < count; ++i) {
    if (pixels && i + RUNS_AHEAD < count) {
      const CELL_RUN& ahead = runs[i + RUNS_AHEAD];
      const uint8_t* p = pixels + size_t(ahead.m_Row) * CELL_SIZE * SCREEN_WIDTH + size_t(ahead.m_First) * CELL_SIZE;
      for (int32_t y = 0; y < CELL_SIZE; ++y) __builtin_prefetch(p + size_t(y) * SCREEN_WIDTH);
    }
    // The bottom of present_rect is exclusive, its right inclusive.
    const CELL_RUN& r = runs[i];
    const CANVAS run{&screen_bitmap, r.m_First * CELL_SIZE, r.m_Row * CELL_SIZE, (r.m_Last + 1) * CELL_SIZE - 1,
                     r.m_Row * CELL_SIZE + CELL_SIZE};
    present_rect(&run);
  }
  end_rect_presents();
}

void keep_screen_cells() {
  std::memcpy(prev_screen_cells, screen_cells, CELL_COUNT);
  clear_cell_grid(screen_cells);
}

void clear_screen_cells() {
  if (uint8_t* pixels = screen_bitmap.m_pPixels)
    for_each_run(merged_cells, [pixels](int32_t row, int32_t first, int32_t last) {
      clear_cell_run(pixels + size_t(row) * CELL_SIZE * SCREEN_WIDTH + size_t(first) * CELL_SIZE, last - first + 1);
    });
  reset_dirty_lists();
}

void present_changed_cells() {
  mark_depth_cells();
  clear_depth_cells();
  keep_depth_cells();
  mark_screen_cells();
  present_screen_cells();
  keep_screen_cells();
  clear_screen_cells();
}

void reset_dirty_lists() {
  draw_log.m_Count = 0;
  draw_log.m_Overflow = 0;
  model_rects.m_Count = 0;
  model_rects.m_Overflow = 0;
  dirty_points.m_Count = 0;
  dirty_points.m_Overflow = 0;
  cockpit_rects.m_Count = 0;
}

void clear_cell_run(uint8_t* pixel, int32_t n) {
  // A run of a few cells by 16-byte stores a row, the last one ending at the
  // run's end (overlapping the one before); a single cell a word a row; a
  // long run row by row.
  static_assert(CELL_SIZE == sizeof(uint64_t));
  constexpr int32_t SHORT_RUN = 8;
  if (n < 1) return;
  const size_t bytes = size_t(n) * CELL_SIZE;
  if (n > SHORT_RUN) {
    for (int32_t y = 0; y < CELL_SIZE; ++y) std::memset(pixel + size_t(y) * SCREEN_WIDTH, 0, bytes);
    return;
  }
  if (n == 1) {
    constexpr uint64_t ZERO = 0;
    for (int32_t y = 0; y < CELL_SIZE; ++y) std::memcpy(pixel + size_t(y) * SCREEN_WIDTH, &ZERO, sizeof ZERO);
    return;
  }
  constexpr uint8_t ZERO[16] = {};
  for (int32_t y = 0; y < CELL_SIZE; ++y) {
    uint8_t* row = pixel + size_t(y) * SCREEN_WIDTH;
    for (size_t i = 0; i + 16 < bytes; i += 16) std::memcpy(row + i, ZERO, 16);
    std::memcpy(row + bytes - 16, ZERO, 16);
  }
}

void merge_cell_grid(uint8_t* grid, const uint8_t* other) {
  // Eight byte sums a word: the low 7 bits added apart from the top bits,
  // which are put back by exclusive or, so that no carry crosses a byte.
  static_assert(CELL_COUNT % 8 == 0);
  constexpr uint64_t LOW = 0x7F7F7F7F7F7F7F7Full, HIGH = ~LOW;
  for (int32_t i = 0; i < CELL_COUNT; i += 8) {
    const uint64_t a = cell_word(grid + i), b = cell_word(other + i);
    const uint64_t sum = ((a & LOW) + (b & LOW)) ^ ((a ^ b) & HIGH);
    std::memcpy(grid + i, &sum, sizeof sum);
  }
}

void clear_cell_grid(uint8_t* grid) { std::memset(grid, 0, CELL_COUNT); }
