#include "platform/render3d/raster.h"

#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ves::kit {

namespace {

constexpr double FIXED = 65536.0;
constexpr double TEXEL_LIMIT = 1099511627776.0;  // 2^40: beyond it a coordinate is noise
constexpr int32_t SEGMENT = 8;                    // pixels between exact texture divides
constexpr double SEGMENT_ERROR = 0.2;             // texels allowed between them
constexpr int32_t BATCH = 256;                    // textured pixels gathered before their depth test

double clamp(double v, double lo, double hi) {
  if (!(v >= lo)) return lo;  // also NaN
  return v > hi ? hi : v;
}

// What the planes of one triangle share: its corners in pixel units.
struct PLANE_SETUP {
  double x0, y0, d1x, d1y, d2x, d2y, inv_det;
  explicit PLANE_SETUP(const RASTER_VERTEX* const v[3]) {
    x0 = double(v[0]->m_P.x) / SUBPIXEL;
    y0 = double(v[0]->m_P.y) / SUBPIXEL;
    d1x = double(v[1]->m_P.x) / SUBPIXEL - x0;
    d1y = double(v[1]->m_P.y) / SUBPIXEL - y0;
    d2x = double(v[2]->m_P.x) / SUBPIXEL - x0;
    d2y = double(v[2]->m_P.y) / SUBPIXEL - y0;
    inv_det = 1.0 / (d1x * d2y - d2x * d1y);
  }
  // The plane through three values at the corners.
  PLANE plane(double a0, double a1, double a2) const {
    const double e1 = a1 - a0, e2 = a2 - a0;
    const double gx = (e1 * d2y - e2 * d1y) * inv_det;
    const double gy = (e2 * d1x - e1 * d2x) * inv_det;
    // Pixel (i, j) is sampled at its centre (i + 1/2, j + 1/2).
    return {a0 + gx * (0.5 - x0) + gy * (0.5 - y0), gx, gy};
  }
  // Two planes at once, each as plane() makes it.
  void planes(double a0, double a1, double a2, double b0, double b1, double b2, PLANE& a, PLANE& b) const {
#if defined(__SSE2__)
    const __m128d v0 = _mm_set_pd(b0, a0);
    const __m128d e1 = _mm_sub_pd(_mm_set_pd(b1, a1), v0), e2 = _mm_sub_pd(_mm_set_pd(b2, a2), v0);
    const __m128d inv = _mm_set1_pd(inv_det);
    const __m128d gx = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(e1, _mm_set1_pd(d2y)), _mm_mul_pd(e2, _mm_set1_pd(d1y))), inv);
    const __m128d gy = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(e2, _mm_set1_pd(d1x)), _mm_mul_pd(e1, _mm_set1_pd(d2x))), inv);
    const __m128d at = _mm_add_pd(_mm_add_pd(v0, _mm_mul_pd(gx, _mm_set1_pd(0.5 - x0))),
                                  _mm_mul_pd(gy, _mm_set1_pd(0.5 - y0)));
    _mm_storel_pd(&a.m_A, at);
    _mm_storeh_pd(&b.m_A, at);
    _mm_storel_pd(&a.m_Dx, gx);
    _mm_storeh_pd(&b.m_Dx, gx);
    _mm_storel_pd(&a.m_Dy, gy);
    _mm_storeh_pd(&b.m_Dy, gy);
#else
    a = plane(a0, a1, a2);
    b = plane(b0, b1, b2);
#endif
  }
};

// A value along a run of n pixels of a row in 16.16 fixed point: its start
// at the first pixel, clamped to [lo, hi], and its step, the plane's own
// gradient (step, already fixed) when the last pixel then stays within
// [lo, hi], else the slope between the clamped ends. Every pixel's value
// lies within [lo, hi].
struct FIXED_RUN {
  int64_t m_Start, m_Step;
  FIXED_RUN() : m_Start(0), m_Step(0) {}
  FIXED_RUN(const PLANE& p, int32_t row, int32_t first, int32_t n, int64_t step, double lo, double hi) {
    m_Start = int64_t(clamp(p.at(first, row), lo, hi) * FIXED);
    m_Step = 0;
    if (n <= 1) return;
    const int64_t reach = m_Start + step * (n - 1);
    if (reach >= int64_t(lo * FIXED) && reach <= int64_t(hi * FIXED)) {
      m_Step = step;
      return;
    }
    const int64_t end = int64_t(clamp(p.at(first + n - 1, row), lo, hi) * FIXED);
    m_Step = (end - m_Start) / (n - 1);
  }
};

// A plane's gradient along a row, in 16.16 fixed point.
int64_t fixed_step(const PLANE& p) { return int64_t(clamp(p.m_Dx, -TEXEL_LIMIT, TEXEL_LIMIT) * FIXED); }

// 1 / k for the segment lengths.
constexpr double INVERSE[SEGMENT + 1] = {0, 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 7, 1.0 / 8};

struct SPAN_SETUP {
  const RASTER_TARGET* m_pTarget;
  const RASTER_SHADING* m_pShading;
  PLANE m_Depth, m_Level, m_Uw, m_Vw, m_W;
  double m_LevelTop;  // largest level value
  int64_t m_DepthStep, m_LevelStep;  // the gradients along a row, fixed
  // A face whose texture is affine within SEGMENT_ERROR: u and v planes in
  // texels, and their gradients along a row, fixed.
  bool m_fAffine;
  PLANE m_U, m_V;
  int64_t m_UStep, m_VStep;
  bool m_fTexturePow2;
};

int32_t wrap(int64_t t, int32_t n) {
  const int64_t r = t % n;
  return int32_t(r < 0 ? r + n : r);
}

#if defined(__SSE2__)
// The 16-pixel blocks of an unblended run (n at least 16): each pixel k at
// depth (z0 + k dz) >> 16 (z0 with its top bit flipped, wrapping lanes)
// written where it passes the depth test, in colour c or from[k]; first
// and last get the first and last written (left as they are when none is).
//
// Depths less 32768 fit signed 16-bit lanes, where the compare is: the
// lanes hold z with its top bit flipped (z - 2^31), whose arithmetic shift
// by 16 is the depth less 32768.
template <bool FROM>
void depth_blocks_sse2(uint8_t* colour, uint16_t* depth, int32_t n, uint32_t z0, uint32_t dz, uint8_t c,
                       const uint8_t* from, int32_t& first, int32_t& last) {
  const __m128i dz4 = _mm_set1_epi32(int32_t(4 * dz));
  __m128i z_0 = _mm_set_epi32(int32_t(z0 + 3 * dz), int32_t(z0 + 2 * dz), int32_t(z0 + dz), int32_t(z0));
  __m128i z_1 = _mm_add_epi32(z_0, dz4), z_2 = _mm_add_epi32(z_1, dz4), z_3 = _mm_add_epi32(z_2, dz4);
  const __m128i step = _mm_set1_epi32(int32_t(16 * dz));
  const __m128i sign = _mm_set1_epi16(int16_t(0x8000));
  const __m128i c16 = _mm_set1_epi8(char(c));
  int32_t first_k = -1, last_k = -1, first_bits = 0, last_bits = 0;
  for (int32_t at = 0;;) {
    const __m128i d0 = _mm_packs_epi32(_mm_srai_epi32(z_0, 16), _mm_srai_epi32(z_1, 16));
    const __m128i d1 = _mm_packs_epi32(_mm_srai_epi32(z_2, 16), _mm_srai_epi32(z_3, 16));
    const __m128i old0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + at));
    const __m128i old1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + at + 8));
    const __m128i p0 = _mm_cmplt_epi16(d0, _mm_xor_si128(old0, sign));
    const __m128i p1 = _mm_cmplt_epi16(d1, _mm_xor_si128(old1, sign));
    const __m128i p8 = _mm_packs_epi16(p0, p1);
    const int bits = _mm_movemask_epi8(p8);  // a bit a pixel
    const __m128i cv = FROM ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)) : c16;
    if (bits == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + at), _mm_xor_si128(d0, sign));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + at + 8), _mm_xor_si128(d1, sign));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + at), cv);
    } else if (bits) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + at),
                       _mm_or_si128(_mm_and_si128(p0, _mm_xor_si128(d0, sign)), _mm_andnot_si128(p0, old0)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + at + 8),
                       _mm_or_si128(_mm_and_si128(p1, _mm_xor_si128(d1, sign)), _mm_andnot_si128(p1, old1)));
      const __m128i oc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + at),
                       _mm_or_si128(_mm_and_si128(p8, cv), _mm_andnot_si128(p8, oc)));
    }
    if (bits) {
      if (first_k < 0) {
        first_k = at;
        first_bits = bits;
      }
      last_k = at;
      last_bits = bits;
    }
    if (at + 16 >= n) break;
    // The next block; the last pixels as a block ending at the run's end:
    // those it tests again are already at their depth, so the test leaves them.
    const int32_t next = at + 32 <= n ? at + 16 : n - 16;
    const __m128i by = next - at == 16 ? step : _mm_set1_epi32(int32_t(uint32_t(next - at) * dz));
    z_0 = _mm_add_epi32(z_0, by);
    z_1 = _mm_add_epi32(z_1, by);
    z_2 = _mm_add_epi32(z_2, by);
    z_3 = _mm_add_epi32(z_3, by);
    at = next;
  }
  if (first_k >= 0) {
    first = first_k + __builtin_ctz(unsigned(first_bits));
    last = last_k + 31 - __builtin_clz(unsigned(last_bits));
  }
}
#endif

