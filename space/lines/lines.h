// The flight's thin lines on the screen canvas: clipped to the canvas,
// anti-aliased two pixels wide down a ramp of palette shades (colour is the
// brightest of levels entries, colour - k the k-th dimmer), solid or in
// marching dashes. Pixels are written at row stride 640 and kept inside
// the 640 x 480 screen; each visible line logs its box in the model/line
// dirty list, so that the changed-cell present shows and later clears it.
#pragma once

#include <cstdint>

#include "engine/gfx/bitmap.h"

// The segment from (x0, y0) to (x1, y1), relative to the canvas's clip left
// and top; dash 0 solid, else dashed with that phase.
void draw_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
               int32_t bits, int32_t dash);

// What clip_line leaves: whether anything is visible and the end points
// drawn, in bitmap coordinates.
struct CLIPPED_LINE {
  bool m_fVisible = false;
  int32_t m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
};

// Clips the segment to the canvas's clip rectangle (products and quotients
// in 64 bits, truncating toward zero), clamps it to the screen and draws it.
CLIPPED_LINE clip_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                       int32_t levels, int32_t bits, int32_t dash);

// An already clipped segment in bitmap coordinates: solid, or dashed with a
// pattern of two drawn positions and three untouched ones (dash 1-5 shift
// it).
void draw_aa_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
                  int32_t bits);
void draw_dashed_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                      int32_t levels, int32_t bits, int32_t dash);
