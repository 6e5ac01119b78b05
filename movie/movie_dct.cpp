// The constant tables, the quantisers, the inverse transform and the colour
// tables of the DCT frame kinds.
#include "movie/movie_dct.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/data/byte_order.h"
#include "movie/movie_stream.h"

// Turns DCT coefficients into pixel words in three stages. A quantiser builder merges the quality
// setting with the transform's scale factors, so one multiply per coefficient does both jobs. The
// inverse transform then yields half-amplitude samples, and the colour tables map those samples to
// the screen format by lookup and addition. A rebuilt colour set is completed privately and
// swapped in through the stream's atomic pointer; the replaced set goes on a locked retired list
// because the player may still be reading it.
const int32_t DCT_AAN_FACTORS[64] = {
    8192,  5906,  6270,  6967,  8192,  10426, 15137, 29692,  //
    5906,  4258,  4520,  5023,  5906,  7517,  10913, 21407,  //
    6270,  4520,  4799,  5332,  6270,  7980,  11585, 22725,  //
    6967,  5023,  5332,  5925,  6967,  8867,  12873, 25251,  //
    8192,  5906,  6270,  6967,  8192,  10426, 15137, 29692,  //
    10426, 7517,  7980,  8867,  10426, 13270, 19266, 37791,  //
    15137, 10913, 11585, 12873, 15137, 19266, 27969, 54864,  //
    29692, 21407, 22725, 25251, 29692, 37791, 54864, 107619,
};

const int32_t DCT_INTRA_MATRIX[64] = {
    8,  16, 19, 22, 26, 27, 29, 34,  //
    16, 16, 22, 24, 27, 29, 34, 37,  //
    19, 22, 26, 27, 29, 34, 34, 38,  //
    22, 22, 26, 27, 29, 34, 37, 40,  //
    22, 26, 27, 29, 32, 35, 40, 48,  //
    26, 27, 29, 32, 35, 40, 48, 58,  //
    26, 27, 29, 34, 38, 46, 56, 69,  //
    27, 29, 35, 38, 46, 56, 69, 83,
};

namespace {

// 32-bit sums that wrap as the format's arithmetic does.
inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// The nearest integer, ties to even, for values well inside 2^51.
inline int32_t nearest(double v) {
  // Adding this pushes the fraction out of the double's mantissa, so the default rounding mode
  // decides the result: 2.5 gives 2 and 3.5 gives 4. Compiler options that simplify floating-point
  // sums would remove the rounding.
  constexpr double MAGIC = 6755399441055744.0;  // 1.5 x 2^52
  return int32_t(int64_t((v + MAGIC) - MAGIC));
}

// 2 x floor(x K / 2^32) with K the fixed-point sqrt(1/2) at 2^31.
inline int32_t half_root(int32_t x) {
  // The doubling follows the floor, so results are always even: 100 gives 70 and -100 gives -72.
  // Using sqrt(1/2) directly would change low bits.
  constexpr int64_t K = 0x5A82799A;
  return int32_t(uint32_t((int64_t(x) * K) >> 32) * 2u);
}

// The float literals are deliberate in effect: the constants carry single-precision rounding into
// double arithmetic, and plain double literals could change decoded samples.
constexpr double C_P = double(1.306563f), C_N = double(0.541196f), C_AB = double(0.382683f);

// The low fields of a packed 16-bit entry: a component rounded to n bits
// (half a step away from zero) within -(2^n - 1) .. 2^n - 1.
int32_t round_component(int32_t v, int32_t n) {
  // With n = 5 the step is 8: 100 becomes 104 / 8 = 13, -100 becomes -13, and 255 would reach 32
  // but is held at 31.
  const int32_t d = 1 << (8 - n), limit = (1 << n) - 1;
  const int32_t r = (v + (v < 0 ? -d / 2 : d / 2)) / d;
  return std::clamp(r, -limit, limit);
}

// Half-up of a 16.16 product: the nearest integer, halves upward.
int32_t half_up(int32_t c, int32_t factor) { return int32_t((int64_t(c) * factor + 32768) >> 16); }

// One entry from three 8-bit-scale components (that may be negative).
uint32_t pack(const MOVIE_PIXEL_FORMAT& f, int32_t r, int32_t g, int32_t b, bool luma) {
  const bool wide = f.m_TotalBits != 15 && f.m_TotalBits != 16;
  if (wide) {
    // Negative components borrow from the fields above. The borrows cancel modulo 2^32 once the
    // luma and both chroma entries are added, so an entry is only meaningful as part of that sum.
    uint32_t v = uint32_t(r) * 65536u + uint32_t(g) * 256u + uint32_t(b);
    return luma ? v + 0xFF000000u : v;
  }
  const int32_t bits[3] = {f.m_RedBits, f.m_GreenBits, f.m_BlueBits};
  const int32_t shifts[3] = {f.m_RedShift, f.m_GreenShift, f.m_BlueShift};
  const int32_t values[3] = {r, g, b};
  uint32_t word = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t n = std::clamp(bits[k], 1, 8);
    const int32_t low = round_component(values[k], n);
    // The upper pixel of the pair truncates toward zero where the lower one rounds: at 5 bits, 100
    // gives 12 above and 13 below.
    const int32_t high = values[k] / (1 << (8 - n));
    word += uint32_t(low) << shifts[k];
    word += uint32_t(high) << (shifts[k] + 16);
  }
  if (f.m_TotalBits == 15) word |= 0x80008000u;
  return word;
}

