// Inside the 3D kit: the rasteriser. Triangles arrive in screen space with
// corners snapped to 1/256 of a pixel; coverage comes from exact 64-bit edge
// functions sampled at pixel centres with the top-left rule, walked row by
// row with exact integer steps; spans are then shaded and depth-tested.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render3d/kit_render.h"

namespace ves::kit {

constexpr int32_t SUBPIXEL_BITS = 8;
constexpr int32_t SUBPIXEL = 1 << SUBPIXEL_BITS;  // units of a pixel
constexpr int32_t GUARD_BAND = 4096;              // pixels beyond each side of the target
constexpr int32_t DEPTH_FAR = 65534;              // depth at the yon plane

// A corner in subpixel units.
struct RASTER_POINT {
  int32_t x, y;
};

// Twice the signed area, positive when the corners run so that the inside
// is to the right of each edge walked on a screen whose y grows downward
// (the orientation raster_coverage wants).
inline int64_t raster_area2(const RASTER_POINT& a, const RASTER_POINT& b, const RASTER_POINT& c) {
  return int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
}

namespace detail {

// floor(a / b) for b > 0 and |a| below 2^53: a division in double
// precision (much quicker than a 64-bit integer one), then put right.
inline int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = int64_t(double(a) / double(b));
  int64_t r = a - q * b;  // the quotient is off by at most one
  const int64_t under = r < 0, over = r >= b;
  return q - under + over;
}

// One edge a -> b. E(px, py) = B (py - ay) + A (px - ax) is positive inside;
// a pixel centre on the edge counts when the edge is a left or top one. In
// row j the pixels that pass are those with A 256 i + K(j) >= 0: a lower
// bound on i when A > 0, an upper one when A < 0, all or none when A = 0.
struct EDGE {
  int64_t m_A, m_K0, m_StepK;  // K(j) = K0 + j StepK
  EDGE(const RASTER_POINT& a, const RASTER_POINT& b) {
    m_A = int64_t(a.y) - b.y;
    const int64_t B = int64_t(b.x) - a.x;
    const int64_t bias = (m_A > 0 || (m_A == 0 && B > 0)) ? 0 : 1;
    m_K0 = m_A * (SUBPIXEL / 2 - int64_t(a.x)) + B * (SUBPIXEL / 2 - int64_t(a.y)) - bias;
    m_StepK = B * SUBPIXEL;
  }
};

// The bound floor(K(j) / D) of a sloping edge (D = 256 |A|), stepped
// exactly from row to row; without branches, as the carry is unpredictable.
struct EDGE_WALK {
  int64_t m_Q, m_R, m_D, m_StepQ, m_StepR;
  void start(const EDGE& e, int64_t row) {
    m_D = (e.m_A > 0 ? e.m_A : -e.m_A) * SUBPIXEL;
    const int64_t k = e.m_K0 + row * e.m_StepK;
    m_Q = floor_div(k, m_D);
    m_R = k - m_Q * m_D;
    m_StepQ = floor_div(e.m_StepK, m_D);
    m_StepR = e.m_StepK - m_StepQ * m_D;
  }
  // A walk that never bounds: its bound stays q.
  void never(int64_t q) { *this = {q, 0, 1, 0, 0}; }
  void next_row() {
    m_Q += m_StepQ;
    m_R += m_StepR;
    const int64_t carry = m_R >= m_D;
    m_Q += carry;
    m_R -= carry * m_D;
  }
};

#if defined(__SSE2__)
// Coverage of a triangle whose pixels lie within eight columns from
// column c0: the three edge functions at the pixel centres of each row,
// eight at a time, in 32-bit lanes (the caller has bounded them there).
// The same pixels as the walk below: those where every edge function is
// at least 0.
template <typename SPAN>
void narrow_coverage(const EDGE (&edges)[3], int64_t c0, int32_t columns, int64_t first, int64_t last,
                     SPAN&& span) {
  __m128i lo[3], hi[3], step[3];
  for (int k = 0; k < 3; ++k) {
    const EDGE& e = edges[k];
    const int32_t a = int32_t(e.m_A * SUBPIXEL);
    const int32_t at = int32_t(e.m_K0 + first * e.m_StepK + c0 * e.m_A * SUBPIXEL);
    lo[k] = _mm_add_epi32(_mm_set1_epi32(at), _mm_set_epi32(3 * a, 2 * a, a, 0));
    hi[k] = _mm_add_epi32(lo[k], _mm_set1_epi32(4 * a));
    step[k] = _mm_set1_epi32(int32_t(e.m_StepK));
  }
  __m128i lo0 = lo[0], lo1 = lo[1], lo2 = lo[2], hi0 = hi[0], hi1 = hi[1], hi2 = hi[2];
  const __m128i s0 = step[0], s1 = step[1], s2 = step[2];
  const uint32_t inside = (1u << columns) - 1;
  for (int64_t row = first; row <= last; ++row) {
    // A lane is outside when any edge function is negative: its sign bit.
    const __m128i o_lo = _mm_or_si128(_mm_or_si128(lo0, lo1), lo2);
    const __m128i o_hi = _mm_or_si128(_mm_or_si128(hi0, hi1), hi2);
    const __m128i o16 = _mm_packs_epi32(o_lo, o_hi);
    const uint32_t covered = ~uint32_t(_mm_movemask_epi8(_mm_packs_epi16(o16, o16))) & inside;
    if (covered)
      span(int32_t(row), int32_t(c0 + __builtin_ctz(covered)), int32_t(c0 + 31 - __builtin_clz(covered)));
    lo0 = _mm_add_epi32(lo0, s0);
    lo1 = _mm_add_epi32(lo1, s1);
    lo2 = _mm_add_epi32(lo2, s2);
    hi0 = _mm_add_epi32(hi0, s0);
    hi1 = _mm_add_epi32(hi1, s1);
    hi2 = _mm_add_epi32(hi2, s2);
  }
}
#endif

}  // namespace detail