#if defined(__x86_64__) && defined(__SSE2__)
#define VES_RASTER_AVX2 1
// depth_blocks_sse2 in 256-bit lanes, for processors with AVX2 (below the
// draws, away from their hot code).
template <bool FROM>
__attribute__((target("avx2"))) void depth_blocks_avx2(uint8_t* colour, uint16_t* depth, int32_t n, uint32_t z0,
                                                       uint32_t dz, uint8_t c, const uint8_t* from, int32_t& first,
                                                       int32_t& last);

// depth_blocks_sse2 in 512-bit lanes with masks, for processors with
// AVX-512 (byte and word lanes): any n from 1, the last block masked.
template <bool FROM>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void depth_blocks_avx512(
    uint8_t* colour, uint16_t* depth, int32_t n, uint32_t z0, uint32_t dz, uint8_t c, const uint8_t* from,
    int32_t& first, int32_t& last);

// The fills the processor runs, asked once, and those used.
const RASTER_FILLS BEST_FILLS = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2")
                                    ? RASTER_FILLS::AVX512
                                : __builtin_cpu_supports("avx2") ? RASTER_FILLS::AVX2
                                                                 : RASTER_FILLS::SSE2;
RASTER_FILLS fills = BEST_FILLS;
#endif

// Writes the pixels of an unblended run that pass the depth test, sixteen
// at a time where the processor allows: in colour c, or each in its own
// from[k] when FROM is set. Indices are relative to the run; first and last
// (-1 on entry) get the first and last pixel written.
template <bool FROM>
void depth_run(uint8_t* colour, uint16_t* depth, int32_t n, const FIXED_RUN& z, uint8_t c, const uint8_t* from,
               int32_t& first, int32_t& last) {
#if defined(VES_RASTER_AVX2)
  if (fills == RASTER_FILLS::AVX512) {
    depth_blocks_avx512<FROM>(colour, depth, n, uint32_t(z.m_Start), uint32_t(z.m_Step), c, from, first, last);
    return;
  }
#endif
#if defined(__SSE2__)
  if (n >= 16) {
    const uint32_t z0 = uint32_t(z.m_Start) ^ 0x80000000u, dz = uint32_t(z.m_Step);  // wrapping lanes
#if defined(VES_RASTER_AVX2)
    if (fills == RASTER_FILLS::AVX2)
      depth_blocks_avx2<FROM>(colour, depth, n, z0, dz, c, from, first, last);
    else
#endif
      depth_blocks_sse2<FROM>(colour, depth, n, z0, dz, c, from, first, last);
    return;
  }
#endif
  int64_t zz = z.m_Start;
  for (int32_t k = 0; k < n; ++k, zz += z.m_Step) {
    const uint16_t d = uint16_t(zz >> 16);
    if (d < depth[k]) {
      depth[k] = d;
      colour[k] = FROM ? from[k] : c;
      if (first < 0) first = k;
      last = k;
    }
  }
}

// Writes one pixel of a run when it passes the depth test.
template <bool BLENDED>
inline void put(const RASTER_SHADING& s, uint8_t* colour, uint16_t* depth, int32_t k, uint16_t d, uint8_t out,
                int32_t& first, int32_t& last) {
  if (d >= depth[k]) return;
  if (BLENDED) out = s.m_pBlend[size_t(out) * size_t(s.m_BlendStride) + colour[k]];
  depth[k] = d;
  colour[k] = out;
  if (first < 0) first = k;
  last = k;
}

// Untextured runs with smooth levels or blending.
template <bool SMOOTH, bool BLENDED>
void untextured_run(const SPAN_SETUP& c, int32_t row, int32_t lo, int32_t n, const FIXED_RUN& z, uint8_t* colour,
                    uint16_t* depth, int32_t& first, int32_t& last) {
  const RASTER_SHADING& s = *c.m_pShading;
  FIXED_RUN level;
  if (SMOOTH) level = FIXED_RUN(c.m_Level, row, lo, n, c.m_LevelStep, 0.0, c.m_LevelTop);
  int64_t lv = level.m_Start, zz = z.m_Start;
  for (int32_t k = 0; k < n; ++k, zz += z.m_Step, lv += level.m_Step) {
    const int32_t lvl = SMOOTH ? int32_t(lv >> 16) : s.m_FlatLevel;
    put<BLENDED>(s, colour, depth, k, uint16_t(zz >> 16), uint8_t(s.m_Base + lvl), first, last);
  }
}

#if defined(__SSE2__)
// Eight pixels' texel offsets (ty x stride + tx) in a power-of-two texture
// from uv (u in the low half, v in the high one, 16.16) stepped by duv.
// mask holds the width and height masks; tstride the pairs (1, texture
// stride) as 16-bit lanes, so tx, ty and the stride must stay under 32768.
inline void offsets8(uint64_t uv, uint64_t duv, __m128i mask, __m128i tstride, int32_t* texel) {
  const __m128i d = _mm_set1_epi64x(int64_t(duv)), d2 = _mm_add_epi64(d, d);
  const __m128i a = _mm_set_epi64x(int64_t(uv + duv), int64_t(uv));
  const __m128i b = _mm_add_epi64(a, d2), c = _mm_add_epi64(b, d2), e = _mm_add_epi64(c, d2);
  auto txy = [&](__m128i r) { return _mm_and_si128(_mm_srli_epi32(r, 16), mask); };  // tx, ty a pixel
  _mm_storeu_si128(reinterpret_cast<__m128i*>(texel), _mm_madd_epi16(_mm_packs_epi32(txy(a), txy(b)), tstride));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(texel + 4), _mm_madd_epi16(_mm_packs_epi32(txy(c), txy(e)), tstride));
}

// The colours of m pixels at the texel offsets given, shaded at the level
// lv stepped by dlv (16.16) when SMOOTH.
template <bool SMOOTH, bool SHADED>
inline void texels_at(const uint8_t* texture, const uint8_t* shade, size_t sstride, const int32_t* texel,
                      uint32_t lv, uint32_t dlv, int32_t m, uint8_t* out) {
  if (SHADED && SMOOTH && (lv >> 16) != ((lv + uint32_t(m - 1) * dlv) >> 16)) {
    for (int32_t k = 0; k < m; ++k, lv += dlv) out[k] = shade[size_t(lv >> 16) * sstride + texture[texel[k]]];
    return;
  }
  // The level only grows or shrinks along a run: one row when the ends share it.
  const uint8_t* const row = SHADED && SMOOTH ? shade + size_t(lv >> 16) * sstride : shade;
  auto colour_of = [&](uint32_t offset) {
    const uint8_t t = texture[offset];
    return SHADED ? row[t] : t;
  };
  int32_t k = 0;
  for (; k + 2 <= m; k += 2) {  // two offsets a load
    uint64_t pair;
    std::memcpy(&pair, texel + k, sizeof pair);
    out[k] = colour_of(uint32_t(pair));
    out[k + 1] = colour_of(uint32_t(pair >> 32));
  }
  if (k < m) out[k] = colour_of(uint32_t(texel[k]));
}
#endif

