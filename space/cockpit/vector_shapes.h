// Vector shapes: small programs of s32 words (a command and its arguments)
// that draw animated line figures over the 3D scene with draw_line, at a
// screen point and a parameter t of 0.0-1.0; and the overlay's bracket
// tables. The shapes and tables are compiled by make_tables from their
// readable source (tools/writers/space/vector_shape_writer.h).
#pragma once

#include <cstdint>

// The commands of a vector shape.
enum : int32_t {
  VECTOR_COLOUR = 1,   // c: the line colour
  VECTOR_LEVELS = 2,   // v: the lines' second parameter (shade levels)
  VECTOR_BITS = 3,     // v: the lines' third parameter
  VECTOR_PEN_0 = 4,    // x, y: pen 0 = (x, y)
  VECTOR_PEN_1 = 5,    // x, y: pen 1 = (x, y)
  VECTOR_ROTATE = 6,   // a0, a1: the rotation by (a1 - a0) x (t x 182) angle units
  VECTOR_TURN = 7,     // p: pen p turned by the rotation
  VECTOR_MOVE = 8,     // p, dx, dy: pen p moved
  VECTOR_LERP = 9,     // p, x0, x1, y0, y1: pen p moved by the point between, at t
  VECTOR_GATE = 10,    // lo, hi: unless t x 65536 lies in lo-hi, skip past the next end of gate
  VECTOR_SAVE = 11,    // p: the saved point = pen p
  VECTOR_RESTORE = 12, // p: pen p = the saved point
  VECTOR_MARK = 13,    // p: the mark = pen p
  VECTOR_RECALL = 14,  // p: pen p = the mark
  VECTOR_LINE = 0x4000,
  VECTOR_END = 0x10000,
  VECTOR_END_GATE = 0x10001,
};

// A line of a bracket table, offsets from the marked point.
struct BRACKET_SEGMENT {
  int16_t m_X0, m_Y0, m_X1, m_Y1;
};
constexpr int32_t BRACKET_SEGMENTS = 15;

// The missile-lock marker, drawn with t the lock's progress.
constexpr int32_t LOCK_SHAPE_WORDS = 398;
extern const int32_t LOCK_SHAPE[LOCK_SHAPE_WORDS];
// A target in gun range, one out of it, and the nav point.
extern const BRACKET_SEGMENT IN_RANGE_BRACKETS[BRACKET_SEGMENTS];
extern const BRACKET_SEGMENT OUT_OF_RANGE_BRACKETS[BRACKET_SEGMENTS];
extern const BRACKET_SEGMENT NAV_BRACKETS[BRACKET_SEGMENTS];

// Interprets the shape's words on the screen canvas at (x, y) with the
// parameter t. An unknown command prints "Error! Unknown shape command %d\n"
// on the standard output and ends the drawing.
void draw_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t);
// The table's segments at (x, y) in the colour, as the overlay draws them.
void draw_brackets(const BRACKET_SEGMENT* table, int32_t x, int32_t y, int32_t colour);
