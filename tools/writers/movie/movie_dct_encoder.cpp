/*
 * Encodes pictures as DCT movie frames of two kinds, working in 16 x 16 macroblocks of four
 * luminance and two chroma blocks. A picture is turned into sample planes, each block is
 * transformed and quantised, and the result is run through the player's own inverse transform to
 * learn what will be shown. Kind 3 writes each macroblock as bytes with a leading length, while
 * kind 4 writes one bit stream that may copy areas of the preceding picture. The encoder keeps the
 * decoded samples from one frame call to the next, so kind 4 pictures must be passed in playing
 * order.
 */
#include "tools/writers/movie/movie_dct_encoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "movie/movie_dct.h"

namespace ves::tools {

namespace {

constexpr double PI = 3.141592653589793;
constexpr int32_t LOW = -64, HIGH = 63;  // full-range samples that do not wrap
constexpr double HEADROOM = 8;

// Stored (mirrored) position of a zigzag index.
int mirrored(int z) { return (DCT_ZIGZAG[z] % 8) * 8 + DCT_ZIGZAG[z] / 8; }

// Sample planes of a picture: Y at every pixel, Cb and Cr at half size.
struct PLANES {
  int32_t m_Width = 0, m_Height = 0;
  std::vector<double> m_Y, m_Cb, m_Cr;
};

PLANES to_samples(const RgbImage& p, bool studio) {
  PLANES out;
  out.m_Width = p.width;
  out.m_Height = p.height;
  const size_t n = size_t(p.width) * size_t(p.height);
  out.m_Y.resize(n);
  std::vector<double> cb(n), cr(n);
  for (size_t i = 0; i < n; ++i) {
    // Full range: the colours are drawn in from the edges, so that small
    // errors do not carry a channel's sum into its neighbour.
    auto take = [&](size_t k) { return studio ? double(p.rgb[k]) : HEADROOM + p.rgb[k] * (255 - 2 * HEADROOM) / 255; };
    const double r = take(3 * i), g = take(3 * i + 1), b = take(3 * i + 2);
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    const double u = (b - y) / 1.772, v = (r - y) / 1.402;  // C - 128
    if (studio) {
      // Luminance 0-255 is squeezed to 16-235 and then halved, as all samples are stored at half
      // scale: white gives 117.5.
      out.m_Y[i] = (16 + y * 219 / 255) / 2;
      cb[i] = (128 + u * 224 / 255) / 2;
      cr[i] = (128 + v * 224 / 255) / 2;
    } else {
      // Halved around 129, so that doubling and adding 129 gives the value back. With the
      // headroom, black gives -60.5 and white 59, both inside LOW..HIGH.
      out.m_Y[i] = (y - 129) / 2;
      cb[i] = (u - 1) / 2;
      cr[i] = (v - 1) / 2;
    }
  }
  const int32_t cw = p.width / 2, ch = p.height / 2;
  out.m_Cb.resize(size_t(cw) * size_t(ch));
  out.m_Cr.resize(out.m_Cb.size());
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x) {
      double sb = 0, sr = 0;
      size_t at[4];
      for (int k = 0; k < 4; ++k) {
        // k runs over the 2 x 2 pixels that share this chroma sample: the low bit picks the
        // column, the high bit the row.
        at[k] = size_t(2 * y + k / 2) * size_t(p.width) + size_t(2 * x + k % 2);
        sb += cb[at[k]];
        sr += cr[at[k]];
      }
      sb /= 4;
      sr /= 4;
      if (!studio) {
        // Chroma shared by four pixels can push one of them past a channel's
        // range, where the full-range sums carry: it is faded until none is.
        // The samples here are (C - 129) / 2; the pixels' luminance 2s + 129.
        for (int round = 0; round < 12; ++round) {
          bool fits = true;
          const double u = 2 * sb + 1, v = 2 * sr + 1;
          for (int k = 0; k < 4 && fits; ++k) {
            const double l = 2 * out.m_Y[at[k]] + 129;
            for (double c : {l + 1.402 * v, l - 0.344 * u - 0.714 * v, l + 1.772 * u})
              fits = fits && c >= 2 && c <= 253;
          }
          if (fits) break;
          // Neutral chroma is -0.5 here, where u and v are 0, so the fade shrinks the distance to
          // -0.5 by a fifth each round. After all twelve rounds about 7% of the colour is left.
          sb = (sb + 0.5) * 0.8 - 0.5;
          sr = (sr + 0.5) * 0.8 - 0.5;
        }
      }
      out.m_Cb[size_t(y) * size_t(cw) + size_t(x)] = sb;
      out.m_Cr[size_t(y) * size_t(cw) + size_t(x)] = sr;
    }
  return out;
}

// Block b (0-3 luminance, 4 Cb, 5 Cr) of the macroblock at (mx, my).
void take_block(const PLANES& p, int32_t mx, int32_t my, int b, double out[64]) {
  const bool chroma = b >= 4;
  const std::vector<double>& plane = b == 4 ? p.m_Cb : b == 5 ? p.m_Cr : p.m_Y;
  const int32_t stride = chroma ? p.m_Width / 2 : p.m_Width;
  // A chroma block covers the whole macroblock at half size, so its origin is halved; luminance
  // blocks step by 8, block 3 starting at (mx + 8, my + 8).
  const int32_t x0 = chroma ? mx / 2 : mx + (b % 2) * 8, y0 = chroma ? my / 2 : my + (b / 2) * 8;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) out[r * 8 + c] = plane[size_t(y0 + r) * size_t(stride) + size_t(x0 + c)];
}