// The exact texel coordinates of a perspective run's row at a column: u w
// and v w divided by w (kept above 0), each within TEXEL_LIMIT, and w.
struct EXACT_TEXELS {
  double m_WRow, m_UwRow, m_VwRow;  // at column 0 of the row
  double m_WDx, m_UwDx, m_VwDx;     // a column's step
  EXACT_TEXELS(const SPAN_SETUP& c, int32_t row)
      : m_WRow(c.m_W.at(0, row)), m_UwRow(c.m_Uw.at(0, row)), m_VwRow(c.m_Vw.at(0, row)), m_WDx(c.m_W.m_Dx),
        m_UwDx(c.m_Uw.m_Dx), m_VwDx(c.m_Vw.m_Dx) {}
  void operator()(int32_t x, double& eu, double& ev, double& eq) const {
    const double fx = x;
    eq = m_WRow + m_WDx * fx;
    if (!(eq > 0.0)) eq = 1e-30;
    const double r = 1.0 / eq;
    eu = clamp((m_UwRow + m_UwDx * fx) * r, -TEXEL_LIMIT, TEXEL_LIMIT);
    ev = clamp((m_VwRow + m_VwDx * fx) * r, -TEXEL_LIMIT, TEXEL_LIMIT);
  }
};

// Textured runs: u and v are exact every SEGMENT pixels or fewer and
// stepped in 16.16 fixed point between. A segment is halved until the
// straight line between its exact ends stays within SEGMENT_ERROR of the
// true curve, whose largest departure is |du| |dq| / (4 min q) (q = 1 / w).
// The ends of up to PLAN segments are divided together, ahead of their
// pixels; the texels (shaded) are gathered into a batch of up to BATCH
// pixels, then depth-tested and written together.
template <bool SMOOTH, bool SHADED, bool BLENDED, bool POW2>
void textured_run(const SPAN_SETUP& c, int32_t row, int32_t lo, int32_t n, const FIXED_RUN& z, uint8_t* colour,
                  uint16_t* depth, int32_t& first_written, int32_t& last_written) {
  const RASTER_SHADING& s = *c.m_pShading;
  const int32_t hi = lo + n - 1;
  FIXED_RUN level;
  if (SMOOTH) level = FIXED_RUN(c.m_Level, row, lo, n, c.m_LevelStep, 0.0, c.m_LevelTop);
  const int32_t tw = s.m_TextureWidth, th = s.m_TextureHeight;
  const uint8_t* texture = s.m_pTexture;
  const size_t tstride = size_t(s.m_TextureStride);
  const size_t sstride = size_t(s.m_ShadeStride);
  // Row base (+ flat level) of the shade table; smooth runs add their level.
  const uint8_t* shade = SHADED ? s.m_pShade + size_t(s.m_Base + (SMOOTH ? 0 : s.m_FlatLevel)) * sstride : nullptr;
  // The level within its ends, so 32 bits hold it (modulo 2^32 steps).
  uint32_t lv = uint32_t(level.m_Start);
  const uint32_t dlv = SMOOTH ? uint32_t(level.m_Step) : 0;
  int32_t first = first_written, last = last_written;

  // The batch: pixels done .. done + filled - 1 of the run.
  uint8_t batch[BATCH];
  int32_t done = 0, filled = 0;
  auto flush = [&] {
    int32_t f = -1, l = -1;
    if (BLENDED || filled < 16) {
      int64_t zz = z.m_Start + int64_t(done) * z.m_Step;
      for (int32_t k = 0; k < filled; ++k, zz += z.m_Step)
        put<BLENDED>(s, colour + done, depth + done, k, uint16_t(zz >> 16), batch[k], f, l);
    } else {
      FIXED_RUN part;
      part.m_Start = z.m_Start + int64_t(done) * z.m_Step;
      part.m_Step = z.m_Step;
      depth_run<true>(colour + done, depth + done, filled, part, 0, batch, f, l);
    }
    if (f >= 0) {
      if (first < 0) first = done + f;
      last = done + l;
    }
    done += filled;
    filled = 0;
  };
  // The texel's colour; the levels were kept within the table's rows
  // (raster_triangle).
  auto texel_out = [&](uint8_t out) {
    if (SHADED) out = shade[(SMOOTH ? size_t(lv >> 16) * sstride : 0) + out];
    lv += dlv;
    return out;
  };
  // Gathers count pixels into the batch, the texel coordinates of each
  // stepped by step (u, v, or both in one register) from the last.
  auto gather = [&](int32_t count, auto texel, auto step) {
    while (count > 0) {
      if (filled == BATCH) flush();
      const int32_t m = count < BATCH - filled ? count : BATCH - filled;
      uint8_t* out = batch + filled;
      for (int32_t k = 0; k < m; ++k) {
        out[k] = texel_out(texel());
        step();
      }
      filled += m;
      count -= m;
    }
  };
  // Gathers count pixels of a power-of-two texture from uv stepped by duv
  // (u and v modulo 65536 texels, a whole number of turns of the texture,
  // in one register; a wrap of u moves v by 1/65536 of a texel).
  const uint32_t wmask = uint32_t(tw - 1), hmask = uint32_t(th - 1);
#if defined(__SSE2__)
  const bool eights = POW2 && tw <= 32768 && th <= 32768 && tstride < 32768;
  const __m128i mask8 = _mm_set_epi32(int32_t(hmask), int32_t(wmask), int32_t(hmask), int32_t(wmask));
  const __m128i tstride8 = _mm_set1_epi32(int32_t((tstride << 16) | 1));
#endif
  auto gather_pow2 = [&](int32_t count, uint64_t uv, uint64_t duv) __attribute__((always_inline)) {
#if defined(__SSE2__)
    if (eights && count >= 4) {
      alignas(16) int32_t texel[SEGMENT];
      while (count > 0) {
        if (filled > BATCH - SEGMENT) flush();
        const int32_t m = count < SEGMENT ? count : SEGMENT;
        offsets8(uv, duv, mask8, tstride8, texel);
        texels_at<SMOOTH, SHADED>(texture, shade, sstride, texel, lv, dlv, m, batch + filled);
        uv += duv * uint64_t(m);
        lv += dlv * uint32_t(m);
        filled += m;
        count -= m;
      }
      return;
    }
#endif
    gather(
        count,
        [&] {
          const uint32_t tx = (uint32_t(uv) >> 16) & wmask, ty = (uint32_t(uv >> 32) >> 16) & hmask;
          return texture[size_t(ty) * tstride + tx];
        },
        [&] { uv += duv; });
  };
  // Gathers a segment of len pixels from (u, v) stepped by (du, dv).
  auto segment = [&](int32_t len, int64_t u, int64_t v, int64_t du, int64_t dv) __attribute__((always_inline)) {
    if constexpr (POW2) {
      gather_pow2(len, (uint64_t(v) << 32) + uint64_t(uint32_t(u)), (uint64_t(dv) << 32) + uint64_t(du));
    } else {
      gather(
          len, [&] { return texture[size_t(wrap(v >> 16, th)) * tstride + size_t(wrap(u >> 16, tw))]; },
          [&] {
            u += du;
            v += dv;
          });
    }
  };

  const EXACT_TEXELS exact(c, row);
  if (c.m_fAffine) {
    const double su = clamp(c.m_U.at(lo, row), -TEXEL_LIMIT, TEXEL_LIMIT);
    const double sv = clamp(c.m_V.at(lo, row), -TEXEL_LIMIT, TEXEL_LIMIT);
    // The whole run, stepped.
    segment(n, int64_t(su * FIXED), int64_t(sv * FIXED), c.m_UStep, c.m_VStep);
    flush();
    first_written = first;
    last_written = last;
    return;
  }
  double su, sv, sq;
  exact(lo, su, sv, sq);
  // Texel coordinates are within TEXEL_LIMIT: 16.16 fixed point fits 64 bits.
  int64_t u = int64_t(su * FIXED), v = int64_t(sv * FIXED);

  // Segment by segment, each SEGMENT pixels long (the last shorter) unless
  // halved; the last pixel, hi, gets its exact values. Up to PLAN segments
  // are planned at once, each step over all of them before the next, so
  // that their divides and conversions overlap.
  int32_t x = lo;
  while (x < hi) {
    constexpr int32_t PLAN = 16;  // under 32: a bit each in a mask
    static_assert(PLAN < 32);
    alignas(16) int32_t ends[PLAN + 1];
    // The exact values at each end, after those at the start (index -1).
    double all_u[PLAN + 2], all_v[PLAN + 2], all_q[PLAN + 2];
    double *const pu = all_u + 1, *const pv = all_v + 1, *const pq = all_q + 1;
    pu[-1] = su;
    pv[-1] = sv;
    pq[-1] = sq;
    int32_t planned = 0;
    for (int32_t e = x; planned < PLAN && e < hi; ++planned) {
      e = hi - e < SEGMENT ? hi : e + SEGMENT;
      ends[planned] = e;
    }
#if defined(__SSE2__)
    // Two ends at a time, each lane as exact() computes it.
    if (planned & 1) ends[planned] = ends[planned - 1];
    for (int32_t j = 0; j < planned; j += 2) {
      const __m128d fx = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ends + j)));
      __m128d q = _mm_add_pd(_mm_set1_pd(exact.m_WRow), _mm_mul_pd(_mm_set1_pd(exact.m_WDx), fx));
      const __m128d positive = _mm_cmpgt_pd(q, _mm_setzero_pd());  // false for NaN
      q = _mm_or_pd(_mm_and_pd(positive, q), _mm_andnot_pd(positive, _mm_set1_pd(1e-30)));
      const __m128d r = _mm_div_pd(_mm_set1_pd(1.0), q);
      const __m128d lo_limit = _mm_set1_pd(-TEXEL_LIMIT), hi_limit = _mm_set1_pd(TEXEL_LIMIT);
      // max(v, lo) gives lo for NaN, as clamp does.
      const __m128d eu =
          _mm_mul_pd(_mm_add_pd(_mm_set1_pd(exact.m_UwRow), _mm_mul_pd(_mm_set1_pd(exact.m_UwDx), fx)), r);
      const __m128d ev =
          _mm_mul_pd(_mm_add_pd(_mm_set1_pd(exact.m_VwRow), _mm_mul_pd(_mm_set1_pd(exact.m_VwDx), fx)), r);
      _mm_storeu_pd(pu + j, _mm_min_pd(_mm_max_pd(eu, lo_limit), hi_limit));
      _mm_storeu_pd(pv + j, _mm_min_pd(_mm_max_pd(ev, lo_limit), hi_limit));
      _mm_storeu_pd(pq + j, q);
    }