// The signed value of a 7-bit table index.
int32_t signed7(int32_t i) { return i >= 64 ? i - 128 : i; }

}  // namespace

MOVIE_DCT_HEADER movie_read_dct_header(const uint8_t* p) {
  MOVIE_DCT_HEADER h;
  h.m_Width = ves::read_le16s(p);
  h.m_Height = ves::read_le16s(p + 2);
  h.m_Quality = p[4];
  h.m_Flags = p[7];
  return h;
}

void build_dct_quant(int32_t q, int32_t out[64]) {
  // The weight climbs linearly from lo at DC to hi at the last coefficient. For q = 50 these are
  // 19 and 35, so a position with i + j = 7 gets 16 * 7 / 14 + 19 = 27.
  const int32_t lo = 22 * (100 - q) / 100 + 8, hi = 50 * (100 - q) / 100 + 10;
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t j = 0; j < 8; ++j) {
      const int32_t w = (hi - lo) * (i + j) / 14 + lo;
      out[i * 8 + j] = w * DCT_AAN_FACTORS[i * 8 + j];
    }
}

void build_dct2_quant(int32_t q, int32_t out[64]) {
  if (q == 100) {
    for (int k = 0; k < 64; ++k) out[k] = DCT_AAN_FACTORS[k] * 8;
    return;
  }
  // q = 91 gives a scale of exactly 1, leaving the matrix unchanged; lower q coarsens it.
  const float s = float(107 - q) * 0.0625f;
  for (int k = 0; k < 64; ++k) {
    const int64_t e = int64_t(double(DCT_INTRA_MATRIX[k]) * double(s) * 65536.0);
    const int64_t v = e * DCT_AAN_FACTORS[k] + 32768;
    // Division truncates, so the negative branch, reached when q exceeds 107, is written to floor
    // as well.
    out[k] = int32_t(v >= 0 ? v / 65536 : -((-v + 65535) / 65536));
  }
  // The DC step stays 8 at every quality, replacing the scaled value from the loop.
  out[0] = DCT_AAN_FACTORS[0] * 8;
}

void movie_idct_pass(const int32_t x[8], int32_t o[8]) {
  const int32_t a = sub(x[5], x[3]), b = sub(x[1], x[7]);
  const int32_t s = add(add(x[1], x[3]), add(x[5], x[7]));
  const double ab = double(add(a, b));
  const int32_t p = nearest(C_P * double(b) - C_AB * ab);
  const int32_t n = nearest(C_N * double(a) + C_AB * ab);
  const int32_t e = half_root(sub(add(x[1], x[7]), add(x[3], x[5])));
  const int32_t g = half_root(sub(x[2], x[6]));
  const int32_t t13 = add(add(x[2], x[6]), g);
  const int32_t d04 = sub(x[0], x[4]), s04 = add(x[0], x[4]);
  const int32_t t11 = add(d04, g), t12 = sub(d04, g);
  const int32_t t10 = add(s04, t13), t14 = sub(s04, t13);
  // Outputs k and 7 - k share an even part and differ only in the sign of the odd part.
  o[0] = add(add(t10, p), s);
  o[1] = add(add(t11, e), p);
  o[2] = add(add(t12, n), e);
  o[3] = add(t14, n);
  o[4] = sub(t14, n);
  o[5] = sub(t12, add(n, e));
  o[6] = sub(t11, add(e, p));
  o[7] = sub(t10, add(p, s));
}

void movie_idct(int32_t block[64]) {
  int32_t mid[64];
  int32_t out[8];
  for (int r = 0; r < 8; ++r) {
    const int32_t* row = block + r * 8;
    // With only the first value set, a pass returns that value eight times, so this shortcut is
    // exact.
    if ((row[1] | row[2] | row[3] | row[4] | row[5] | row[6] | row[7]) == 0) {
      for (int k = 0; k < 8; ++k) mid[k * 8 + r] = row[0];
      continue;
    }
    movie_idct_pass(row, out);
    // Writing each result down a column transposes the block, which undoes the mirrored input and
    // leaves the second pass's output in row order.
    for (int k = 0; k < 8; ++k) mid[k * 8 + r] = out[k];
  }
  for (int r = 0; r < 8; ++r) {
    movie_idct_pass(mid + r * 8, out);
    // A lone DC level of 2 with step 8 arrives as 2 * 65536 = 131072, and the shift makes every
    // sample 1. Negative values round down.
    for (int k = 0; k < 8; ++k) block[r * 8 + k] = out[k] >> 17;
  }
}

