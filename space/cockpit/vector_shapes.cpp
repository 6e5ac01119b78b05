// Vector shapes and bracket tables drawn with the flight's lines.
#include "space/cockpit/vector_shapes.h"

#include "engine/core/display.h"
#include "space/lines/lines.h"

namespace {

// Turns shape programs and bracket tables into draw_line calls on the screen canvas; shapes carry
// their own levels and bits, while brackets share the fixed pair here.
constexpr int32_t BRACKET_LEVELS = 16, BRACKET_BITS = 4;

}  // namespace

void draw_vector_shape(const int32_t* shape, int32_t words, int32_t x, int32_t y, float t) {
  run_vector_shape(shape, words, x, y, t, [](const SHAPE_LINE& l) {
    draw_line(&screen_canvas, l.m_X0, l.m_Y0, l.m_X1, l.m_Y1, l.m_Colour, l.m_Levels, l.m_Bits, 0);
  });
}

void draw_brackets(const BRACKET_SEGMENT* table, int32_t x, int32_t y, int32_t colour) {
  // Nothing marks a table's end, so each table passed in must hold all 15 segments.
  for (int32_t k = 0; k < BRACKET_SEGMENTS; ++k) {
    const BRACKET_SEGMENT& s = table[k];
    draw_line(&screen_canvas, x + s.m_X0, y + s.m_Y0, x + s.m_X1, y + s.m_Y1, colour, BRACKET_LEVELS, BRACKET_BITS,
              0);
  }
}
