// The interpreter of vector shapes: two pens, a saved point, a mark, a 2D
// rotation, the line colour and two line parameters, stepped word by word.
#include "space/cockpit/vector_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/display.h"
#include "platform/render3d/kit_math.h"
#include "space/lines/lines.h"

namespace {

constexpr double TURN_SCALE = 182.0;
constexpr double GATE_SCALE = 65536.0;
constexpr int32_t ARGUMENTS[] = {0, 1, 1, 1, 2, 2, 2, 1, 3, 5, 2, 1, 1, 1, 1};
constexpr int32_t BRACKET_LEVELS = 16, BRACKET_BITS = 4;

// A float kept to the integers before it is truncated toward zero.
int32_t trunc_int(double v) { return int32_t(std::clamp(v, -1e9, 1e9)); }

struct PENS {
  KIT_VECTOR2 m_Pen[2] = {};
  KIT_VECTOR2 m_Saved = {}, m_Mark = {};
  KIT_MATRIX23 m_Rotation = {};
  int32_t m_Colour = 0, m_Levels = 0, m_Bits = 0;

  KIT_VECTOR2& pen(int32_t p) { return m_Pen[p == 0 ? 0 : 1]; }
};

}  // namespace

void draw_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t) {
  PENS s;
  kit_matrix23_identity(&s.m_Rotation);
  const float fx = float(x), fy = float(y);
  int32_t at = 0;
  while (at < words) {
    const int32_t command = shape[at];
    if (command == VECTOR_END) return;
    if (command == VECTOR_LINE || command == VECTOR_END_GATE) {
      if (command == VECTOR_LINE)
        draw_line(&screen_canvas, trunc_int(fx + s.m_Pen[0].x), trunc_int(fy + s.m_Pen[0].y),
                  trunc_int(fx + s.m_Pen[1].x), trunc_int(fy + s.m_Pen[1].y), s.m_Colour, s.m_Levels, s.m_Bits, 0);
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
        const int32_t step = trunc_int(double(t) * TURN_SCALE) & 0xFFFF;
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
        const int32_t v = trunc_int(double(t) * GATE_SCALE);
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

void draw_brackets(const BRACKET_SEGMENT* table, int32_t x, int32_t y, int32_t colour) {
  for (int32_t k = 0; k < BRACKET_SEGMENTS; ++k) {
    const BRACKET_SEGMENT& s = table[k];
    draw_line(&screen_canvas, x + s.m_X0, y + s.m_Y0, x + s.m_X1, y + s.m_Y1, colour, BRACKET_LEVELS, BRACKET_BITS,
              0);
  }
}