// Calls span(row, first, last) for every row of the target (width x height)
// with the inclusive run of pixels whose centres the triangle covers. The
// corners must have raster_area2 > 0 and lie within the guard band.
template <typename SPAN>
void raster_coverage(const RASTER_POINT p[3], int32_t width, int32_t height, SPAN&& span) {
  int32_t ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < 3; ++i) {
    ymin = p[i].y < ymin ? p[i].y : ymin;
    ymax = p[i].y > ymax ? p[i].y : ymax;
  }
  // Rows whose centre j + 1/2 lies within [ymin, ymax].
  int64_t first = -((SUBPIXEL / 2 - int64_t(ymin)) >> SUBPIXEL_BITS);  // arithmetic shifts: floor
  int64_t last = (int64_t(ymax) - SUBPIXEL / 2) >> SUBPIXEL_BITS;
  if (first < 0) first = 0;
  if (last > height - 1) last = height - 1;
  if (first > last) return;
  detail::EDGE edges[3] = {{p[0], p[1]}, {p[1], p[2]}, {p[2], p[0]}};
#if defined(__SSE2__)
  {
    // Narrow triangles: columns whose centre lies within [xmin, xmax].
    int32_t xmin = p[0].x, xmax = p[0].x;
    for (int i = 1; i < 3; ++i) {
      xmin = p[i].x < xmin ? p[i].x : xmin;
      xmax = p[i].x > xmax ? p[i].x : xmax;
    }
    int64_t c0 = -((SUBPIXEL / 2 - int64_t(xmin)) >> SUBPIXEL_BITS);
    int64_t c1 = (int64_t(xmax) - SUBPIXEL / 2) >> SUBPIXEL_BITS;
    if (c0 < 0) c0 = 0;
    if (c1 > width - 1) c1 = width - 1;
    // Within eight columns, and small enough that every edge function at
    // the centres of the eight columns and the rows fits 32 bits (its
    // coefficients are at most 64 and 8 pixels, a centre at most 18 and 66
    // pixels from a corner).
    if (c1 - c0 < 8 && xmax - xmin <= 8 * SUBPIXEL && ymax - ymin <= 64 * SUBPIXEL) {
      if (c1 < c0) return;
      detail::narrow_coverage(edges, c0, int32_t(c1 - c0 + 1), first, last, span);
      return;
    }
  }
#endif
  // Sloping edges bound the run from the left or the right (one or two
  // each); a level edge bounds the rows instead.
  const int64_t FAR = int64_t(1) << 40;
  detail::EDGE_WALK left[2], right[2];
  left[0].never(FAR);  // the lower bound is -Q
  left[1].never(FAR);
  right[0].never(FAR);
  right[1].never(FAR);
  int nl = 0, nr = 0;
  for (const detail::EDGE& e : edges) {
    if (e.m_A == 0) {
      // K0 + StepK j >= 0.
      if (e.m_StepK > 0) {
        const int64_t from = -detail::floor_div(e.m_K0, e.m_StepK);
        if (from > first) first = from;
      } else {
        const int64_t to = detail::floor_div(e.m_K0, -e.m_StepK);
        if (to < last) last = to;
      }
    }
  }
  if (first > last) return;
  for (const detail::EDGE& e : edges) {
    if (e.m_A > 0 && nl < 2) left[nl++].start(e, first);
    if (e.m_A < 0 && nr < 2) right[nr++].start(e, first);
  }
  for (int64_t row = first; row <= last; ++row) {
    int64_t lo = -(left[0].m_Q < left[1].m_Q ? left[0].m_Q : left[1].m_Q);
    int64_t hi = right[0].m_Q < right[1].m_Q ? right[0].m_Q : right[1].m_Q;
    lo = lo < 0 ? 0 : lo;
    hi = hi > width - 1 ? width - 1 : hi;
    if (lo <= hi) span(int32_t(row), int32_t(lo), int32_t(hi));
    left[0].next_row();
    left[1].next_row();
    right[0].next_row();
    right[1].next_row();
  }
}

