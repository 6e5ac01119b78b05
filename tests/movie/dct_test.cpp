// DCT frames: the constant tables, the quantisers, the inverse transform
// against references, both frame kinds from hand-made streams, the colour
// conversions, the encoder's round trips and damaged frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "movie/movie_dct.h"
#include "movie/movie_pictures.h"
#include "movie_support.h"
#include "tools/writers/movie/movie_dct_encoder.h"

namespace {

using namespace movie_test;

Bytes dct_payload(int32_t w, int32_t h, int32_t q, uint8_t flags, const Bytes& body) {
  ves::tools::ByteWriter p;
  p.le16(uint32_t(w)).le16(uint32_t(h)).u8(uint32_t(q)).le16(0).u8(flags).bytes(body);
  return p.take();
}

// A bit string ("0"s and "1"s, spaces ignored) as kind 4 holds it: 32-bit
// little-endian words filled from their top bit.
Bytes words(const std::string& bits) {
  std::string b;
  for (char c : bits)
    if (c == '0' || c == '1') b += c;
  while (b.size() % 32) b += '0';
  Bytes out;
  for (size_t w = 0; w < b.size(); w += 32) {
    uint32_t v = 0;
    for (size_t k = 0; k < 32; ++k) v = v * 2 + uint32_t(b[w + k] - '0');
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
  }
  return out;
}

// The stored position of a zigzag index.
int mirrored(int z) { return (DCT_ZIGZAG[z] % 8) * 8 + DCT_ZIGZAG[z] / 8; }

TEST(MovieDct, AanFactorsFollowTheirFormula) {
  const double pi = 3.141592653589793;
  auto a = [&](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16); };
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(DCT_AAN_FACTORS[i * 8 + j], std::lround(8192 / (a(i) * a(j)))) << i << j;
  EXPECT_EQ(DCT_AAN_FACTORS[0], 8192);
  EXPECT_EQ(DCT_AAN_FACTORS[63], 107619);
}

TEST(MovieDct, QuantiserTables) {
  struct CASE {
    int kind, q, position;
    int64_t expected;
  };
  const CASE cases[] = {
      {3, 100, 0, 65536},           // lo 8
      {3, 100, 63, 10 * 107619},    // hi 10
      {3, 100, 7, 9 * 29692},       // w = 2 x 7 / 14 + 8
      {3, 0, 0, 30 * 8192},         // lo 30
      {3, 0, 63, 60 * 107619},      // hi 60
      {4, 100, 0, 65536},           {4, 100, 63, 8 * 107619}, {4, 100, 9, 8 * 4258},
      {4, 60, 0, 65536},            {4, 0, 0, 65536},         {4, 255, 0, 65536},
      {4, 60, 63, 26238857},        // M 83, s = 47 / 16
      {4, 0, 1, 631942},            // M 16, s = 107 / 16
  };
  for (const CASE& c : cases) {
    int32_t q[64];
    (c.kind == 3 ? build_dct_quant : build_dct2_quant)(c.q, q);
    EXPECT_EQ(q[c.position], c.expected) << "kind " << c.kind << " q " << c.q << " at " << c.position;
  }
}

// The one-dimensional pass written from its formulas in long double.
int64_t ref_nearest(long double v) {
  const long double f = std::floor(v), d = v - f;
  if (d > 0.5L) return int64_t(f) + 1;
  if (d < 0.5L) return int64_t(f);
  return int64_t(f) % 2 == 0 ? int64_t(f) : int64_t(f) + 1;
}

