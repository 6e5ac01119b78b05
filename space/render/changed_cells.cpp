#include "space/render/changed_cells.h"

#include <algorithm>
#include <cstring>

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
  const int32_t column = std::clamp(p.m_X, 0, SCREEN_WIDTH - 1) / CELL_SIZE;
  const int32_t row = std::clamp(p.m_Y, 0, SCREEN_HEIGHT - 1) / CELL_SIZE;
  grid[row * CELL_COLUMNS + column] = 1;
}

void mark_all(uint8_t* grid) { std::memset(grid, 1, CELL_COUNT); }

// Calls run(row, first, last) for each horizontal run of marked cells.
template <class RUN>
void for_each_run(const uint8_t* grid, RUN run) {
  for (int32_t row = 0; row < CELL_ROWS; ++row) {
    const uint8_t* cells = grid + row * CELL_COLUMNS;
    for (int32_t c = 0; c < CELL_COLUMNS;) {
      if (!cells[c]) {
        ++c;
        continue;
      }
      const int32_t first = c;
      while (c < CELL_COLUMNS && cells[c]) ++c;
      run(row, first, c - 1);
    }
  }
}

void merge_into(uint8_t* merged, const uint8_t* grid, const uint8_t* previous) {
  std::memcpy(merged, grid, CELL_COUNT);
  merge_cell_grid(merged, previous);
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
    fill_canvas16(&depth_canvas, 0xFFFF);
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
  for_each_run(merged_cells, [](int32_t row, int32_t first, int32_t last) {
    // The bottom of present_rect is exclusive, its right inclusive.
    const CANVAS run{&screen_bitmap, first * CELL_SIZE, row * CELL_SIZE, (last + 1) * CELL_SIZE - 1,
                     row * CELL_SIZE + CELL_SIZE};
    present_rect(&run);
  });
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
  for (int32_t y = 0; y < CELL_SIZE; ++y) std::memset(pixel + size_t(y) * SCREEN_WIDTH, 0, size_t(n) * CELL_SIZE);
}

void merge_cell_grid(uint8_t* grid, const uint8_t* other) {
  for (int32_t i = 0; i < CELL_COUNT; ++i) grid[i] = uint8_t(grid[i] + other[i]);
}

void clear_cell_grid(uint8_t* grid) { std::memset(grid, 0, CELL_COUNT); }