#else
    for (int32_t j = 0; j < planned; ++j) exact(ends[j], pu[j], pv[j], pq[j]);
#endif
    // Whether a segment must be halved, from the exact values at its ends.
    auto must_halve = [](int32_t len, double su, double sv, double sq, double eu, double ev, double eq) {
      const double spread_u = eu > su ? eu - su : su - eu, spread_v = ev > sv ? ev - sv : sv - ev;
      const double spread = spread_u > spread_v ? spread_u : spread_v;
      const double dq = eq > sq ? eq - sq : sq - eq, qmin = eq < sq ? eq : sq;
      return len != 1 && spread * dq > 4.0 * SEGMENT_ERROR * qmin;
    };
    // The segments before the first to be halved, drawn as planned.
    int32_t plain = 0;
#if defined(__SSE2__)
    {
      // Two segments at a time, each lane as must_halve decides it (no
      // value is NaN; a difference and its negation are both exact).
      const __m128d sign = _mm_set1_pd(-0.0);
      uint32_t halve = 0;
      for (int32_t j = 0; j < planned; j += 2) {
        const __m128d du = _mm_andnot_pd(sign, _mm_sub_pd(_mm_loadu_pd(pu + j), _mm_loadu_pd(pu + j - 1)));
        const __m128d dv = _mm_andnot_pd(sign, _mm_sub_pd(_mm_loadu_pd(pv + j), _mm_loadu_pd(pv + j - 1)));
        const __m128d eq = _mm_loadu_pd(pq + j), sq2 = _mm_loadu_pd(pq + j - 1);
        const __m128d dq = _mm_andnot_pd(sign, _mm_sub_pd(eq, sq2)), qmin = _mm_min_pd(eq, sq2);
        const __m128d spread = _mm_max_pd(du, dv);
        const __m128d bad =
            _mm_cmpgt_pd(_mm_mul_pd(spread, dq), _mm_mul_pd(_mm_set1_pd(4.0 * SEGMENT_ERROR), qmin));
        halve |= uint32_t(_mm_movemask_pd(bad)) << j;
      }
      // (A last segment of one pixel marked here is drawn unhalved below.)
      halve &= (1u << planned) - 1;
      plain = halve ? __builtin_ctz(halve) : planned;
    }
#else
    while (plain < planned && !must_halve(ends[plain] - (plain ? ends[plain - 1] : x), pu[plain - 1], pv[plain - 1],
                                          pq[plain - 1], pu[plain], pv[plain], pq[plain]))
      ++plain;
#endif
    if (plain > 0) {
      int64_t eu[PLAN + 1], ev[PLAN + 1], du[PLAN], dv[PLAN];
      eu[0] = u;
      ev[0] = v;
      for (int32_t j = 0; j < plain; ++j) {
        eu[j + 1] = int64_t(pu[j] * FIXED);
        ev[j + 1] = int64_t(pv[j] * FIXED);
      }
      for (int32_t j = 0; j < plain; ++j) {
        const double inverse = INVERSE[ends[j] - (j ? ends[j - 1] : x)];
        du[j] = int64_t(double(eu[j + 1] - eu[j]) * inverse);
        dv[j] = int64_t(double(ev[j + 1] - ev[j]) * inverse);
      }
      const int32_t count = ends[plain - 1] - x;  // every segment but the last is SEGMENT long
#if defined(__SSE2__)
      if (eights) {
        if (filled > BATCH - PLAN * SEGMENT) flush();
        alignas(16) int32_t texel[PLAN * SEGMENT];
        for (int32_t j = 0; j < plain; ++j)
          offsets8((uint64_t(ev[j]) << 32) + uint64_t(uint32_t(eu[j])), (uint64_t(dv[j]) << 32) + uint64_t(du[j]),
                   mask8, tstride8, texel + j * SEGMENT);
        texels_at<SMOOTH, SHADED>(texture, shade, sstride, texel, lv, dlv, count, batch + filled);
        filled += count;
        lv += dlv * uint32_t(count);
      } else
#endif
      {
        for (int32_t j = 0; j < plain; ++j) segment(ends[j] - (j ? ends[j - 1] : x), eu[j], ev[j], du[j], dv[j]);
      }
      u = eu[plain];  // exact again at the segment's end
      v = ev[plain];
      su = pu[plain - 1];
      sv = pv[plain - 1];
      sq = pq[plain - 1];
      x = ends[plain - 1];
    }
    if (plain < planned) {
      // Halved until straight enough; the later segments start from its end.
      int32_t len = ends[plain] - x;
      double eu = pu[plain], ev = pv[plain], eq = pq[plain];
      while (must_halve(len, su, sv, sq, eu, ev, eq)) {
        len /= 2;
        exact(x + len, eu, ev, eq);
      }
      const int64_t ue = int64_t(eu * FIXED), ve = int64_t(ev * FIXED);
      segment(len, u, v, int64_t(double(ue - u) * INVERSE[len]), int64_t(double(ve - v) * INVERSE[len]));
      u = ue;
      v = ve;
      su = eu;
      sv = ev;
      sq = eq;
      x += len;
    }
  }
  segment(1, u, v, 0, 0);
  flush();
  first_written = first;
  last_written = last;
}