void ref_pass(const int32_t x[8], int32_t o[8], bool* tie = nullptr) {
  const int64_t a = int64_t(x[5]) - x[3], b = int64_t(x[1]) - x[7];
  const int64_t s = int64_t(x[1]) + x[3] + x[5] + x[7];
  const long double p_exact = (long double)1.306563f * b - (long double)0.382683f * (a + b);
  if (tie) *tie = p_exact - std::floor(p_exact) == 0.5L;
  const int64_t p = ref_nearest(p_exact);
  const int64_t n = ref_nearest((long double)0.541196f * a + (long double)0.382683f * (a + b));
  const int64_t k = 0x5A82799A;
  const int64_t e = 2 * ((((int64_t(x[1]) + x[7]) - (int64_t(x[3]) + x[5])) * k) >> 32);
  const int64_t g = 2 * (((int64_t(x[2]) - x[6]) * k) >> 32);
  const int64_t t13 = int64_t(x[2]) + x[6] + g, t11 = int64_t(x[0]) - x[4] + g, t12 = int64_t(x[0]) - x[4] - g;
  const int64_t t10 = int64_t(x[0]) + x[4] + t13, t14 = int64_t(x[0]) + x[4] - t13;
  const int64_t out[8] = {t10 + p + s, t11 + e + p, t12 + n + e, t14 + n, t14 - n, t12 - (n + e), t11 - (e + p), t10 - (p + s)};
  for (int i = 0; i < 8; ++i) o[i] = int32_t(out[i]);
}

void ref_idct(int32_t block[64]) {
  int32_t mid[64], out[8];
  for (int r = 0; r < 8; ++r) {
    ref_pass(block + r * 8, out);
    for (int k = 0; k < 8; ++k) mid[k * 8 + r] = out[k];
  }
  for (int r = 0; r < 8; ++r) {
    ref_pass(mid + r * 8, out);
    for (int k = 0; k < 8; ++k) block[r * 8 + k] = out[k] >> 17;
  }
}

TEST(MovieDct, InverseMatchesTheReferenceBitForBit) {
  std::mt19937 rng(7);
  int32_t quant[64];
  build_dct2_quant(40, quant);
  for (int trial = 0; trial < 3000; ++trial) {
    // Levels of real pictures: no 32-bit sum overflows on the way.
    int32_t block[64] = {}, ref[64];
    const int coefficients = 1 + int(rng() % 20);
    for (int k = 0; k < coefficients; ++k) {
      const int at = trial % 3 == 0 ? int(rng() % 8) : int(rng() % 64);  // some rows with zero AC values
      block[at] = (int32_t(rng() % 17) - 8) * quant[at];
    }
    std::memcpy(ref, block, sizeof ref);
    movie_idct(block);
    ref_idct(ref);
    ASSERT_EQ(std::memcmp(block, ref, sizeof ref), 0) << trial;
  }
  // Passes whose P and N fall exactly half-way: (a, b) of (2^24, 0),
  // (0, 2^24) and (2^23, 2^23) make the products end in a half.
  const int32_t pairs[3][2] = {{1 << 24, 0}, {0, 1 << 24}, {1 << 23, 1 << 23}};
  int ties = 0;
  for (int32_t k = 0; k < 15; ++k) {
    const int32_t a = pairs[k % 3][0], b = pairs[k % 3][1];
    const int32_t x[8] = {k, b + k, 3, k, 0, a + k, -5, k};
    int32_t fast[8], slow[8];
    bool tie = false;
    movie_idct_pass(x, fast);
    ref_pass(x, slow, &tie);
    ties += tie;
    EXPECT_EQ(std::memcmp(fast, slow, sizeof fast), 0) << k;
  }
  EXPECT_GT(ties, 0);
}

TEST(MovieDct, InverseIsHalfTheOrthonormalTransform) {
  const double pi = 3.141592653589793;
  auto c = [](int u) { return u ? 0.5 : std::sqrt(0.125); };
  std::mt19937 rng(3);
  int32_t quant[64];
  build_dct_quant(50, quant);
  for (int trial = 0; trial < 200; ++trial) {
    int32_t block[64] = {};
    double f[8][8] = {};
    for (int k = 0; k < 6; ++k) {
      const int u = int(rng() % 8), v = int(rng() % 8);
      const int32_t level = int32_t(rng() % 9) - 4;
      block[v * 8 + u] = level * quant[v * 8 + u];  // stored mirrored
      f[u][v] = double(level) * quant[v * 8 + u] / DCT_AAN_FACTORS[v * 8 + u];
    }
    movie_idct(block);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        double s = 0;
        for (int u = 0; u < 8; ++u)
          for (int v = 0; v < 8; ++v) s += c(u) * c(v) * f[u][v] * std::cos((2 * y + 1) * u * pi / 16) * std::cos((2 * x + 1) * v * pi / 16);
        EXPECT_NEAR(block[y * 8 + x], s / 2, 1.5) << trial << " " << y << x;
      }
  }
  // A DC-only block gives F(0, 0) / 16 in every sample (step 8 here).
  for (int32_t level : {0, 1, 2, -1, -3, 100, -255}) {
    int32_t block[64] = {};
    block[0] = level * 65536;
    movie_idct(block);
    for (int32_t v : block) EXPECT_EQ(v, int32_t(std::floor(level * 8 / 16.0))) << level;
  }
}