// A value across a triangle, affine in screen space: at the centre of pixel
// (i, j) it is m_A + m_Dx i + m_Dy j.
struct PLANE {
  double m_A, m_Dx, m_Dy;
  double at(double i, double j) const { return m_A + m_Dx * i + m_Dy * j; }
};

// The colour and depth pixelmaps being drawn into.
struct RASTER_TARGET {
  uint8_t* m_pColour;
  int32_t m_ColourStride;  // bytes
  uint16_t* m_pDepth;
  int32_t m_DepthStride;  // entries
  int32_t m_Width, m_Height;
};

// How a face's pixels get their colour (kit_resources.h).
struct RASTER_SHADING {
  bool m_fTextured, m_fSmooth, m_fShaded, m_fBlended;
  uint8_t m_Base;           // index base
  int32_t m_FlatLevel;      // flat intensity: trunc(I x range)
  const uint8_t* m_pTexture;  // texel (0, 0)
  int32_t m_TextureStride, m_TextureWidth, m_TextureHeight;
  const uint8_t* m_pShade;  // row 0 of the shade table
  int32_t m_ShadeStride;
  int32_t m_ShadeLast;      // its last row
  const uint8_t* m_pBlend;  // blend table [new][old]
  int32_t m_BlendStride;
};

// A projected corner: its position and the values drawn across the face.
struct RASTER_VERTEX {
  RASTER_POINT m_P;
  double m_Depth;  // 0 .. DEPTH_FAR
  double m_Level;  // smooth intensity: I x range, within [0, range)
  double m_Uw, m_Vw, m_W;  // u / w, v / w and 1 / w, w the distance along -Z
};

// A shading made ready for many triangles (raster_prepare): the levels
// kept within the shade table's rows, and the loop that draws its kind.
struct RASTER_PREPARED {
  RASTER_SHADING m_Shading;
  int32_t m_LevelTop;
  int32_t m_FlatRoom;  // the largest flat level (-1: it is always 0)
  int64_t (*m_pDraw)(const RASTER_TARGET&, const RASTER_SHADING&, const RASTER_VERTEX* const[3], int32_t,
                     KIT_BOUNDS*);
};
void raster_prepare(const RASTER_SHADING& shading, int32_t level_top, RASTER_PREPARED* out);
// Sets the flat level of a prepared shading, as raster_triangle keeps it.
inline void raster_set_flat_level(RASTER_PREPARED* p, int32_t level) {
  p->m_Shading.m_FlatLevel = p->m_FlatRoom < 0 ? 0 : level > p->m_FlatRoom ? p->m_FlatRoom : level;
}
// raster_triangle with a prepared shading.
inline int64_t raster_prepared_triangle(const RASTER_TARGET& target, const RASTER_PREPARED& p, const RASTER_VERTEX& a,
                                        const RASTER_VERTEX& b, const RASTER_VERTEX& c, KIT_BOUNDS* bounds) {
  const RASTER_VERTEX* const v[3] = {&a, &b, &c};
  return p.m_pDraw(target, p.m_Shading, v, p.m_LevelTop, bounds);
}

// Draws one triangle (raster_area2 > 0) and widens bounds (min above max
// when nothing is written yet) by every pixel written; returns how many
// pixels it covered (and depth-tested). level_top is the largest smooth
// level, in 1/65536.
int64_t raster_triangle(const RASTER_TARGET& target, const RASTER_SHADING& shading, const RASTER_VERTEX& a,
                        const RASTER_VERTEX& b, const RASTER_VERTEX& c, int32_t level_top, KIT_BOUNDS* bounds);

// The depth loops of the fills: SSE2, AVX2 or AVX-512 (byte and word
// lanes, with masks). All draw the same bytes; the best the processor has
// is used unless a lower one is asked for (a higher one gives the best).
// Returns the setting before.
enum class RASTER_FILLS { SSE2, AVX2, AVX512 };
RASTER_FILLS raster_use_fills(RASTER_FILLS wanted);

// Draws a depth-tested line between two screen points (pixels, depth), in
// one colour, pixel by pixel along the longer axis; returns the pixels
// written and widens bounds.
int64_t raster_line(const RASTER_TARGET& target, double x0, double y0, double d0, double x1, double y1, double d1,
                    uint8_t colour, const RASTER_SHADING& shading, KIT_BOUNDS* bounds);

// Widens bounds by the run first..last of a row.
inline void widen_bounds(KIT_BOUNDS* b, int32_t row, int32_t first, int32_t last) {
  if (first < b->m_MinX) b->m_MinX = first;
  if (last > b->m_MaxX) b->m_MaxX = last;
  if (row < b->m_MinY) b->m_MinY = row;
  if (row > b->m_MaxY) b->m_MaxY = row;
}

}  // namespace ves::kit