// Short textured runs (under SHORT_RUN pixels), pixel by pixel: the same
// segments and values as textured_run, without its batches and plans,
// which only pay on longer runs.
template <bool SMOOTH, bool SHADED, bool BLENDED, bool POW2>
void textured_run_short(const SPAN_SETUP& c, int32_t row, int32_t lo, int32_t n, const FIXED_RUN& z,
                        uint8_t* colour, uint16_t* depth, int32_t& first_written, int32_t& last_written) {
  const RASTER_SHADING& s = *c.m_pShading;
  const int32_t hi = lo + n - 1;
  FIXED_RUN level;
  if (SMOOTH) level = FIXED_RUN(c.m_Level, row, lo, n, c.m_LevelStep, 0.0, c.m_LevelTop);
  const int32_t tw = s.m_TextureWidth, th = s.m_TextureHeight;
  const uint8_t* texture = s.m_pTexture;
  const size_t tstride = size_t(s.m_TextureStride);
  const size_t sstride = size_t(s.m_ShadeStride);
  // Row base (+ flat level) of the shade table; smooth runs add their level.
  const uint8_t* shade = SHADED ? s.m_pShade + size_t(s.m_Base + (SMOOTH ? 0 : s.m_FlatLevel)) * sstride : nullptr;
  // Depth (high half) and level (low half) in one register: both stay
  // within their ends, so the low half never carries into the high one.
  uint64_t zl = (uint64_t(z.m_Start) << 32) + uint64_t(level.m_Start);
  const uint64_t dzl = (uint64_t(z.m_Step) << 32) + uint64_t(level.m_Step);
  int32_t first = first_written, last = last_written;

  const EXACT_TEXELS exact(c, row);
  double su, sv, sq = 0;
  if (c.m_fAffine) {
    su = clamp(c.m_U.at(lo, row), -TEXEL_LIMIT, TEXEL_LIMIT);
    sv = clamp(c.m_V.at(lo, row), -TEXEL_LIMIT, TEXEL_LIMIT);
  } else {
    exact(lo, su, sv, sq);
  }
  // Texel coordinates are within TEXEL_LIMIT: 16.16 fixed point fits 64 bits.
  int64_t u = int64_t(su * FIXED), v = int64_t(sv * FIXED);

  auto texel_out = [&](uint8_t out) {
    // The levels were kept within the table's rows (raster_triangle).
    if (SHADED) out = shade[(SMOOTH ? size_t(uint32_t(zl) >> 16) * sstride : 0) + out];
    return out;
  };
  auto write = [&](int32_t k, uint8_t out) {
    put<BLENDED>(s, colour, depth, k, uint16_t(zl >> 48), out, first, last);
    zl += dzl;
  };

  // Segment by segment; the last pixel, hi, gets its exact values. The end
  // of the next full segment is divided before this one's pixels are
  // drawn, so that the divide runs beside them.
  int32_t x = lo;
  int32_t ahead = hi - lo < SEGMENT ? hi : lo + SEGMENT;
  double au = su, av = sv, aq = sq;
  if (!c.m_fAffine && lo < hi) exact(ahead, au, av, aq);
  for (;;) {
    int32_t len = 1;
    int64_t du = 0, dv = 0, ue = u, ve = v;
    double eu = su, ev = sv, eq = sq;
    if (c.m_fAffine) {
      len = n;  // the whole run, stepped
      du = c.m_UStep;
      dv = c.m_VStep;
    } else if (x < hi) {
      len = ahead - x;
      eu = au;
      ev = av;
      eq = aq;
      for (;;) {
        const double spread_u = eu > su ? eu - su : su - eu, spread_v = ev > sv ? ev - sv : sv - ev;
        const double spread = spread_u > spread_v ? spread_u : spread_v;
        const double dq = eq > sq ? eq - sq : sq - eq, qmin = eq < sq ? eq : sq;
        if (len == 1 || !(spread * dq > 4.0 * SEGMENT_ERROR * qmin)) break;
        len /= 2;
        exact(x + len, eu, ev, eq);
      }
      ue = int64_t(eu * FIXED);
      ve = int64_t(ev * FIXED);
      du = int64_t(double(ue - u) * INVERSE[len]);
      dv = int64_t(double(ve - v) * INVERSE[len]);
      const int32_t next = x + len;
      if (next < hi) {
        ahead = hi - next < SEGMENT ? hi : next + SEGMENT;
        exact(ahead, au, av, aq);
      }
    }
    const int32_t k_end = x - lo + len;
    if constexpr (POW2) {
      // u and v modulo 65536 texels (a whole number of turns of any
      // power-of-two texture) in one register; a wrap of u moves v by
      // 1/65536 of a texel.
      const uint32_t wmask = uint32_t(tw - 1), hmask = uint32_t(th - 1);
      uint64_t uv = (uint64_t(v) << 32) + uint64_t(uint32_t(u));
      const uint64_t duv = (uint64_t(dv) << 32) + uint64_t(du);
      for (int32_t k = x - lo; k < k_end; ++k) {
        const uint32_t tx = (uint32_t(uv) >> 16) & wmask, ty = (uint32_t(uv >> 32) >> 16) & hmask;
        write(k, texel_out(texture[size_t(ty) * tstride + tx]));
        uv += duv;
      }
    } else {
      for (int32_t k = x - lo; k < k_end; ++k) {
        write(k, texel_out(texture[size_t(wrap(v >> 16, th)) * tstride + size_t(wrap(u >> 16, tw))]));
        u += du;
        v += dv;
      }
    }
    if (c.m_fAffine || x >= hi) break;
    u = ue;  // exact again at the segment's end
    v = ve;
    su = eu;
    sv = ev;
    sq = eq;
    x += len;
  }
  first_written = first;
  last_written = last;
}

// Runs of fewer pixels go pixel by pixel.
constexpr int32_t SHORT_RUN = 24;

// FIXED_RUN's step for a run whose start is known: the plane's own step
// when the last pixel then stays within [lo_fixed, hi_fixed] (lo and hi in
// fixed point), else the slope between the clamped ends.
inline int64_t run_step(const PLANE& p, int32_t row, int32_t first, int32_t n, int64_t start, int64_t step,
                        int64_t lo_fixed, int64_t hi_fixed, double lo, double hi) {
  if (n <= 1) return 0;
  const int64_t reach = start + step * (n - 1);
  if (reach >= lo_fixed && reach <= hi_fixed) return step;
  const int64_t end = int64_t(clamp(p.at(first + n - 1, row), lo, hi) * FIXED);
  return (end - start) / (n - 1);
}

