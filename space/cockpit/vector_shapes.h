// Vector shapes: small programs of s32 words (a command and its arguments)
// that draw animated line figures over the 3D scene with draw_line, at a
// screen point and a parameter t of 0.0-1.0; and the overlay's bracket
// tables. The shapes and tables are compiled by make_tables from their
// readable source (tools/writers/space/vector_shape_writer.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/render3d/kit_math.h"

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

// A line a shape draws: screen points, colour and the two line parameters.
struct SHAPE_LINE {
  int32_t m_X0, m_Y0, m_X1, m_Y1;
  int32_t m_Colour, m_Levels, m_Bits;
};

// Interprets the shape's words at (x, y) with the parameter t, handing each
// line to the sink; never reads past the words, also inside a gate being
// skipped. An unknown command prints "Error! Unknown shape command %d\n" on
// the standard output and ends the shape.
template <typename SINK>
void run_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t, SINK&& sink);

// The shape drawn on the screen canvas with draw_line.
void draw_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t);
// The table's segments at (x, y) in the colour, as the overlay draws them.
void draw_brackets(const BRACKET_SEGMENT* table, int32_t x, int32_t y, int32_t colour);

namespace ves::vector_shape_detail {

// Arguments of commands 0-14.
constexpr int32_t ARGUMENTS[] = {0, 1, 1, 1, 2, 2, 2, 1, 3, 5, 2, 1, 1, 1, 1};

// A number kept to the integers before it is truncated toward zero.
inline int32_t trunc_int(double v) { return int32_t(std::clamp(v, -1e9, 1e9)); }

struct PENS {
  KIT_VECTOR2 m_Pen[2] = {};
  KIT_VECTOR2 m_Saved = {}, m_Mark = {};
  KIT_MATRIX23 m_Rotation = {};
  int32_t m_Colour = 0, m_Levels = 0, m_Bits = 0;

  KIT_VECTOR2& pen(int32_t p) { return m_Pen[p == 0 ? 0 : 1]; }
};

}  // namespace ves::vector_shape_detail

template <typename SINK>
void run_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t, SINK&& sink) {
  using namespace ves::vector_shape_detail;
  PENS s;
  kit_matrix23_identity(&s.m_Rotation);
  const float fx = float(x), fy = float(y);
  int32_t at = 0;
  while (at < words) {
    const int32_t command = shape[at];
    if (command == VECTOR_END) return;
    if (command == VECTOR_LINE || command == VECTOR_END_GATE) {
      if (command == VECTOR_LINE)
        sink(SHAPE_LINE{trunc_int(fx + s.m_Pen[0].x), trunc_int(fy + s.m_Pen[0].y), trunc_int(fx + s.m_Pen[1].x),
                         trunc_int(fy + s.m_Pen[1].y), s.m_Colour, s.m_Levels, s.m_Bits});
      ++at;
      continue;
    }
    if (command < VECTOR_COLOUR || command > VECTOR_RECALL) {
      std::printf("Error! Unknown shape command %d\n", command);
      return;
    }
    // A command cut off by the end of the words ends the shape.
    if (at + ARGUMENTS[command] >= words) return;
    const int32_t* a = shape + at + 1;
    at += 1 + ARGUMENTS[command];
    switch (command) {
      case VECTOR_COLOUR: s.m_Colour = a[0]; break;
      case VECTOR_LEVELS: s.m_Levels = a[0]; break;
      case VECTOR_BITS: s.m_Bits = a[0]; break;
      case VECTOR_PEN_0: s.m_Pen[0] = {float(a[0]), float(a[1])}; break;
      case VECTOR_PEN_1: s.m_Pen[1] = {float(a[0]), float(a[1])}; break;
      case VECTOR_ROTATE: {
        const int32_t step = trunc_int(double(t) * 182.0) & 0xFFFF;
        kit_matrix23_rotate(&s.m_Rotation, KIT_ANGLE(uint32_t(a[1] - a[0]) * uint32_t(step)));
        break;
      }
      case VECTOR_TURN: {
        KIT_VECTOR2& p = s.pen(a[0]);
        const KIT_VECTOR2 from = p;
        kit_matrix23_apply_vector(&p, &from, &s.m_Rotation);
        break;
      }
      case VECTOR_MOVE: s.pen(a[0]).x += float(a[1]), s.pen(a[0]).y += float(a[2]); break;
      case VECTOR_LERP:
        s.pen(a[0]).x += float(a[1] + trunc_int(t * float(a[2] - a[1])));
        s.pen(a[0]).y += float(a[3] + trunc_int(t * float(a[4] - a[3])));
        break;
      case VECTOR_GATE: {
        const int32_t v = trunc_int(double(t) * 65536.0);
        if (v >= a[0] && v <= a[1]) break;
        // Word by word, never past the shape's words.
        while (at < words && shape[at] != VECTOR_END_GATE) ++at;
        ++at;
        break;
      }
      case VECTOR_SAVE: s.m_Saved = s.pen(a[0]); break;
      case VECTOR_RESTORE: s.pen(a[0]) = s.m_Saved; break;
      case VECTOR_MARK: s.m_Mark = s.pen(a[0]); break;
      case VECTOR_RECALL: s.pen(a[0]) = s.m_Mark; break;
    }
  }
}
