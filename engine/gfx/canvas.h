// Canvases, the draw log and the rectangle operations of the 2D library.
// Every x, y taken with a canvas counts from the canvas's left and top; a
// routine touches only the drawable rectangle: the clip rectangle clamped to
// the bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/bitmap.h"

// Result codes shared by the drawing routines.
constexpr int32_t GFX_DONE = 0;
constexpr int32_t GFX_EMPTY_BITMAP = -1;  // also: no shape set, or no such shape
constexpr int32_t GFX_EMPTY_CLIP = -2;    // the drawable rectangle is empty
constexpr int32_t GFX_OUTSIDE = -3;       // wholly outside the drawable rectangle
constexpr int32_t GFX_EMPTY_SOURCE = -4;  // empty source (box, rectangle, too big a shape)
constexpr int32_t GFX_NO_ROOM = -5;       // the output buffer is too small

// The clip rectangle clamped to the bitmap, in bitmap coordinates, inclusive.
struct DRAWABLE_RECT {
  int32_t m_Left = 0;
  int32_t m_Top = 0;
  int32_t m_Right = -1;
  int32_t m_Bottom = -1;
};

// The start of every drawing routine: GFX_EMPTY_BITMAP when the bitmap (or
// the canvas) is missing or empty, GFX_EMPTY_CLIP when the drawable rectangle
// is empty, else GFX_DONE with the rectangle in `out`.
int32_t drawable_rect(const CANVAS* canvas, DRAWABLE_RECT& out);

// The log of changed rectangles that the shape and text drawers feed.
constexpr int32_t DRAW_LOG_CAPACITY = 800;

struct DIRTY_RECT {
  int32_t m_X0 = 0;
  int32_t m_Y0 = 0;
  int32_t m_X1 = 0;
  int32_t m_Y1 = 0;
};

struct DRAW_LOG {
  int32_t m_Enabled = 1;
  int32_t m_Overflow = 0;  // boxes that did not fit
  int32_t m_Capacity = DRAW_LOG_CAPACITY;
  int32_t m_Count = 0;
  DIRTY_RECT m_Boxes[DRAW_LOG_CAPACITY];
  DIRTY_RECT* m_pFirstBox = m_Boxes;
};

extern DRAW_LOG draw_log;

// Stores the box when logging is on and there is room, else counts it as
// overflow (logging on) or does nothing (logging off).
void draw_log_add(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Every byte of the drawable rectangle becomes the colour's low 8 bits.
int32_t fill_canvas(const CANVAS* canvas, int32_t colour);
// Over a 16-bit bitmap: every pixel of the drawable rectangle becomes the
// value's low 16 bits.
int32_t fill_canvas16(const CANVAS* canvas, int32_t value);
// Copies the source canvas onto the destination so that the source point
// lands on the destination point, cut to both drawable rectangles; a fill
// value of 0-255 fills the destination region with it instead.
int32_t blit_canvas(const CANVAS* src, int32_t src_x, int32_t src_y, const CANVAS* dst, int32_t dst_x,
                    int32_t dst_y, int32_t fill);
// Copies a rectangle (given by its last column and row offsets) opaquely
// between two bitmaps, or within one, cut to both.
int32_t copy_bitmap_rect(GFX_BITMAP* src, GFX_BITMAP* dst, int32_t src_x, int32_t src_y, int32_t dst_x,
                         int32_t dst_y, int32_t last_x, int32_t last_y);

// Bitmaps and canvases on the general-purpose heap.
GFX_BITMAP* bitmap_create(int32_t width, int32_t height);
void bitmap_free(GFX_BITMAP* bitmap);
// Null only when right is left of left or bottom is above top.
CANVAS* canvas_create(GFX_BITMAP* bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);
void canvas_free(CANVAS* canvas);

// A list of rectangles of bitmaps, with a state per slot.
constexpr int32_t RECT_FREE = 0;
constexpr int32_t RECT_VISIBLE = 1;
constexpr int32_t RECT_COVERED = 2;  // another used entry of its bitmap contains it

struct RECT_LIST {
  CANVAS* m_pEntries = nullptr;
  int32_t* m_pStates = nullptr;
  int32_t m_Count = 0;
};

RECT_LIST* rect_list_create(int32_t n);
void rect_list_free(RECT_LIST* list);
void rect_list_clear(RECT_LIST* list);
// The slot used, or -1 when none is free.
int32_t rect_list_add(RECT_LIST* list, GFX_BITMAP* bitmap, int32_t left, int32_t top, int32_t right,
                      int32_t bottom);
int32_t rect_list_add_rect(RECT_LIST* list, const CANVAS* rect);
int32_t rect_list_remove(RECT_LIST* list, int32_t slot);
// Presents every visible entry with present_rect.
void rect_list_present(const RECT_LIST* list);
// 1 when a and b are of the same bitmap and b contains a (inclusive).
int32_t rect_inside(const CANVAS* a, const CANVAS* b);

// Mask run-length image: one s32 row offset per row, then the run bytes of
// all rows: bit 7 set for a run of key-coloured pixels, low 7 bits the
// length 1-127.
size_t mask_rle_size(const GFX_BITMAP* bitmap, uint8_t key, int32_t* rows);
// Encodes into `out` (which must hold mask_rle_size bytes), into a new
// buffer when `out` is null, or in place when `out` is the bitmap's own
// pixels (null when the encoding would not fit them). Returns the buffer; a
// new one is allocated with new[] and belongs to the caller.
uint8_t* mask_rle_encode(const GFX_BITMAP* bitmap, uint8_t* out, uint8_t key);
