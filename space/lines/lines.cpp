#include "space/lines/lines.h"

#include <algorithm>
#include <utility>

#include "space/render/changed_cells.h"

namespace {

constexpr int32_t STRIDE = 640;
constexpr int32_t SCREEN_LAST_X = 639;
constexpr int32_t SCREEN_LAST_Y = 479;

// Every position drawn.
struct SOLID {
  bool next() { return true; }
  bool far_end() const { return true; }
};

// Two drawn positions, three untouched; the phase from the dash.
struct DASHES {
  explicit DASHES(int32_t dash) {
    const int32_t n = dash - 1;
    if (n > 2) {
      m_On = 0;
      m_Off = dash - 4;
    } else {
      m_On = n;
      m_Off = 2;
    }
  }
  bool next() {
    if (m_On > 0) {
      --m_On;
      return true;
    }
    if (m_Off > 0) {
      --m_Off;
      return false;
    }
    m_On = m_Off = 2;
    return false;
  }
  bool far_end() const { return m_On > 0; }
  int32_t m_On, m_Off;
};

// The walk of a clipped segment: plain pixels along the horizontal,
// vertical and 45-degree lines, else the main pixel and its neighbour
// shaded by the top bits of the error accumulator.
template <typename PATTERN>
void walk_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
               int32_t bits, PATTERN pattern) {
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  uint8_t* p = canvas->m_pBitmap->m_pPixels + STRIDE * y0 + x0;
  const uint8_t full = uint8_t(colour);
  if (pattern.next()) *p = full;
  const int32_t sx = x1 >= x0 ? 1 : -1;
  const int32_t dx = x1 >= x0 ? x1 - x0 : x0 - x1, dy = y1 - y0;

  if (dy == 0 || dx == 0 || dx == dy) {
    const int32_t step = (dx ? sx : 0) + (dy ? STRIDE : 0);
    for (int32_t i = std::max(dx, dy); i > 0; --i) {
      p += step;
      if (pattern.next()) *p = full;
    }
    return;
  }

  const uint32_t mask = uint32_t(levels - 1);
  const int32_t shift = std::clamp(32 - bits, 0, 32);
  uint32_t e = 0;
  const bool steep = dy > dx;
  // The minor axis moves when the accumulator wraps; the neighbour lies
  // beside the main pixel across the major axis.
  const uint32_t step = steep ? ((uint32_t(dx) << 16) / uint32_t(dy)) << 16 : ((uint32_t(dy) << 16) / uint32_t(dx)) << 16;
  const int32_t major = steep ? STRIDE : sx, minor = steep ? sx : STRIDE;
  for (int32_t i = (steep ? dy : dx) - 1; i > 0; --i) {
    const uint32_t before = e;
    e += step;
    if (e < before) p += minor;
    p += major;
    const uint32_t t = uint32_t(uint64_t(e) >> shift);
    if (pattern.next()) {
      p[0] = uint8_t(full - t);
      p[minor] = uint8_t(full - (mask ^ t));
    }
  }
  if (pattern.far_end()) p[STRIDE + sx] = full;
}

// The outcode against the clip rectangle, inclusive on all sides.
int32_t outcode(int64_t x, int64_t y, const CANVAS& c) {
  return (y > c.m_Bottom ? 1 : 0) | (y < c.m_Top ? 2 : 0) | (x > c.m_Right ? 4 : 0) | (x < c.m_Left ? 8 : 0);
}

// a0 + (edge - b0) (a1 - a0) / (b1 - b0), truncating toward zero. Far end
// points from projections overflow 32-bit products, so the product is
// formed wider and the result lies between a0 and a1.
int64_t cut(int64_t a0, int64_t b0, int64_t a1, int64_t b1, int64_t edge) {
  return a0 + int64_t(__int128(edge - b0) * (a1 - a0) / (b1 - b0));
}

}  // namespace

void draw_aa_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
                  int32_t bits) {
  walk_line(canvas, x0, y0, x1, y1, colour, levels, bits, SOLID{});
}

void draw_dashed_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                      int32_t levels, int32_t bits, int32_t dash) {
  walk_line(canvas, x0, y0, x1, y1, colour, levels, bits, DASHES(dash));
}

CLIPPED_LINE clip_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                       int32_t levels, int32_t bits, int32_t dash) {
  const CANVAS& c = *canvas;
  int64_t ax = int64_t(x0) + c.m_Left, ay = int64_t(y0) + c.m_Top;
  int64_t bx = int64_t(x1) + c.m_Left, by = int64_t(y1) + c.m_Top;
  int32_t code_a = outcode(ax, ay, c), code_b = outcode(bx, by, c);
  CLIPPED_LINE line;
  for (;;) {
    if (!(code_a | code_b)) break;
    if (code_a & code_b) return line;
    const bool first = code_a != 0;
    const int32_t code = first ? code_a : code_b;
    int64_t x, y;
    if (code & 1) {
      x = cut(ax, ay, bx, by, c.m_Bottom), y = c.m_Bottom;
    } else if (code & 2) {
      x = cut(ax, ay, bx, by, c.m_Top), y = c.m_Top;
    } else if (code & 4) {
      y = cut(ay, ax, by, bx, c.m_Right), x = c.m_Right;
    } else {
      y = cut(ay, ax, by, bx, c.m_Left), x = c.m_Left;
    }
    if (first) {
      ax = x, ay = y, code_a = outcode(ax, ay, c);
    } else {
      bx = x, by = y, code_b = outcode(bx, by, c);
    }
  }
  line.m_fVisible = true;
  line.m_X0 = int32_t(std::clamp<int64_t>(ax, 0, SCREEN_LAST_X));
  line.m_Y0 = int32_t(std::clamp<int64_t>(ay, 0, SCREEN_LAST_Y));
  line.m_X1 = int32_t(std::clamp<int64_t>(bx, 0, SCREEN_LAST_X));
  line.m_Y1 = int32_t(std::clamp<int64_t>(by, 0, SCREEN_LAST_Y));
  if (dash == 0)
    draw_aa_line(canvas, line.m_X0, line.m_Y0, line.m_X1, line.m_Y1, colour, levels, bits);
  else
    draw_dashed_line(canvas, line.m_X0, line.m_Y0, line.m_X1, line.m_Y1, colour, levels, bits, dash);
  return line;
}

void draw_line(CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
               int32_t bits, int32_t dash) {
  const CLIPPED_LINE line = clip_line(canvas, x0, y0, x1, y1, colour, levels, bits, dash);
  if (!line.m_fVisible) return;
  // A full list marks every cell instead of writing past its end.
  add_dirty_rect(std::min(line.m_X0, line.m_X1), std::min(line.m_Y0, line.m_Y1), std::max(line.m_X0, line.m_X1),
                 std::max(line.m_Y0, line.m_Y1));
}