// Little-endian bits, first bit lowest.
class LeBitWriter {
 public:
  void put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (m_Bit == 0) m_Bytes.push_back(0);
      m_Bytes.back() |= uint8_t(((value >> i) & 1) << m_Bit);
      m_Bit = (m_Bit + 1) & 7;
    }
  }
  Bytes& bytes() { return m_Bytes; }

 private:
  Bytes m_Bytes;
  int m_Bit = 0;
};

// 32-bit little-endian words filled from their top bit down.
class WordBitWriter {
 public:
  void put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      m_Word = (m_Word << 1) | ((value >> i) & 1);
      if (++m_Count == 32) flush();
    }
  }
  void put_code(const char* bits) {
    for (const char* b = bits; *b; ++b) put(uint32_t(*b - '0'), 1);
  }
  Bytes take() {
    if (m_Count) {
      // The last word is filled up with zero bits at its low end, so that the bits already put
      // keep their places at the top.
      m_Word <<= (32 - m_Count);
      m_Count = 32;
      flush();
    }
    return std::move(m_Out);
  }

 private:
  void flush() {
    for (int k = 0; k < 4; ++k) m_Out.push_back(uint8_t(m_Word >> (8 * k)));
    m_Word = 0;
    m_Count = 0;
  }
  Bytes m_Out;
  uint32_t m_Word = 0;
  int m_Count = 0;
};

// Kind 3's codes for one block's levels (zigzag order; the DC first).
void put_kind3_block(LeBitWriter& w, const int32_t levels[64]) {
  w.put(uint32_t(levels[0]) & 0xFF, 8);
  int pos = 1;
  while (pos < 64) {
    int zeros = 0;
    while (pos + zeros < 64 && levels[pos + zeros] == 0) ++zeros;
    if (zeros > 0) {
      // The two lowest bits tell the code forms apart: 00 is one or two zeros, 01 a longer run, 10
      // a level of 1 or -1, and 11 another level. A run of 5 is written as 1 | 5 << 2 = 21.
      if (zeros == 1)
        w.put(0, 3);
      else if (zeros == 2)
        w.put(4, 3);
      else
        w.put(1u | uint32_t(std::min(zeros, 63)) << 2, 8);
      pos += zeros == 1 ? 1 : zeros == 2 ? 2 : std::min(zeros, 63);
      continue;
    }
    const int32_t level = levels[pos++];
    // The six-bit field value 0x3F would mean -1, which has its own short code, so it is free to
    // announce a full 8-bit level after it.
    if (level == 1 || level == -1)
      w.put(level == 1 ? 2 : 6, 3);
    else if (level >= -32 && level <= 31)
      w.put(3u | (uint32_t(level) & 0x3F) << 2, 8);
    else
      w.put(3u | 0x3Fu << 2 | (uint32_t(level) & 0xFF) << 8, 16);
  }
}

// The coefficient codes by (run, level).
const std::map<std::pair<int, int>, const char*>& coeff_codes() {
  static const std::map<std::pair<int, int>, const char*> codes = [] {
    std::map<std::pair<int, int>, const char*> m;
    for (const MOVIE_COEFF_CODE& c : MOVIE_COEFF_CODES) m[{c.m_Run, c.m_Level}] = c.m_Bits;
    return m;
  }();
  return codes;
}