TEST(MovieDct, FlatMacroblocksOfKind3) {
  struct CASE {
    Bytes body;
    uint16_t left, right;  // pixels of the two macroblocks
  };
  const CASE cases[] = {
      {{3, 0, 0, 0, 3, 0, 0, 0}, 0x8410, 0x8410},    // sample 0: Y 129, C - 128 = 1
      {{3, 127, 0, 0, 3, 0, 0, 0}, 0xFFFF, 0x8410},  // sample 63: Y 255, fields held at their limits
      {{4, 127, 127, 127, 127, 3, 0, 0, 0}, 0xEEEE, 0x8410},  // length 4: not drawn, the next 4 bytes on
      {{12, 127, 9, 127, 9, 127, 9, 127, 9, 0, 9, 0, 9, 3, 0, 0, 0}, 0xFFFF, 0x8410},  // low bytes of 16-bit values
      {{3, 0, 0, 0, 200, 1, 2}, 0x8410, 0xEEEE},      // a length past the payload ends the frame
  };
  for (const CASE& c : cases) {
    Decoder d(format_565());
    ASSERT_TRUE(d.decode(3, dct_payload(32, 16, 100, 0, c.body)));
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        ASSERT_EQ(d.pixel16(32, x, y), c.left) << x << "," << y;
        ASSERT_EQ(d.pixel16(32, 16 + x, y), c.right) << x << "," << y;
      }
  }
}

TEST(MovieDct, CodedKind3BlockEndingWithAZeroRunTo63) {
  // Six blocks, each its DC then one run of 63 zeros: no further code is
  // read, so each next block starts right after.
  Bytes coded = {13};
  const uint8_t dc[6] = {20, 40, 60, 80, 6, uint8_t(-6)};
  for (uint8_t v : dc) coded.insert(coded.end(), {v, 0xFD});
  coded.push_back(0);
  Decoder a(format_565()), b(format_565());
  ASSERT_TRUE(a.decode(3, dct_payload(16, 16, 100, 0, coded)));
  ASSERT_TRUE(b.decode(3, dct_payload(16, 16, 100, 0, {6, 20, 40, 60, 80, 6, uint8_t(-6)})));
  EXPECT_EQ(std::memcmp(a.current.data(), b.current.data(), 16 * 16 * 2), 0);
  EXPECT_NE(a.pixel16(16, 0, 0), a.pixel16(16, 15, 15));
}

// One 16x16 macroblock of kind 4 with every block DC-only but the first,
// whose codes are given.
Bytes kind4_single(const std::string& first_ac) {
  return words("100" + first_ac + "10" + "100 10  100 10  100 10  00 10  00 10");
}

// What the player makes of a block with one coefficient besides a zero DC.
uint16_t expected_one_coefficient(int z, int32_t level, int32_t x, int32_t y) {
  int32_t quant[64], block[64] = {};
  build_dct2_quant(100, quant);
  block[mirrored(z)] = level * quant[mirrored(z)];
  movie_idct(block);
  MOVIE_COLOUR_TABLES t;
  movie_fill_colour_tables(t, format_565(), 100, false);
  return uint16_t(full_range_pixel(t, block[y * 8 + x], 0, 0));
}

