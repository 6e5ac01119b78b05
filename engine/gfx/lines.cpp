// Lines: vertical and horizontal ones clamped to the drawable rectangle,
// others stepped along the major axis with a 32-bit fixed-point accumulator
// whose carries move the minor axis.
#include "engine/gfx/lines.h"

#include <algorithm>
#include <cstddef>

#include "engine/gfx/canvas.h"

namespace {

using u128 = unsigned __int128;

struct PEN {
  const CANVAS* canvas;
  uint8_t* pixels;
  int64_t stride;
  int32_t mode;
  const LINE_VALUE& value;

  // One pixel at bitmap coordinates (x, y), inside the drawable rectangle.
  void plot(int64_t x, int64_t y) const {
    if (mode > LINE_TABLE) {
      if (value.m_pRoutine) value.m_pRoutine(int32_t(x - canvas->m_Left), int32_t(y - canvas->m_Top));
      return;
    }
    uint8_t& p = pixels[y * stride + x];
    if (mode == LINE_TABLE) {
      if (value.m_pTable) p = value.m_pTable[p];
    } else {
      p = uint8_t(value.m_Colour);
    }
  }
};

// Steps along one axis from a to b (both included) at a fixed other
// coordinate, a and b already inside the rectangle.
void straight(const PEN& pen, bool vertical, int64_t fixed, int64_t a, int64_t b) {
  int64_t step = a <= b ? 1 : -1;
  for (int64_t i = a;; i += step) {
    if (vertical)
      pen.plot(fixed, i);
    else
      pen.plot(i, fixed);
    if (i == b) break;
  }
}

// The number of minor-axis carries after k steps from the first end point.
uint64_t carries(uint32_t slope, uint64_t k) { return uint64_t(((u128(1) << 31) + u128(slope) * k) >> 32); }

// The first step after which the carries reach c.
uint64_t first_step_with(uint32_t slope, uint64_t c) {
  if (c == 0) return 0;
  u128 need = (u128(c) << 32) - (u128(1) << 31);
  return uint64_t((need + slope - 1) / slope);
}

// Draws count pixels from p, stepping major each time and minor at each carry
// of the accumulator.
template <class INK>
void step_pixels(uint8_t* p, int64_t count, uint32_t acc, uint32_t slope, ptrdiff_t major, ptrdiff_t minor, INK ink) {
  for (;;) {
    ink(*p);
    if (--count == 0) break;  // never a step past the last pixel
    p += major;
    uint32_t next = acc + slope;
    if (next < acc) p += minor;
    acc = next;
  }
}

}  // namespace

