// The movie writer's records and sound chunks, and the delta-frame
// encoder's choices: motion, packed and raw blocks, the vector width.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/byte_order.h"
#include "engine/sound/adpcm.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_writer.h"

namespace {

using namespace ves::tools;

TEST(MovieWriter, HeaderRecordsTakeTheFewestBytesThatKeepTheirSign) {
  const std::pair<uint32_t, int> cases[] = {{0, 1},         {0x7F, 1},     {0x80, 2},      {0x7FFF, 2},
                                            {0x8000, 3},    {44100, 3},    {0x7FFFFF, 3},  {0x800000, 4}};
  for (auto [value, bytes] : cases) EXPECT_EQ(movie_record_bytes(value), bytes) << value;
  const Bytes header = movie_sound_header(movie_ima_format(44100), {{0x01, 0x0203, 2}});
  const Bytes want = {0,    0,    0,    0,                          // not read
                      0x01, 2,    0x02, 0x03, 0xFD,                   // the first part, then its end
                      0x81, 1,    16,   0x82, 1,    2,    0x83, 1, 10,  // bits, channels, codec
                      0x84, 3,    0x00, 0xAC, 0x44, 0x8A};            // rate in 3 bytes, the end
  EXPECT_EQ(header, want);
}

TEST(MovieWriter, SoundChunksCarryTheEncoderStateOn) {
  // Two chunks decode, with the player's state carried over, to what one
  // chunk of the same frames decodes to.
  std::vector<int16_t> frames(2 * 600);
  for (size_t i = 0; i < 600; ++i) {
    frames[2 * i] = int16_t(12000 * std::sin(double(i) / 9));
    frames[2 * i + 1] = int16_t(-9000 * std::sin(double(i) / 5));
  }
  MovieWriter split, whole;
  split.ima_sound(frames.data(), 250).ima_sound(frames.data() + 500, 350, "1SNd");
  whole.ima_sound(frames.data(), 600);
  const Bytes a = split.take(), b = whole.take();
  ASSERT_EQ(a.size(), 8 + 250 + 8 + 350u);
  EXPECT_EQ(std::string(a.begin() + 258, a.begin() + 262), "1SNd");
  EXPECT_EQ(ves::read_le32(&a[262]), 358u);
  Bytes joined(a.begin() + 8, a.begin() + 258);
  joined.insert(joined.end(), a.begin() + 266, a.end());
  EXPECT_EQ(joined, Bytes(b.begin() + 8, b.end()));
}

IndexedImage pattern(int32_t w, int32_t h, int32_t shift) {
  IndexedImage p;
  p.width = w;
  p.height = h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.pixels.push_back(uint8_t(((x + shift) * 7 + y * 13) % 251 + 1));
  return p;
}

TEST(DeltaEncoder, ChoosesMotionPackedAndRawBlocksAndTheSmallestWidth) {
  DeltaEncoder e;
  const IndexedImage first = pattern(32, 16, 0);
  e.key(first);
  DELTA_STATS st;
  // The same picture: every block stays put, as the player's vectors (all 0
  // after the key frame) already say: no vectors are written.
  ASSERT_TRUE(e.delta(first, &st));
  EXPECT_EQ(st.m_Bits, 0);
  EXPECT_EQ(st.m_Vectors, 1);
  EXPECT_EQ(st.m_Moved, 32);
  // Moved two pixels left: found by the search, except the right edge.
  IndexedImage moved = pattern(32, 16, 2);
  ASSERT_TRUE(e.delta(moved, &st));
  EXPECT_EQ(st.m_Moved, 28);
  EXPECT_EQ(st.m_Vectors, 1);
  EXPECT_EQ(st.m_Raw, 4);
  EXPECT_EQ(st.m_Bits, 3);  // the highest vector is 1 + 4 - 1 = 4
  // Blocks of up to four colours are packed, and the 32 blocks of two kinds
  // (one colour on the left, two on the right) share two entries.
  IndexedImage flat = moved;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 32; ++x) flat.pixels[size_t(y) * 32 + x] = uint8_t(x < 16 ? 250 : 251 + (y & 1));
  ASSERT_TRUE(e.delta(flat, &st));
  EXPECT_EQ(st.m_Packed, 2);
  EXPECT_EQ(st.m_Raw, 0);
  // Noise needs a table entry a block: more than 4096 cannot be coded.
  DeltaEncoder big;
  IndexedImage noise;
  noise.width = 320;
  noise.height = 240;
  uint32_t seed = 1;
  for (int i = 0; i < 320 * 240; ++i) noise.pixels.push_back(uint8_t((seed = seed * 1103515245u + 12345u) >> 24));
  big.key(pattern(320, 240, 0));
  EXPECT_FALSE(big.delta(noise));
}

TEST(MovieEncoder, KeyFramesComeEveryNFramesOrWhenADeltaCannotBeCoded) {
  MOVIE_SOURCE s;
  s.m_Palette = MoviePalette(256, {50, 60, 70});
  for (int i = 0; i < 7; ++i) s.m_Frames.push_back(pattern(32, 16, i));
  s.m_KeyEvery = 3;
  MOVIE_STATS st;
  const Bytes movie = encode_movie(s, &st);
  EXPECT_EQ(st.m_KeyFrames, 3);
  EXPECT_EQ(st.m_DeltaFrames, 4);
  EXPECT_EQ(std::string(movie.begin(), movie.begin() + 4), "TGVk");  // no sound: no header
  // Palette entry 0 is written black whatever the palette holds.
  EXPECT_EQ(movie[8 + 12], 0);
  EXPECT_EQ(movie[8 + 15], 50);
  EXPECT_EQ(std::string(movie.end() - 8, movie.end() - 4), "SCEl");
}

}  // namespace