TEST(MovieDct, Kind4EscapesAndCodes) {
  struct CASE {
    std::string codes;
    int z;
    int32_t level;
  };
  const CASE cases[] = {
      {"000001 000000 00000000 11001000", 1, 200},   // level byte 0: 128..255
      {"000001 000000 10000000 00111000", 1, -200},  // 0x80: less 256
      {"000001 000010 10011100", 3, -100},           // run 2, a signed byte
      {"11 0", 1, 1},                                // run 0 level 1
      {"0101 1", 3, -1},                             // run 2 level 1, negative
      {"0000001100 0", 2, 4},                        // run 1 level 4
      {"00000000011111 1", 1, -16},                  // the longest code
  };
  for (const CASE& c : cases) {
    Decoder d(format_565());
    ASSERT_TRUE(d.decode(4, dct_payload(16, 16, 100, MOVIE_DCT_NO_COPY, kind4_single(c.codes))));
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(d.pixel16(16, x, y), expected_one_coefficient(c.z, c.level, x, y)) << c.codes << " " << x << "," << y;
  }
}

TEST(MovieDct, Kind4PredictorRunsThroughTheFrameAndRestarts) {
  // Two macroblocks: the first adds 10 at each block (size 4, "1010"), the
  // second adds nothing.
  const std::string plus10 = "110 1010 10 110 1010 10 110 1010 10 110 1010 10 1110 1010 10 1110 1010 10";
  const std::string same = "100 10 100 10 100 10 100 10 00 10 00 10";
  const Bytes frame = dct_payload(32, 16, 100, MOVIE_DCT_NO_COPY, words(plus10 + same));
  MOVIE_COLOUR_TABLES t;
  movie_fill_colour_tables(t, format_565(), 100, false);
  Decoder d(format_565());
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(d.decode(4, frame));
    // Predictors 10 .. 60 give samples of half: Y 5, 10, 15, 20, Cb 25, Cr 30.
    EXPECT_EQ(d.pixel16(32, 0, 0), uint16_t(full_range_pixel(t, 5, 25, 30))) << pass;
    EXPECT_EQ(d.pixel16(32, 15, 15), uint16_t(full_range_pixel(t, 20, 25, 30))) << pass;
    EXPECT_EQ(d.pixel16(32, 16, 0), uint16_t(full_range_pixel(t, 30, 30, 30))) << pass;
    d.swap();
  }
}

TEST(MovieDct, Kind4CopiesFromThePreviousPicture) {
  Decoder d(format_565());
  const std::string block = "110 1010 10 110 0010 10 100 10 101 010 10 00 10 01 1 10";
  ASSERT_TRUE(d.decode(4, dct_payload(32, 16, 100, MOVIE_DCT_NO_COPY, words(block + block))));
  const std::vector<uint8_t> first(d.current.begin(), d.current.begin() + 32 * 16 * 2);
  d.swap();
  // Macroblock 0 copies with dx = dy = 0; macroblock 1 with dx = -8 would
  // read right of the picture and is not drawn.
  ASSERT_TRUE(d.decode(4, dct_payload(32, 16, 100, 0, words("1 0 0000 0000  1 0 1000 0000"))));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      ASSERT_EQ(d.pixel16(32, x, y), uint16_t(first[size_t(y * 32 + x) * 2] | first[size_t(y * 32 + x) * 2 + 1] << 8));
      ASSERT_EQ(d.pixel16(32, 16 + x, y), 0xEEEE);
    }
}