int32_t draw_line_mode(const CANVAS* canvas, int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1, int32_t mode,
                       LINE_VALUE value) {
  DRAWABLE_RECT r;
  int32_t valid = drawable_rect(canvas, r);
  if (valid != GFX_DONE) return valid;
  GFX_BITMAP* bitmap = canvas->m_pBitmap;
  PEN pen{canvas, bitmap->m_pPixels, int64_t(bitmap->m_LastX) + 1, mode, value};
  int64_t x0 = int64_t(cx0) + canvas->m_Left, y0 = int64_t(cy0) + canvas->m_Top;
  int64_t x1 = int64_t(cx1) + canvas->m_Left, y1 = int64_t(cy1) + canvas->m_Top;

  if (x0 == x1 || y0 == y1) {
    bool vertical = x0 == x1;
    int64_t fixed = vertical ? x0 : y0;
    int64_t a = vertical ? y0 : x0, b = vertical ? y1 : x1;
    int64_t fixed_lo = vertical ? r.m_Left : r.m_Top, fixed_hi = vertical ? r.m_Right : r.m_Bottom;
    int64_t lo = vertical ? r.m_Top : r.m_Left, hi = vertical ? r.m_Bottom : r.m_Right;
    if (fixed < fixed_lo || fixed > fixed_hi || (a < lo && b < lo) || (a > hi && b > hi)) return LINE_INVISIBLE;
    straight(pen, vertical, fixed, std::clamp(a, lo, hi), std::clamp(b, lo, hi));
    return LINE_WHOLE;
  }

  // The major axis M has the larger extent; N is the minor one.
  bool x_major = (x1 > x0 ? x1 - x0 : x0 - x1) >= (y1 > y0 ? y1 - y0 : y0 - y1);
  int64_t m0 = x_major ? x0 : y0, m1 = x_major ? x1 : y1;
  int64_t n0 = x_major ? y0 : x0, n1 = x_major ? y1 : x1;
  int64_t m_lo = x_major ? r.m_Left : r.m_Top, m_hi = x_major ? r.m_Right : r.m_Bottom;
  int64_t n_lo = x_major ? r.m_Top : r.m_Left, n_hi = x_major ? r.m_Bottom : r.m_Right;
  int64_t m_step = m1 > m0 ? 1 : -1, n_step = n1 > n0 ? 1 : -1;
  uint64_t m_extent = uint64_t(m1 > m0 ? m1 - m0 : m0 - m1);
  uint64_t n_extent = uint64_t(n1 > n0 ? n1 - n0 : n0 - n1);
  uint32_t slope = n_extent == m_extent ? 0xFFFFFFFFu : uint32_t((u128(n_extent) << 32) / m_extent);

  // The steps k (0 at the first end point) whose pixel lies inside: the
  // major axis bounds k directly, the minor axis through the carries.
  int64_t k_lo = 0, k_hi = int64_t(m_extent);
  auto bound = [&](int64_t from, int64_t to) {  // steps from..to, as distances along an axis
    k_lo = std::max(k_lo, from);
    k_hi = std::min(k_hi, to);
  };
  if (m_step > 0)
    bound(m_lo - m0, m_hi - m0);
  else
    bound(m0 - m_hi, m0 - m_lo);
  int64_t c_lo = n_step > 0 ? n_lo - n0 : n0 - n_hi;  // carries that put the pixel inside
  int64_t c_hi = n_step > 0 ? n_hi - n0 : n0 - n_lo;
  if (c_hi < 0 || c_lo > int64_t(n_extent)) return LINE_INVISIBLE;
  bound(int64_t(first_step_with(slope, uint64_t(std::max<int64_t>(c_lo, 0)))),
        int64_t(first_step_with(slope, uint64_t(c_hi) + 1)) - 1);
  if (k_lo > k_hi) return LINE_INVISIBLE;

  uint32_t acc = uint32_t((u128(1) << 31) + u128(slope) * uint64_t(k_lo));
  int64_t m = m0 + m_step * k_lo;
  int64_t n = n0 + n_step * int64_t(carries(slope, uint64_t(k_lo)));
  int64_t count = k_hi - k_lo + 1;
  if (mode > LINE_TABLE) {
    for (int64_t k = 0; k < count; ++k) {
      if (x_major)
        pen.plot(m, n);
      else
        pen.plot(n, m);
      m += m_step;
      uint32_t next = acc + slope;
      if (next < acc) n += n_step;
      acc = next;
    }
  } else {
    // Straight through the pixels: the major step and, at each carry, the
    // minor step as pointer offsets.
    uint8_t* p = pen.pixels + (x_major ? n * pen.stride + m : m * pen.stride + n);
    ptrdiff_t major = x_major ? m_step : m_step * pen.stride;
    ptrdiff_t minor = x_major ? n_step * pen.stride : n_step;
    if (mode == LINE_TABLE) {
      if (value.m_pTable) step_pixels(p, count, acc, slope, major, minor, [&](uint8_t& d) { d = value.m_pTable[d]; });
    } else {
      uint8_t colour = uint8_t(value.m_Colour);
      step_pixels(p, count, acc, slope, major, minor, [=](uint8_t& d) { d = colour; });
    }
  }
  return k_lo > 0 || k_hi < int64_t(m_extent) ? LINE_CUT : LINE_WHOLE;
}
