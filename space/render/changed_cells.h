// The changed-cell present of a flight: the screen as 80 x 60 cells of
// 8 x 8 pixels. What a frame draws leaves rectangles and points in the
// dirty lists; their cells are marked in cell grids, and at the start of the
// next frame only the runs of cells drawn in this frame or the one before
// are presented, then cleared to colour 0 in the frame buffer, and the depth
// buffer is reset to 0xFFFF only in the cells that 3D rendering touched.
//
// Per frame: mark_depth_cells, clear_depth_cells, keep_depth_cells;
// mark_screen_cells, present_screen_cells, keep_screen_cells,
// clear_screen_cells. A grid holds one byte a cell, row-major; a marked cell
// is 1 (a merged grid adds two grids, so 0-2).
//
// The model/line list holds 600 rectangles and the point list 602 points;
// what does not fit is counted as overflow. A frame in which a list (the
// DRAW_LOG too) overflowed marks every cell, so that drawing nobody recorded
// is still presented and cleared.
#pragma once

#include <cstdint>

#include "engine/gfx/canvas.h"
#include "platform/render3d/kit_render.h"

constexpr int32_t CELL_SIZE = 8;
constexpr int32_t CELL_COLUMNS = 80;
constexpr int32_t CELL_ROWS = 60;
constexpr int32_t CELL_COUNT = CELL_COLUMNS * CELL_ROWS;  // 4800
constexpr int32_t MODEL_RECT_CAPACITY = 600;
constexpr int32_t DIRTY_POINT_CAPACITY = 602;
constexpr int32_t COCKPIT_RECT_CAPACITY = 32;

using DIRTY_CELL_GRID = uint8_t[CELL_COUNT];

// Rectangles {x0, y0, x1, y1} (inclusive) of models drawn by the 3D kit and
// of lines.
struct DIRTY_RECT_LIST {
  int32_t m_Count = 0;
  int32_t m_Overflow = 0;  // rectangles that did not fit this frame
  DIRTY_RECT m_Rects[MODEL_RECT_CAPACITY];
};

struct DIRTY_POINT {
  int32_t m_X = 0;
  int32_t m_Y = 0;
};

// Single pixels: stars, space dust, cockpit points.
struct DIRTY_POINT_LIST {
  int32_t m_Count = 0;
  int32_t m_Overflow = 0;
  DIRTY_POINT m_Points[DIRTY_POINT_CAPACITY];
};

// The cockpit's own rectangles, emptied with the other lists.
struct COCKPIT_RECT_LIST {
  int32_t m_Count = 0;
  DIRTY_RECT m_Rects[COCKPIT_RECT_CAPACITY];
};

extern DIRTY_RECT_LIST model_rects;
extern DIRTY_POINT_LIST dirty_points;
extern COCKPIT_RECT_LIST cockpit_rects;

extern DIRTY_CELL_GRID depth_cells;
extern DIRTY_CELL_GRID prev_depth_cells;
extern DIRTY_CELL_GRID screen_cells;
extern DIRTY_CELL_GRID prev_screen_cells;
extern DIRTY_CELL_GRID merged_cells;

// A 16-bit canvas over the flight's depth buffer (640 x 480, row stride
// 1280 bytes); its clip is set for each run cleared. Empty until
// set_depth_buffer.
extern GFX_BITMAP depth_bitmap;
extern CANVAS depth_canvas;

// The flight's set-up: the depth canvas over its depth buffer (null: none,
// and clear_depth_cells then only works on the grids).
void set_depth_buffer(uint16_t* depth);

// The 3D kit's render-bounds callback: appends the rectangle to the
// model/line list.
void add_render_bounds(KIT_ACTOR* actor, KIT_MODEL* model, const KIT_BOUNDS* bounds);
// Appends a rectangle (a line's box) to the model/line list.
void add_dirty_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Appends a point to the point list.
void add_dirty_point(int32_t x, int32_t y);

void mark_depth_cells();
void clear_depth_cells();
void keep_depth_cells();
void mark_screen_cells();
void present_screen_cells();
void keep_screen_cells();
void clear_screen_cells();
// One frame's changed-cell work, in order: the depth cells marked, cleared
// and kept, then the screen cells marked, presented, kept and cleared.
void present_changed_cells();
// Empties the DRAW_LOG (count and overflow), the model/line list, the point
// list and the cockpit list.
void reset_dirty_lists();

// Zeroes n consecutive 8 x 8 blocks from the block whose first pixel is at
// pixel (8 rows of 8 n bytes at row stride 640).
void clear_cell_run(uint8_t* pixel, int32_t n);
// grid += other, byte by byte.
void merge_cell_grid(uint8_t* grid, const uint8_t* other);
void clear_cell_grid(uint8_t* grid);