TEST(MovieDct, StudioPixelsFollowTheVideoRangeConversion) {
  const MOVIE_PIXEL_FORMAT rgb32{8, 8, 8, 16, 8, 0, 0xFFFFFF, 32};
  for (int32_t brightness : {100, 50, 130}) {
    MOVIE_COLOUR_TABLES t;
    movie_fill_colour_tables(t, rgb32, brightness, false);
    for (int32_t y : {16, 60, 128, 200, 234})
      for (int32_t cb : {16, 90, 128, 170, 240})
        for (int32_t cr : {16, 90, 128, 170, 240}) {
          const uint32_t p = studio_pixel(t, y / 2, cb / 2, cr / 2);
          const double k = brightness / 100.0;
          const double near = 6 * std::fmax(1.0, k);  // the tables truncate at half resolution
          auto limit = [](double v) { return std::fmin(255.0, std::fmax(0.0, v)); };
          const double r = limit(k * (1.164 * (y - 16) + 1.596 * (cr - 128)));
          const double g = limit(k * (1.164 * (y - 16) - 0.813 * (cr - 128) - 0.391 * (cb - 128)));
          const double b = limit(k * (1.164 * (y - 16) + 2.018 * (cb - 128)));
          EXPECT_NEAR(double((p >> 16) & 255), r, near) << y << " " << cb << " " << cr << " b " << brightness;
          EXPECT_NEAR(double((p >> 8) & 255), g, near) << y << " " << cb << " " << cr << " b " << brightness;
          EXPECT_NEAR(double(p & 255), b, near) << y << " " << cb << " " << cr << " b " << brightness;
        }
  }
  // Samples far outside are held at the tables' edges.
  MOVIE_COLOUR_TABLES t;
  movie_fill_colour_tables(t, rgb32, 100, false);
  EXPECT_EQ(studio_pixel(t, 100000, 64, 64), 0xFFFFFFu);
  EXPECT_EQ(studio_pixel(t, -100000, 64, 64), 0u);
  EXPECT_EQ(studio_pixel(t, 64, 100000, -100000), studio_pixel(t, 64, 255, 0));
}

TEST(MovieDct, BrightnessSwapsInNewTablesForStudioPicturesOnly) {
  Decoder d(format_565());
  movie_build_colour_tables(&d.stream);
  const MOVIE_COLOUR_TABLES* before = d.stream.m_pColourTables.load();
  const MOVIE_COLOUR_TABLES old_copy = *before;
  movie_set_brightness(&d.control, 60);
  const MOVIE_COLOUR_TABLES* after = d.stream.m_pColourTables.load();
  ASSERT_NE(after, before);
  ASSERT_EQ(d.stream.m_RetiredTables.size(), 1u);  // the old set waits for the next frame
  EXPECT_EQ(std::memcmp(old_copy.m_Luma, after->m_Luma, sizeof after->m_Luma), 0);
  EXPECT_EQ(std::memcmp(old_copy.m_Cr, after->m_Cr, sizeof after->m_Cr), 0);
  EXPECT_NE(std::memcmp(old_copy.m_Clamp, after->m_Clamp, sizeof after->m_Clamp), 0);
  // A studio picture darkens, a full-range one does not.
  const std::string mb = "110 1010 10 110 1010 10 110 1010 10 110 1010 10 1110 1010 10 1110 1010 10";
  Decoder bright(format_565()), dark(format_565());
  movie_set_brightness(&dark.control, 80);
  movie_set_brightness(&dark.control, 60);
  for (uint8_t flags : {uint8_t(MOVIE_DCT_NO_COPY), uint8_t(MOVIE_DCT_NO_COPY | MOVIE_DCT_STUDIO)}) {
    ASSERT_TRUE(bright.decode(4, dct_payload(16, 16, 100, flags, words(mb))));
    ASSERT_TRUE(dark.decode(4, dct_payload(16, 16, 100, flags, words(mb))));
    EXPECT_EQ(bright.pixel16(16, 0, 0) == dark.pixel16(16, 0, 0), !(flags & MOVIE_DCT_STUDIO));
  }
  EXPECT_TRUE(dark.stream.m_RetiredTables.empty());  // freed by the frame
}

// A test picture: a gradient, a disc and a square at (sx, sy).
ves::tools::RgbImage test_picture(int32_t w, int32_t h, int32_t sx, int32_t sy) {
  ves::tools::RgbImage p;
  p.width = w;
  p.height = h;
  p.rgb.resize(size_t(w) * h * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = &p.rgb[(size_t(y) * w + x) * 3];
      px[0] = uint8_t(x * 255 / w);
      px[1] = uint8_t(y * 255 / h);
      px[2] = uint8_t(128 + 100 * std::sin(x * 0.2));
      const int32_t dx = x - w / 3, dy = y - h / 2;
      if (dx * dx + dy * dy < 100) px[0] = 250, px[1] = 240, px[2] = 30;
      if (x >= sx && x < sx + 12 && y >= sy && y < sy + 12) px[0] = 20, px[1] = 40, px[2] = 200;
    }
  return p;
}