void put_dc(WordBitWriter& w, int32_t diff, bool chroma) {
  // The size is the number of bits in the absolute difference. A negative difference is stored as
  // diff + 2^size - 1: 5 gives size 3 and bits 101, -5 gives size 3 and bits 010. The leading bit
  // thus tells the sign.
  const int size = diff == 0 ? 0 : int(std::bit_width(uint32_t(std::abs(diff))));
  const MOVIE_DC_CODE& code = (chroma ? MOVIE_DC_CHROMA : MOVIE_DC_LUMA)[size];
  w.put(code.m_Code, code.m_Length);
  if (size) w.put(uint32_t(diff < 0 ? diff + (1 << size) - 1 : diff), size);
}

// Kind 4's codes for one block: the DC difference, run/level pairs, the end.
void put_kind4_block(WordBitWriter& w, const int32_t levels[64], int32_t diff, bool chroma) {
  put_dc(w, diff, chroma);
  int run = 0;
  for (int z = 1; z < 64; ++z) {
    const int32_t level = levels[z];
    if (level == 0) {
      ++run;
      continue;
    }
    // The table knows absolute levels only, so the sign follows as one bit. Pairs it lacks are
    // escaped with a plain 6-bit run and the level.
    auto it = coeff_codes().find({run, std::abs(level)});
    if (it != coeff_codes().end()) {
      w.put_code(it->second);
      w.put(level < 0 ? 1 : 0, 1);
    } else {
      w.put_code("000001");
      w.put(uint32_t(run), 6);
      // A level byte of 0 or 0x80 marks the long form, as the short form cannot produce either:
      // zeros are skipped above and -128 goes the long way. -200 is written as 0x80, 56. Levels
      // must stay within -255..255.
      if (level >= 128)
        w.put(0, 8), w.put(uint32_t(level), 8);
      else if (level <= -128)
        w.put(0x80, 8), w.put(uint32_t(level + 256), 8);
      else
        w.put(uint32_t(level) & 0xFF, 8);
    }
    run = 0;
  }
  // Zeros after the last level are not written; the end code stands for them.
  w.put_code("10");
}

bool in_range(const int32_t samples[64]) {
  for (int i = 0; i < 64; ++i)
    if (samples[i] < LOW || samples[i] > HIGH) return false;
  return true;
}

double mean(const double v[64]) {
  double s = 0;
  for (int i = 0; i < 64; ++i) s += v[i];
  return s / 64;
}

}  // namespace

void forward_dct(const double samples[64], double out[64]) {
  static double basis[8][8];  // basis[u][x] = c(u) cos((2x + 1) u pi / 16)
  // The table is filled once, on the first call, as the initialiser of a static.
  static const bool ready = [] {
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) basis[u][x] = (u ? 0.5 : std::sqrt(0.125)) * std::cos((2 * x + 1) * u * PI / 16);
    return true;
  }();
  (void)ready;
  // The first index of the result is the vertical frequency, the second the horizontal. A block of
  // constant value s gives 16 * s at [0] and zero elsewhere.
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      double sum = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sum += samples[y * 8 + x] * basis[u][y] * basis[v][x];
      out[u * 8 + v] = 2 * sum;  // the player halves what it inverts
    }
}

DctEncoder::DctEncoder(const DCT_SETTINGS& settings) : m_Settings(settings) {
  if (settings.m_Kind == 3)
    build_dct_quant(settings.m_Quality, m_Quant);
  else
    build_dct2_quant(settings.m_Quality, m_Quant);
  // The quantiser table carries the scale factors of the AAN transform. Dividing them out gives
  // the step for forward_dct's plain coefficients, while reconstruct multiplies by the table as it
  // is. Both use mirrored positions.
  for (int m = 0; m < 64; ++m) m_Step[m] = double(m_Quant[m]) / DCT_AAN_FACTORS[m];
}

namespace {

// One block's levels (zigzag order) and the samples the player makes of them.
struct CODED_BLOCK {
  int32_t m_Levels[64] = {};
  int32_t m_Samples[64] = {};
};

struct BLOCK_CODER {
  const int32_t* m_Quant;
  const double* m_Step;
  int32_t m_Kind;
  bool m_Wraps;  // full range: samples must stay inside -64..63