// Two planes side by side (lane 0 and lane 1), and their values at a
// pixel as PLANE::at, clamp and the fixed-point conversion give them.
struct PLANE_PAIR {
#if defined(__SSE2__)
  __m128d m_A, m_Dx, m_Dy, m_Lo, m_Hi;
  void at_fixed(int32_t i, int32_t j, int64_t& first, int64_t& second) const {
    __m128d v = _mm_add_pd(_mm_add_pd(m_A, _mm_mul_pd(m_Dx, _mm_set1_pd(i))), _mm_mul_pd(m_Dy, _mm_set1_pd(j)));
    // max(v, lo) is lo for NaN, as clamp gives.
    v = _mm_mul_pd(_mm_min_pd(_mm_max_pd(v, m_Lo), m_Hi), _mm_set1_pd(FIXED));
    first = _mm_cvttsd_si64(v);
    second = _mm_cvttsd_si64(_mm_unpackhi_pd(v, v));
  }
  void set(const PLANE& a, const PLANE& b, double lo_a, double hi_a, double lo_b, double hi_b) {
    m_A = _mm_set_pd(b.m_A, a.m_A);
    m_Dx = _mm_set_pd(b.m_Dx, a.m_Dx);
    m_Dy = _mm_set_pd(b.m_Dy, a.m_Dy);
    m_Lo = _mm_set_pd(lo_b, lo_a);
    m_Hi = _mm_set_pd(hi_b, hi_a);
  }
#else
  PLANE m_P[2];
  double m_Lo[2], m_Hi[2];
  void at_fixed(int32_t i, int32_t j, int64_t& first, int64_t& second) const {
    first = int64_t(clamp(m_P[0].at(i, j), m_Lo[0], m_Hi[0]) * FIXED);
    second = int64_t(clamp(m_P[1].at(i, j), m_Lo[1], m_Hi[1]) * FIXED);
  }
  void set(const PLANE& a, const PLANE& b, double lo_a, double hi_a, double lo_b, double hi_b) {
    m_P[0] = a;
    m_P[1] = b;
    m_Lo[0] = lo_a;
    m_Hi[0] = hi_a;
    m_Lo[1] = lo_b;
    m_Hi[1] = hi_b;
  }
#endif
};

// What the runs of one triangle share beyond SPAN_SETUP: depth and level,
// and u and v of an affine texture, as pairs; the fixed-point bounds.
struct PAIRS {
  PLANE_PAIR m_DepthLevel, m_UV;
  int64_t m_LevelTopFixed;
};

constexpr int64_t DEPTH_FAR_FIXED = int64_t(DEPTH_FAR) * 65536;

// A short run of an affine texture (n below SHORT_RUN): the same values as
// textured_run_short, from one evaluation of the four planes.
template <bool SMOOTH, bool SHADED, bool BLENDED, bool POW2>
__attribute__((always_inline)) inline void affine_short(const SPAN_SETUP& c, const PAIRS& pairs, int32_t row, int32_t lo, int32_t n,
                         uint8_t* colour, uint16_t* depth, int32_t& first, int32_t& last) {
  const RASTER_SHADING& s = *c.m_pShading;
  int64_t z0, l0, u, v;
  pairs.m_DepthLevel.at_fixed(lo, row, z0, l0);
  pairs.m_UV.at_fixed(lo, row, u, v);
  const int64_t dz = run_step(c.m_Depth, row, lo, n, z0, c.m_DepthStep, 0, DEPTH_FAR_FIXED, 0.0, double(DEPTH_FAR));
  int64_t dl = 0;
  if (SMOOTH)
    dl = run_step(c.m_Level, row, lo, n, l0, c.m_LevelStep, 0, pairs.m_LevelTopFixed, 0.0, c.m_LevelTop);
  else
    l0 = 0;
  const size_t tstride = size_t(s.m_TextureStride);
  const size_t sstride = size_t(s.m_ShadeStride);
  const uint8_t* texture = s.m_pTexture;
  const uint8_t* shade = SHADED ? s.m_pShade + size_t(s.m_Base + (SMOOTH ? 0 : s.m_FlatLevel)) * sstride : nullptr;
  // Depth (high half) and level (low half) in one register, as in
  // textured_run_short.
  uint64_t zl = (uint64_t(z0) << 32) + uint64_t(l0);
  const uint64_t dzl = (uint64_t(dz) << 32) + uint64_t(dl);
  const int64_t du = c.m_UStep, dv = c.m_VStep;
  const int32_t tw = s.m_TextureWidth, th = s.m_TextureHeight;
  uint64_t uv = (uint64_t(v) << 32) + uint64_t(uint32_t(u));
  const uint64_t duv = (uint64_t(dv) << 32) + uint64_t(du);
  const uint32_t wmask = uint32_t(tw - 1), hmask = uint32_t(th - 1);
  for (int32_t k = 0; k < n; ++k) {
    uint8_t out;
    if constexpr (POW2) {
      const uint32_t tx = (uint32_t(uv) >> 16) & wmask, ty = (uint32_t(uv >> 32) >> 16) & hmask;
      out = texture[size_t(ty) * tstride + tx];
      uv += duv;
    } else {
      out = texture[size_t(wrap(v >> 16, th)) * tstride + size_t(wrap(u >> 16, tw))];
      u += du;
      v += dv;
    }
    if (SHADED) out = shade[(SMOOTH ? size_t(uint32_t(zl) >> 16) * sstride : 0) + out];
    put<BLENDED>(s, colour, depth, k, uint16_t(zl >> 48), out, first, last);
    zl += dzl;
  }
}

// The planes of a triangle, made at its first run (many small faces cover
// no pixel).
template <bool TEXTURED, bool SMOOTH>
void prepare_planes(const RASTER_VERTEX* const v[3], int32_t level_top, SPAN_SETUP& c, PAIRS& pairs) {
  const PLANE_SETUP setup(v);
  c.m_LevelTop = double(level_top) / FIXED;
  pairs.m_LevelTopFixed = int64_t(c.m_LevelTop * FIXED);
  if (SMOOTH) {
    setup.planes(v[0]->m_Depth, v[1]->m_Depth, v[2]->m_Depth, v[0]->m_Level, v[1]->m_Level, v[2]->m_Level,
                 c.m_Depth, c.m_Level);
    c.m_LevelStep = fixed_step(c.m_Level);
  } else {
    c.m_Depth = setup.plane(v[0]->m_Depth, v[1]->m_Depth, v[2]->m_Depth);
    c.m_Level = {0, 0, 0};
    c.m_LevelStep = 0;
  }
  c.m_DepthStep = fixed_step(c.m_Depth);
  pairs.m_DepthLevel.set(c.m_Depth, c.m_Level, 0.0, double(DEPTH_FAR), 0.0, c.m_LevelTop);
  if (!TEXTURED) return;
  // Affine texturing departs from the true one by at most spread x
  // (qmax - qmin) / (2 qmin) texels (q = 1 / w); where that is small
  // enough no run needs a divide.
  double tu[3], tv[3], qmin = v[0]->m_W, qmax = v[0]->m_W;
  for (int k = 0; k < 3; ++k) {
    qmin = v[k]->m_W < qmin ? v[k]->m_W : qmin;
    qmax = v[k]->m_W > qmax ? v[k]->m_W : qmax;
  }
#if defined(__SSE2__)
  // Both lanes as the scalar divisions and comparisons give them.
  __m128d t[3];
  for (int k = 0; k < 3; ++k) {
    t[k] = _mm_div_pd(_mm_set_pd(v[k]->m_Vw, v[k]->m_Uw), _mm_set1_pd(v[k]->m_W));
    _mm_storel_pd(tu + k, t[k]);
    _mm_storeh_pd(tv + k, t[k]);
  }
  const __m128d mn = _mm_min_pd(t[2], _mm_min_pd(t[1], t[0])), mx = _mm_max_pd(t[2], _mm_max_pd(t[1], t[0]));
  double range[2];
  _mm_storeu_pd(range, _mm_sub_pd(mx, mn));
  const double spread = range[0] > range[1] ? range[0] : range[1];
#else
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  for (int k = 0; k < 3; ++k) {
    tu[k] = v[k]->m_Uw / v[k]->m_W;
    tv[k] = v[k]->m_Vw / v[k]->m_W;
    umin = k == 0 || tu[k] < umin ? tu[k] : umin;
    umax = k == 0 || tu[k] > umax ? tu[k] : umax;
    vmin = k == 0 || tv[k] < vmin ? tv[k] : vmin;
    vmax = k == 0 || tv[k] > vmax ? tv[k] : vmax;
  }
  const double spread = umax - umin > vmax - vmin ? umax - umin : vmax - vmin;
#endif
  c.m_fAffine = qmin > 0.0 && spread < 1048576.0 && spread * (qmax - qmin) <= 2.0 * SEGMENT_ERROR * qmin;
  if (c.m_fAffine) {
    setup.planes(tu[0], tu[1], tu[2], tv[0], tv[1], tv[2], c.m_U, c.m_V);
    c.m_UStep = fixed_step(c.m_U);
    c.m_VStep = fixed_step(c.m_V);
    pairs.m_UV.set(c.m_U, c.m_V, -TEXEL_LIMIT, TEXEL_LIMIT, -TEXEL_LIMIT, TEXEL_LIMIT);
    c.m_Uw = c.m_Vw = c.m_W = {0, 0, 0};  // not used
  } else {
    setup.planes(v[0]->m_Uw, v[1]->m_Uw, v[2]->m_Uw, v[0]->m_Vw, v[1]->m_Vw, v[2]->m_Vw, c.m_Uw, c.m_Vw);
    c.m_W = setup.plane(v[0]->m_W, v[1]->m_W, v[2]->m_W);
  }
}