// Mean difference of a decoded 5-6-5 picture to its source, and the count
// of values more than 64 off (at sharp chroma edges, which the halved
// chroma cannot follow).
std::pair<double, int> picture_error(const Decoder& d, const ves::tools::RgbImage& p) {
  double sum = 0;
  int far = 0;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const uint16_t v = d.pixel16(p.width, x, y);
      const int got[3] = {(v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31};
      for (int c = 0; c < 3; ++c) {
        const int e = std::abs(got[c] - p.rgb[(size_t(y) * p.width + x) * 3 + size_t(c)]);
        sum += e;
        far += e > 64;
      }
    }
  return {sum / (double(p.width) * p.height * 3), far};
}

TEST(MovieDct, EncoderRoundTrips) {
  struct CASE {
    ves::tools::DCT_SETTINGS settings;
    double mean;  // mean error at most, 8-bit levels
  };
  const CASE cases[] = {
      {{3, 100, false}, 7}, {{3, 60, false}, 9}, {{4, 100, false}, 7}, {{4, 60, false}, 13}, {{4, 80, true}, 10},
  };
  for (const CASE& c : cases) {
    ves::tools::DctEncoder encoder(c.settings);
    Decoder d(format_565());
    int32_t copied = 0;
    for (int32_t f = 0; f < 3; ++f) {
      const ves::tools::RgbImage picture = test_picture(64, 48, 4 + 3 * f, 20);
      ves::tools::DCT_FRAME_STATS stats;
      ASSERT_TRUE(d.decode(uint8_t(c.settings.m_Kind), encoder.frame(picture, &stats)));
      copied += stats.m_Copied;
      const auto [mean, far] = picture_error(d, picture);
      EXPECT_LE(mean, c.mean) << "kind " << c.settings.m_Kind << " q " << c.settings.m_Quality << " frame " << f;
      EXPECT_LE(far, 64 * 48 * 3 * 3 / 100) << "kind " << c.settings.m_Kind << " q " << c.settings.m_Quality << " frame " << f;
      d.swap();
    }
    if (c.settings.m_Kind == 4) {
      EXPECT_GT(copied, 0);  // the still parts of the picture are copied
    }
  }
}

TEST(MovieDct, DamagedFramesStayInsideTheirPictures) {
  const Bytes kind3 = ves::tools::DctEncoder({3, 70, false}).frame(test_picture(32, 32, 8, 8));
  ves::tools::DctEncoder e4({4, 70, false});
  e4.frame(test_picture(32, 32, 8, 8));
  const Bytes kind4 = e4.frame(test_picture(32, 32, 10, 8));
  std::mt19937 rng(11);
  for (const auto& [kind, frame] : {std::pair<uint8_t, Bytes>{3, kind3}, {4, kind4}}) {
    for (size_t cut = 0; cut <= frame.size(); cut += 3) {
      Decoder d(format_565());
      d.decode(kind, Bytes(frame.begin(), frame.begin() + ptrdiff_t(cut)));
    }
    for (int trial = 0; trial < 300; ++trial) {
      Bytes bad = frame;
      for (int k = 0; k < 4; ++k) bad[8 + rng() % (bad.size() - 8)] ^= uint8_t(1 << (rng() % 8));
      Decoder d(format_565(), trial % 2 ? MOVIE_FLAG_DOUBLE_WIDTH : 0);
      d.decode(kind, bad);
    }
  }
  // Sides that are not multiples of 16 are not decoded.
  Decoder d(format_565());
  EXPECT_FALSE(d.decode(3, dct_payload(24, 16, 100, 0, {3, 0, 0, 0, 3, 0, 0, 0})));
  EXPECT_FALSE(d.decode(4, dct_payload(16, 8, 100, 1, words("100 10"))));
}

}  // namespace