void movie_fill_colour_tables(MOVIE_COLOUR_TABLES& t, const MOVIE_PIXEL_FORMAT& f, int32_t brightness,
                              bool doubled) {
  for (int32_t i = 0; i < 128; ++i) {
    const int32_t s = signed7(i);
    // Doubling restores full amplitude: s from -64 to 63 gives y from 1 to 255.
    const int32_t y = 2 * s + 129, c = 2 * s + 1;
    t.m_Luma[i] = pack(f, y, y, y, true);
    t.m_Cb[i] = pack(f, 0, half_up(c, -22550), half_up(c, 116129), false);
    t.m_Cr[i] = pack(f, half_up(c, 91881), half_up(c, -46799), 0, false);
  }
  const bool screen32 = f.m_TotalBits == 24 || f.m_TotalBits == 32;
  const int32_t bits[3] = {f.m_RedBits, f.m_GreenBits, f.m_BlueBits};
  const int32_t shifts[3] = {f.m_RedShift, f.m_GreenShift, f.m_BlueShift};
  for (int32_t k = 0; k < 512; ++k) {
    const int32_t v = 2 * k - 383;
    const int32_t l = int32_t(1.164f * float(v));
    // For k = 300, v is 217 and l is 252; brightness 50 makes it 126. Entries below k = 192 clamp
    // to 0.
    const int32_t value = std::clamp(int32_t(int64_t(l) * brightness / 100), 0, 255);
    for (int ch = 0; ch < 3; ++ch) {
      const int32_t n = std::clamp(bits[ch], 1, 8);
      uint32_t entry = uint32_t(value >> (8 - n)) << shifts[ch];
      if (doubled && !screen32) {
        const int32_t rounded = std::min(value + (1 << (7 - n)), 255);
        entry |= uint32_t(rounded >> (8 - n)) << (shifts[ch] + 16);
      }
      t.m_Clamp[ch][k] = entry;
    }
  }
  // The clamp tables apply 1.164 to the whole sum, so it is divided out of the chroma terms here.
  const double h = 1.0 / 1.164;
  for (int32_t j = 0; j < 256; ++j) {
    const int32_t c = j >= 128 ? j - 256 : j;
    t.m_CrRed[j] = int32_t(1.596 * c * h);
    t.m_CbGreen[j] = int32_t(0.391 * c * h);
    t.m_CrGreen[j] = 250 - int32_t(0.813 * c * h);
    t.m_CbBlue[j] = int32_t(2.018 * c * h);
  }
}

uint32_t studio_pixel(const MOVIE_COLOUR_TABLES& t, int32_t y, int32_t cb, int32_t cr) {
  // Samples that stray outside the tables are held at their edges.
  cb = std::clamp(cb, 0, 255);
  cr = std::clamp(cr, 0, 255);
  y = std::clamp(y, -1024, 1024);
  // The offsets align the channels for neutral chroma (cb = cr = 64): red and blue index y + 183,
  // green y + 185. With y = 118, red reads entry 301, which stands for 219 and gives 254 at
  // brightness 100.
  const int32_t r = std::clamp(y + 96 + t.m_CrRed[cr], 0, 511);
  const int32_t g = std::clamp(y + t.m_CrGreen[cr] - t.m_CbGreen[cb], 0, 511);
  const int32_t b = std::clamp(y + 73 + t.m_CbBlue[cb], 0, 511);
  return t.m_Clamp[0][r] + t.m_Clamp[1][g] + t.m_Clamp[2][b];
}

void movie_build_colour_tables(MOVIE_STREAM* s) {
  const MOVIE_CONTROL* c = s->m_pControl;
  auto* fresh = new (std::nothrow) MOVIE_COLOUR_TABLES;
  if (!fresh) return;  // the set in use stays
  movie_fill_colour_tables(*fresh, c->m_Format, c->m_Brightness.load(), c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH);
  // The exchange comes after the fill, so a reader sees either the old set or the finished new
  // one.
  MOVIE_COLOUR_TABLES* old = s->m_pColourTables.exchange(fresh);
  if (old) {
    std::lock_guard<std::mutex> hold(s->m_RetiredLock);
    s->m_RetiredTables.push_back(old);
  }
}

void movie_free_colour_tables(MOVIE_STREAM* s) {
  // The current set is deleted outright, so no thread may still be converting pixels. Clearing the
  // pointer and list makes a repeated call harmless.
  delete s->m_pColourTables.exchange(nullptr);
  std::lock_guard<std::mutex> hold(s->m_RetiredLock);
  for (MOVIE_COLOUR_TABLES* t : s->m_RetiredTables) delete t;
  s->m_RetiredTables.clear();
}