  // Rebuilds the samples from the levels with the movie code's integer inverse, so rounding is the
  // same as in playback. It must run again after any change to the levels.
  void reconstruct(CODED_BLOCK& b) const {
    int32_t block[64] = {};
    for (int z = 0; z < 64; ++z) {
      const int m = mirrored(z);
      block[m] = b.m_Levels[z] * m_Quant[m];
    }
    movie_idct(block);
    std::memcpy(b.m_Samples, block, sizeof block);
  }

  // The DC level giving the sample nearest to value, within [lo, hi].
  int32_t dc_level(double value, int32_t lo, int32_t hi) const {
    // Every level in the range is tried. If all of them would wrap, lo is returned; of equally
    // near levels the lowest is kept.
    int32_t best = lo;
    double best_error = 1e30;
    for (int32_t l = lo; l <= hi; ++l) {
      // The shift drops 16 fraction bits and halves the result; the product is 64 bits wide so
      // that it cannot overflow.
      const int32_t s = int32_t((int64_t(l) * m_Quant[0]) >> 17);
      if (m_Wraps && (s < LOW || s > HIGH)) continue;
      const double e = std::fabs(s - value);
      if (e < best_error) best_error = e, best = l;
    }
    return best;
  }

  // dc_lo .. dc_hi bound the DC level (kind 4: reach of the difference).
  CODED_BLOCK code(const double target_in[64], int32_t dc_lo, int32_t dc_hi) const {
    const int32_t ac_limit = m_Kind == 3 ? 127 : 255;
    double target[64];
    std::memcpy(target, target_in, sizeof target);
    CODED_BLOCK b;
    // A block whose samples leave LOW..HIGH is coded again from a corrected target: a sample of 70
    // lowers its target by 7. Studio samples are not bound to that range, so their first round is
    // returned.
    for (int round = 0; round < 6; ++round) {
      double f[64];
      forward_dct(target, f);
      for (int z = 0; z < 64; ++z) {
        const int pos = DCT_ZIGZAG[z];
        const double l = std::nearbyint(f[pos] / m_Step[mirrored(z)]);
        // Only the DC obeys the caller's bounds. The other levels are limited to what the codes
        // can hold: a signed byte for kind 3, -255..255 for kind 4.
        b.m_Levels[z] = z == 0 ? std::clamp(int32_t(l), dc_lo, dc_hi)
                               : std::clamp(int32_t(l), m_Kind == 3 ? -128 : -ac_limit, ac_limit);
      }
      reconstruct(b);
      if (!m_Wraps || in_range(b.m_Samples)) return b;
      // Pull the target in by what the reconstruction overshot.
      for (int i = 0; i < 64; ++i) target[i] -= b.m_Samples[i] - std::clamp(b.m_Samples[i], LOW, HIGH);
    }
    // Six rounds did not bring the block into range, so its detail is given up. The mean is taken
    // from the caller's target, not from the shifted copy.
    return flat(mean(target_in), dc_lo, dc_hi);
  }

  CODED_BLOCK flat(double value, int32_t dc_lo, int32_t dc_hi) const {
    CODED_BLOCK b;
    b.m_Levels[0] = dc_level(value, dc_lo, dc_hi);
    reconstruct(b);
    return b;
  }
};

bool all_ac_zero(const CODED_BLOCK& b) {
  for (int z = 1; z < 64; ++z)
    if (b.m_Levels[z]) return false;
  return true;
}

// Kind 3's flat value nearest to a block's mean.
uint8_t flat_value(double value, int32_t q0) {
  int32_t best = 0;
  double best_error = 1e30;
  for (int32_t v = -128; v <= 127; ++v) {
    // Flat macroblocks are rounded before the halving, unlike in dc_level, so the best value has
    // to be searched for separately.
    const int32_t s = int32_t((int64_t(v) * q0 + 32768) >> 16) >> 1;
    if (s < LOW || s > HIGH) continue;
    const double e = std::fabs(s - value);
    if (e < best_error) best_error = e, best = v;
  }
  return uint8_t(best);
}

}  // namespace

