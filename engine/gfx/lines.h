// The clipped line drawer of the 2D library.
#pragma once

#include <cstdint>

#include "engine/gfx/bitmap.h"

// A routine that draws one pixel itself, given the pixel's x and y relative
// to the canvas.
using LINE_PIXEL_ROUTINE = void (*)(int32_t x, int32_t y);

// What a line draws with; the mode picks the field.
struct LINE_VALUE {
  LINE_VALUE(int32_t colour) : m_Colour(colour) {}
  LINE_VALUE(const uint8_t* table) : m_pTable(table) {}
  LINE_VALUE(LINE_PIXEL_ROUTINE routine) : m_pRoutine(routine) {}

  int32_t m_Colour = 0;                   // any other mode: the pixel becomes its low byte
  const uint8_t* m_pTable = nullptr;      // LINE_TABLE: the pixel d becomes table[d]
  LINE_PIXEL_ROUTINE m_pRoutine = nullptr;  // modes above LINE_TABLE: called per pixel
};

constexpr int32_t LINE_COLOUR = 0;
constexpr int32_t LINE_TABLE = 1;
constexpr int32_t LINE_ROUTINE = 2;

// Results besides the canvas errors (-1 empty bitmap, -2 empty clip).
constexpr int32_t LINE_WHOLE = 0;      // drawn whole
constexpr int32_t LINE_CUT = 1;        // drawn after cutting to the clip
constexpr int32_t LINE_INVISIBLE = 2;  // nothing of it is inside the clip

// Draws the line from (x0, y0) to (x1, y1), both ends included, relative to
// the canvas and cut to its drawable rectangle. The pixels inside are the
// ones the whole line would have.
int32_t draw_line_mode(const CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mode,
                       LINE_VALUE value);