// The runs of one triangle of one kind of shading: coverage, the planes at
// the first run, then each run drawn by the kind's loop.
template <bool TEXTURED, bool SMOOTH, bool SHADED, bool BLENDED, bool POW2>
int64_t draw_runs(const RASTER_TARGET& target, const RASTER_SHADING& sh, const RASTER_VERTEX* const v[3],
                  int32_t level_top, KIT_BOUNDS* bounds) {
  constexpr bool FLAT = !TEXTURED && !SMOOTH && !BLENDED;
  const uint8_t flat_colour = uint8_t(sh.m_Base + sh.m_FlatLevel);
  SPAN_SETUP c;
  c.m_pTarget = &target;
  c.m_pShading = &sh;
  c.m_fTexturePow2 = POW2;
  PAIRS pairs;
  bool ready = false;
  int64_t covered = 0;
  const RASTER_POINT p[3] = {v[0]->m_P, v[1]->m_P, v[2]->m_P};
  // The pixels written, widened into bounds at the end.
  KIT_BOUNDS written{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  raster_coverage(p, target.m_Width, target.m_Height, [&](int32_t row, int32_t lo, int32_t hi) __attribute__((always_inline)) {
    if (!ready) {
      prepare_planes<TEXTURED, SMOOTH>(v, level_top, c, pairs);
      ready = true;
    }
    const int32_t n = hi - lo + 1;
    uint8_t* colour = target.m_pColour + size_t(row) * size_t(target.m_ColourStride) + size_t(lo);
    uint16_t* depth = target.m_pDepth + size_t(row) * size_t(target.m_DepthStride) + size_t(lo);
    int32_t first = -1, last = -1;
    if (TEXTURED && n < SHORT_RUN && c.m_fAffine) {
      affine_short<SMOOTH, SHADED, BLENDED, POW2>(c, pairs, row, lo, n, colour, depth, first, last);
    } else {
      const FIXED_RUN z(c.m_Depth, row, lo, n, c.m_DepthStep, 0.0, double(DEPTH_FAR));
      if constexpr (FLAT)
        depth_run<false>(colour, depth, n, z, flat_colour, nullptr, first, last);
      else if constexpr (!TEXTURED)
        untextured_run<SMOOTH, BLENDED>(c, row, lo, n, z, colour, depth, first, last);
      else if (n < SHORT_RUN)
        textured_run_short<SMOOTH, SHADED, BLENDED, POW2>(c, row, lo, n, z, colour, depth, first, last);
      else
        textured_run<SMOOTH, SHADED, BLENDED, POW2>(c, row, lo, n, z, colour, depth, first, last);
    }
    if (first >= 0) widen_bounds(&written, row, lo + first, lo + last);
    covered += n;
  });
  if (written.m_MinX <= written.m_MaxX) {
    widen_bounds(bounds, written.m_MinY, written.m_MinX, written.m_MaxX);
    widen_bounds(bounds, written.m_MaxY, written.m_MinX, written.m_MaxX);
  }
  return covered;
}

#if defined(VES_RASTER_AVX2)
// One block of depth_blocks_avx2: the 16 pixels from colour and depth, at
// the depths of the high halves of z_e (pixels 0, 2, .., 14) and z_o
// (pixels 1, 3, .., 15), top bits flipped. Returns two bits a pixel that
// passed.
__attribute__((target("avx2"), always_inline)) inline uint32_t depth_block_avx2(uint8_t* colour, uint16_t* depth,
                                                                                  __m256i z_e, __m256i z_o,
                                                                                  __m128i cv) {
  const __m256i sign = _mm256_set1_epi16(int16_t(0x8000));
  const __m256i d = _mm256_blend_epi16(_mm256_srli_epi32(z_e, 16), z_o, 0xAA);
  const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
  const __m256i p = _mm256_cmpgt_epi16(_mm256_xor_si256(old, sign), d);
  const uint32_t bits = uint32_t(_mm256_movemask_epi8(p));
  if (bits == 0xFFFFFFFFu) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(depth), _mm256_xor_si256(d, sign));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colour), cv);
  } else if (bits) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(depth), _mm256_blendv_epi8(old, _mm256_xor_si256(d, sign), p));
    const __m128i p8 = _mm_packs_epi16(_mm256_castsi256_si128(p), _mm256_extracti128_si256(p, 1));
    const __m128i oc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colour), _mm_blendv_epi8(oc, cv, p8));
  }
  return bits;
}

// The AVX2 loop: the same pixels, depths and colours as depth_blocks_sse2.
template <bool FROM>
__attribute__((target("avx2"))) void depth_blocks_avx2(uint8_t* colour, uint16_t* depth, int32_t n, uint32_t z0,
                                                       uint32_t dz, uint8_t c, const uint8_t* from, int32_t& first,
                                                       int32_t& last) {
  const __m256i dz8 = _mm256_set1_epi32(int32_t(dz));
  __m256i z_e = _mm256_add_epi32(_mm256_set1_epi32(int32_t(z0)),
                                 _mm256_mullo_epi32(dz8, _mm256_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14)));
  __m256i z_o = _mm256_add_epi32(z_e, dz8);
  const __m256i step = _mm256_slli_epi32(dz8, 4);
  const __m128i c16 = _mm_set1_epi8(char(c));
  int32_t first_k = -1, last_k = -1;
  uint32_t first_bits = 0, last_bits = 0;
  auto note = [&](int32_t at, uint32_t bits) {
    if (!bits) return;
    if (first_k < 0) {
      first_k = at;
      first_bits = bits;
    }
    last_k = at;
    last_bits = bits;
  };
  auto colour_at = [&](int32_t at) {
    return FROM ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)) : c16;
  };
  int32_t at = 0;
  for (;;) {
    note(at, depth_block_avx2(colour + at, depth + at, z_e, z_o, colour_at(at)));
    if (at + 32 > n) break;
    at += 16;
    z_e = _mm256_add_epi32(z_e, step);
    z_o = _mm256_add_epi32(z_o, step);
  }
  if (at + 16 < n) {
    // As in depth_blocks_sse2: the last pixels as a block ending at the run's end.
    const __m256i by = _mm256_set1_epi32(int32_t(uint32_t(n - 16 - at) * dz));
    at = n - 16;
    note(at, depth_block_avx2(colour + at, depth + at, _mm256_add_epi32(z_e, by), _mm256_add_epi32(z_o, by),
                              colour_at(at)));
  }
  if (first_k >= 0) {
    first = first_k + __builtin_ctz(first_bits) / 2;
    last = last_k + (31 - __builtin_clz(last_bits)) / 2;
  }
}

// The word indices of the high halves of 32 lanes of 32 bits, the first 16
// in one register and the next 16 in another.
// The lanes of 16 whose index has bit 0, 1, 2 or 3 set.
constexpr uint16_t ODD_LANES[4] = {0xAAAA, 0xCCCC, 0xF0F0, 0xFF00};

alignas(64) constexpr uint16_t HIGH_HALVES[32] = {1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31,
                                                  33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63};