Bytes DctEncoder::frame(const RgbImage& picture, DCT_FRAME_STATS* stats) {
  if (picture.width % 16 || picture.height % 16 || picture.width <= 0 || picture.height <= 0) std::abort();
  const bool kind4 = m_Settings.m_Kind == 4;
  const bool studio = kind4 && m_Settings.m_Studio;
  const PLANES planes = to_samples(picture, studio);
  const BLOCK_CODER coder{m_Quant, m_Step, m_Settings.m_Kind, !studio};
  DCT_FRAME_STATS st;
  // Samples of another size cannot serve as a copy source, so a size change makes the next picture
  // start afresh, like the first.
  if (picture.width != m_Width || picture.height != m_Height) m_Previous.clear();
  m_Width = picture.width;
  m_Height = picture.height;
  const bool copies = kind4 && !m_Previous.empty();
  std::vector<std::array<int32_t, 3>> decoded(size_t(m_Width) * size_t(m_Height));

  ByteWriter out;
  uint8_t flags = 0;
  if (kind4 && !copies) flags |= MOVIE_DCT_NO_COPY;
  if (studio) flags |= MOVIE_DCT_STUDIO;
  out.le16(uint32_t(m_Width)).le16(uint32_t(m_Height)).u8(uint32_t(m_Settings.m_Quality)).le16(0).u8(flags);

  WordBitWriter words;
  int32_t predictor = 0;
  int32_t macroblock = 0;
  for (int32_t my = 0; my < m_Height; my += 16)
    for (int32_t mx = 0; mx < m_Width; mx += 16, ++macroblock) {
      double target[6][64];
      for (int b = 0; b < 6; ++b) take_block(planes, mx, my, b, target[b]);
      // The samples at pixel (x, y) of the macroblock from its six blocks.
      auto sample_at = [](const int32_t (*blocks)[64], int x, int y, int c) {
        if (c == 0) return blocks[(y / 8) * 2 + x / 8][(y % 8) * 8 + x % 8];
        return blocks[3 + c][(y / 2) * 8 + x / 2];
      };
      auto target_at = [&](int x, int y, int c) {
        if (c == 0) return target[(y / 8) * 2 + x / 8][(y % 8) * 8 + x % 8];
        return target[3 + c][(y / 2) * 8 + x / 2];
      };

      CODED_BLOCK blocks[6];
      int32_t samples[6][64];
      {
        int32_t p = predictor;
        for (int b = 0; b < 6; ++b) {
          // Each DC is sent as a difference from the block before it, across luminance and chroma
          // alike, and may differ by at most 255: after 100 the level may be -155 to 355.
          blocks[b] = kind4 ? coder.code(target[b], std::max(p - 255, -2048), std::min(p + 255, 2047))
                            : coder.code(target[b], -128, 127);
          p = blocks[b].m_Levels[0];
          std::memcpy(samples[b], blocks[b].m_Samples, sizeof samples[b]);
        }
      }
      if (kind4) {
        // A copy from the last picture, when it is as close as coding.
        double coded_error = 0;
        // Errors are summed per pixel in all three channels, so each chroma sample counts four
        // times, just as in the search below.
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c) coded_error += std::fabs(sample_at(samples, x, y, c) - target_at(x, y, c));
        int32_t best_dx = 0, best_dy = 0;
        double best = 1e30;
        if (copies) {
          for (int32_t dy = -8; dy <= 7; ++dy)
            for (int32_t dx = -8; dx <= 7; ++dx) {
              // The offset points from source to target: dx = 3 copies from three pixels to the
              // left. Sources reaching outside the picture are passed over.
              const int32_t sx = mx - dx, sy = my - dy;
              if (sx < 0 || sy < 0 || sx + 16 > m_Width || sy + 16 > m_Height) continue;
              double e = 0;
              // The sum stops after the row in which it reaches the best so far, since it can only
              // grow.
              for (int y = 0; y < 16 && e < best; ++y)
                for (int x = 0; x < 16; ++x) {
                  const auto& prev = m_Previous[size_t(sy + y) * size_t(m_Width) + size_t(sx + x)];
                  for (int c = 0; c < 3; ++c) e += std::fabs(prev[size_t(c)] - target_at(x, y, c));
                }
              if (e < best) best = e, best_dx = dx, best_dy = dy;
            }
        }
        // The margin favours copies, which cost only ten bits: a coding error of 1000 accepts a
        // copy with an error up to 1082.
        if (copies && best <= coded_error * 1.05 + 32) {
          words.put(1, 1);
          words.put(0, 1);
          // Offsets are 4-bit two's complement, which is why the search spans -8 to 7: -3 is
          // written as 13.
          words.put(uint32_t(best_dx) & 15, 4);
          words.put(uint32_t(best_dy) & 15, 4);
          for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
              decoded[size_t(my + y) * size_t(m_Width) + size_t(mx + x)] =
                  m_Previous[size_t(my - best_dy + y) * size_t(m_Width) + size_t(mx - best_dx + x)];
          ++st.m_Copied;
          // Skips the common store at the end of the loop, and leaves the predictor at the last
          // block really coded.
          continue;
        }
        // The copy bit is present only when copies are possible; otherwise MOVIE_DCT_NO_COPY in
        // the header announces its absence.
        if (copies) words.put(0, 1);
        for (int b = 0; b < 6; ++b) {
          put_kind4_block(words, blocks[b].m_Levels, blocks[b].m_Levels[0] - predictor, b >= 4);
          predictor = blocks[b].m_Levels[0];
        }
        ++st.m_Coded;
      } else {
        bool flat = true;
        for (const CODED_BLOCK& b : blocks) flat = flat && all_ac_zero(b);
        if (flat) {
          uint8_t v[6];
          for (int b = 0; b < 6; ++b) {
            // The value is searched again from the mean, because the levels found by code() assume
            // the other rounding.
            v[b] = flat_value(mean(target[b]), m_Quant[0]);
            std::fill_n(samples[b], 64, int32_t((int64_t(int8_t(v[b])) * m_Quant[0] + 32768) >> 16) >> 1);
          }
          const bool one_luma = v[0] == v[1] && v[0] == v[2] && v[0] == v[3];
          // The leading byte is the length of what follows and also tells the form: 3, 6 and 12
          // are the flat forms, 13 and more are coded bits.
          if (one_luma) {
            out.u8(3).u8(v[0]).u8(v[4]).u8(v[5]);
          } else if (macroblock % 16 != 0) {
            out.u8(6).bytes(v, 6);
          } else {
            // The third form, six 16-bit values, kept in use.
            out.u8(12);
            for (int b = 0; b < 6; ++b) out.le16(uint32_t(int8_t(v[b])) & 0xFFFF);
          }
          ++st.m_Flat;
        } else {
          LeBitWriter bits;
          // The loop must end: with only DCs left, each block takes 8 bits plus one 8-bit run of
          // 63 zeros, 12 bytes for all six.
          for (;;) {
            bits = LeBitWriter();
            for (const CODED_BLOCK& b : blocks) put_kind3_block(bits, b.m_Levels);
            if (bits.bytes().size() <= 255) break;
            // Too long for its length byte: drop each block's last coefficient.
            for (int b = 0; b < 6; ++b) {
              for (int z = 63; z > 0; --z)
                if (blocks[b].m_Levels[z]) {
                  blocks[b].m_Levels[z] = 0;
                  break;
                }
              coder.reconstruct(blocks[b]);
              // Dropping a coefficient can itself push samples out of range, and then the block
              // falls back to its mean.
              if (!in_range(blocks[b].m_Samples)) blocks[b] = coder.flat(mean(target[b]), -128, 127);
            }
          }
          Bytes& data = bits.bytes();
          // Padding keeps a short bit string from being read as one of the flat forms.
          if (data.size() < 13) data.resize(13, 0);
          out.u8(uint32_t(data.size())).bytes(data);
          // The loop above may have changed the blocks, so the samples copied earlier are
          // replaced.
          for (int b = 0; b < 6; ++b) std::memcpy(samples[b], blocks[b].m_Samples, sizeof samples[b]);
          ++st.m_Coded;
        }
      }
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          decoded[size_t(my + y) * size_t(m_Width) + size_t(mx + x)] = {
              sample_at(samples, x, y, 0), sample_at(samples, x, y, 1), sample_at(samples, x, y, 2)};
    }
  if (kind4) out.bytes(words.take());
  // The samples are handed over only after the last macroblock, since the copy search reads the
  // preceding picture throughout. Storing decoded samples, not the source picture, keeps the
  // encoder's reference equal to what is shown.
  m_Previous = std::move(decoded);
  if (stats) *stats = st;
  return out.take();
}

}  // namespace ves::tools