// One block of depth_blocks_avx512: up to 32 pixels (those of room) at the
// depths of the high halves of z_lo (pixels 0-15) and z_hi (16-31).
// Returns a bit a pixel that passed.
template <bool FROM, bool FULL>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"), always_inline)) inline uint32_t depth_block_avx512(
    uint8_t* colour, uint16_t* depth, __m512i z_lo, __m512i z_hi, __m512i high, __m256i c32, const uint8_t* from,
    __mmask32 room) {
  const __m512i d = _mm512_permutex2var_epi16(z_lo, high, z_hi);
  const __m512i old = FULL ? _mm512_loadu_si512(depth) : _mm512_maskz_loadu_epi16(room, depth);
  const __mmask32 pass = FULL ? _mm512_cmplt_epu16_mask(d, old) : _mm512_mask_cmplt_epu16_mask(room, d, old);
  if (pass == ~__mmask32(0)) {
    _mm512_storeu_si512(depth, d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colour),
                        FROM ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)) : c32);
  } else if (pass) {
    _mm512_mask_storeu_epi16(depth, pass, d);
    _mm256_mask_storeu_epi8(colour, pass, FROM ? _mm256_maskz_loadu_epi8(pass, from) : c32);
  }
  return pass;
}

// The AVX-512 loop: the same pixels, depths and colours as the scalar one,
// 32 a block, each pixel tested once, the last block masked.
template <bool FROM>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) void depth_blocks_avx512(
    uint8_t* colour, uint16_t* depth, int32_t n, uint32_t z0, uint32_t dz, uint8_t c, const uint8_t* from,
    int32_t& first, int32_t& last) {
  // z0 + k dz in lane k, by adds of dz, 2 dz, 4 dz and 8 dz where k has those bits.
  __m512i z_lo = _mm512_set1_epi32(int32_t(z0));
  for (uint32_t bit = 0; bit < 4; ++bit)
    z_lo = _mm512_mask_add_epi32(z_lo, __mmask16(ODD_LANES[bit]), z_lo, _mm512_set1_epi32(int32_t(dz << bit)));
  __m512i z_hi = _mm512_add_epi32(z_lo, _mm512_set1_epi32(int32_t(dz << 4)));
  const __m512i step = _mm512_set1_epi32(int32_t(dz << 5));
  const __m512i high = _mm512_load_si512(HIGH_HALVES);
  const __m256i c32 = _mm256_set1_epi8(char(c));
  int32_t first_k = -1, last_k = -1;
  uint32_t first_bits = 0, last_bits = 0;
  auto note = [&](int32_t at, uint32_t pass) {
    if (!pass) return;
    if (first_k < 0) {
      first_k = at;
      first_bits = pass;
    }
    last_k = at;
    last_bits = pass;
  };
  int32_t at = 0;
  for (; at + 32 <= n; at += 32) {
    note(at, depth_block_avx512<FROM, true>(colour + at, depth + at, z_lo, z_hi, high, c32, from + (FROM ? at : 0),
                                            ~__mmask32(0)));
    z_lo = _mm512_add_epi32(z_lo, step);
    z_hi = _mm512_add_epi32(z_hi, step);
  }
  if (at < n)
    note(at, depth_block_avx512<FROM, false>(colour + at, depth + at, z_lo, z_hi, high, c32, from + (FROM ? at : 0),
                                             __mmask32(_bzhi_u32(~0u, uint32_t(n - at)))));
  if (first_k >= 0) {
    first = first_k + __builtin_ctz(first_bits);
    last = last_k + 31 - __builtin_clz(last_bits);
  }
}

#endif

using DRAW_FN = decltype(RASTER_PREPARED::m_pDraw);

template <bool S, bool H, bool B>
DRAW_FN pick_textured(bool pow2) {
  return pow2 ? draw_runs<true, S, H, B, true> : draw_runs<true, S, H, B, false>;
}
template <bool S, bool H>
DRAW_FN pick_textured(bool b, bool pow2) {
  return b ? pick_textured<S, H, true>(pow2) : pick_textured<S, H, false>(pow2);
}
DRAW_FN pick_draw(const RASTER_SHADING& s, bool pow2) {
  if (!s.m_fTextured) {
    if (s.m_fSmooth)
      return s.m_fBlended ? draw_runs<false, true, false, true, false> : draw_runs<false, true, false, false, false>;
    return s.m_fBlended ? draw_runs<false, false, false, true, false> : draw_runs<false, false, false, false, false>;
  }
  if (s.m_fSmooth)
    return s.m_fShaded ? pick_textured<true, true>(s.m_fBlended, pow2) : pick_textured<true, false>(s.m_fBlended, pow2);
  return s.m_fShaded ? pick_textured<false, true>(s.m_fBlended, pow2) : pick_textured<false, false>(s.m_fBlended, pow2);
}

}  // namespace

RASTER_FILLS raster_use_fills(RASTER_FILLS wanted) {
#if defined(VES_RASTER_AVX2)
  const RASTER_FILLS before = fills;
  fills = wanted < BEST_FILLS ? wanted : BEST_FILLS;
  return before;
#else
  (void)wanted;
  return RASTER_FILLS::SSE2;
#endif
}

void raster_prepare(const RASTER_SHADING& shading, int32_t level_top, RASTER_PREPARED* out) {
  RASTER_SHADING& sh = out->m_Shading;
  sh = shading;
  out->m_FlatRoom = INT32_MAX;
  if (sh.m_fShaded) {
    // Keep every level within the shade table's rows: base + level <= last.
    if (sh.m_Base > sh.m_ShadeLast) {
      sh.m_Base = uint8_t(sh.m_ShadeLast);
      sh.m_fSmooth = false;
      out->m_FlatRoom = -1;
    } else {
      const int32_t room = sh.m_ShadeLast - sh.m_Base;
      out->m_FlatRoom = room;
      if (level_top > room * 65536 + 65535) level_top = room * 65536 + 65535;
    }
  }
  raster_set_flat_level(out, sh.m_FlatLevel);
  out->m_LevelTop = level_top;
  const int32_t w = sh.m_TextureWidth, h = sh.m_TextureHeight;
  const bool pow2 = sh.m_fTextured && (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
  out->m_pDraw = pick_draw(sh, pow2);
}

int64_t raster_triangle(const RASTER_TARGET& target, const RASTER_SHADING& shading, const RASTER_VERTEX& a,
                        const RASTER_VERTEX& b, const RASTER_VERTEX& d, int32_t level_top, KIT_BOUNDS* bounds) {
  RASTER_PREPARED p;
  raster_prepare(shading, level_top, &p);
  return raster_prepared_triangle(target, p, a, b, d, bounds);
}

int64_t raster_line(const RASTER_TARGET& target, double x0, double y0, double d0, double x1, double y1, double d1,
                    uint8_t colour, const RASTER_SHADING& shading, KIT_BOUNDS* bounds) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double span = std::fmax(std::fabs(dx), std::fabs(dy));
  if (!(span <= 65536.0)) return 0;  // clipped lines are far shorter; also NaN
  const int32_t n = int32_t(std::ceil(span));
  int64_t written = 0;
  for (int32_t k = 0; k <= n; ++k) {
    const double t = n ? double(k) / n : 0.0;
    const double fx = std::floor(x0 + t * dx), fy = std::floor(y0 + t * dy);
    if (fx < 0 || fy < 0 || fx >= target.m_Width || fy >= target.m_Height) continue;
    const int32_t x = int32_t(fx), y = int32_t(fy);
    const uint16_t d = uint16_t(clamp(d0 + t * (d1 - d0), 0.0, double(DEPTH_FAR)));
    uint16_t& stored = target.m_pDepth[size_t(y) * size_t(target.m_DepthStride) + size_t(x)];
    if (d >= stored) continue;
    uint8_t& pixel = target.m_pColour[size_t(y) * size_t(target.m_ColourStride) + size_t(x)];
    stored = d;
    pixel = shading.m_fBlended ? shading.m_pBlend[size_t(colour) * size_t(shading.m_BlendStride) + pixel] : colour;
    widen_bounds(bounds, y, x, x);
    ++written;
  }
  return written;
}

}  // namespace ves::kit
