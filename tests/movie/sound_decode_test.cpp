// Movie sound chunks: the decoded sizes of each codec, PCM, the predictive
// ADPCM decoder's state and clamp, IMA state across chunks, and the writer's
// chunks decoded back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "tools/writers/movie/movie_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::ByteWriter;

struct SOUND {
  MOVIE_STREAM stream;
  SOUND(int32_t codec, int32_t channels) {
    stream.m_Format.m_Codec = codec;
    stream.m_Format.m_Channels = channels;
  }
  // The decoded stereo frames of a payload, checked against the bound.
  std::vector<int16_t> decode(const Bytes& payload) {
    const uint32_t bound = movie_sound_decoded_bound(&stream, uint32_t(payload.size()));
    std::vector<int16_t> out(bound / 2 + 2, 0x7777);
    const uint32_t bytes = movie_decode_sound(&stream, payload.data(), uint32_t(payload.size()),
                                              reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_LE(bytes, bound);
    EXPECT_EQ(out[bound / 2], 0x7777);  // nothing past the bound
    out.resize(bytes / 2);
    return out;
  }
};

// A predictive payload: the count, the four state values, then blocks.
Bytes predictive(std::initializer_list<int16_t> state, const Bytes& blocks) {
  ByteWriter w;
  w.le32(0);
  for (int16_t v : state) w.le16(uint16_t(v));
  w.bytes(blocks);
  return w.take();
}

TEST(MovieSoundDecode, DecodedSizes) {
  struct CASE {
    const char* name;
    int32_t codec, channels;
    Bytes payload;
    size_t bytes;
  };
  ByteWriter pcm_short;
  pcm_short.le32(1000).le16(1).le16(2).le16(3).le16(4).le16(5);
  const CASE cases[] = {
      {"predictive stereo, 10 blocks", 7, 2, Bytes(12 + 30 * 10, 0x11), 1120},
      {"predictive mono, 2 blocks and a part", 7, 1, Bytes(12 + 15 * 2 + 7, 0x11), 224},
      {"predictive header only", 7, 2, Bytes(11, 0), 0},
      {"IMA, a frame a byte", 10, 2, Bytes(37, 0x5A), 37 * 4},
      {"PCM count past its payload", 0, 2, pcm_short.data(), 8},
      {"PCM mono count past its payload", 0, 1, pcm_short.data(), 20},
      {"a codec without a size", 5, 2, Bytes(40, 1), 0},
  };
  for (const CASE& c : cases) {
    SOUND s(c.codec, c.channels);
    EXPECT_EQ(s.decode(c.payload).size() * 2, c.bytes) << c.name;
  }
}

TEST(MovieSoundDecode, PcmFrames) {
  ByteWriter mono, stereo;
  mono.le32(3).le16(100).le16(uint16_t(-200)).le16(300);
  stereo.le32(2).le16(1).le16(uint16_t(-2)).le16(3).le16(uint16_t(-4));
  EXPECT_EQ(SOUND(0, 1).decode(mono.data()), (std::vector<int16_t>{100, 100, -200, -200, 300, 300}));
  EXPECT_EQ(SOUND(0, 2).decode(stereo.data()), (std::vector<int16_t>{1, -2, 3, -4}));
}

TEST(MovieSoundDecode, PredictiveClampBecomesTheCurrentSample) {
  // k 1 (240, 0), shift 0, nibble 7 on a full current sample overflows;
  // the next sample (k 2: 460, -208) is predicted from the clamped value.
  Bytes block(15, 0);
  block[0] = 0x10;
  block[1] = 0x70;  // samples 0 and 1: nibbles 7 and 0
  SOUND s(7, 1);
  std::vector<int16_t> out = s.decode(predictive({32767, 0, 0, 0}, block));
  ASSERT_EQ(out.size(), 56u);
  EXPECT_EQ(out[0], 32767);
  // Sample 1 under k 1: (0 + 32767 x 240 + 128) >> 8.
  EXPECT_EQ(out[2], (32767 * 240 + 128) >> 8);
  EXPECT_EQ(out[0], out[1]);  // mono: left = right

  Bytes two(30, 0);
  two[0] = 0x10;
  two[1] = 0x70;
  two[15] = 0x20;  // second block: k 2, shift 0, every nibble 0
  SOUND t(7, 1);
  out = t.decode(predictive({32767, 0, 0, 0}, two));
  int32_t current = out[2 * 27], previous = out[2 * 26];
  const int32_t expected = std::clamp((current * 460 - previous * 208 + 128) >> 8, -32768, 32767);
  EXPECT_EQ(out[2 * 28], expected);
}

TEST(MovieSoundDecode, UndefinedCoefficientIndexIsSilenceAndKeepsState) {
  // Block 1 of the stereo chunk has index 9 on the left and 1 on the right.
  Bytes good(30, 0x35), bad(30, 0x35);
  good[0] = 0x11;
  good[1] = 0x22;
  bad[0] = 0x91;
  bad[1] = 0x22;
  Bytes plain = good, with_bad = bad;
  plain.insert(plain.end(), good.begin(), good.end());
  with_bad.insert(with_bad.end(), good.begin(), good.end());
  SOUND a(7, 2), b(7, 2);
  const std::vector<int16_t> x = a.decode(predictive({1000, 900, -500, -400}, Bytes(good.begin(), good.end())));
  const std::vector<int16_t> y = b.decode(predictive({1000, 900, -500, -400}, with_bad));
  ASSERT_EQ(y.size(), 112u);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(y[2 * i], 0) << i;                  // left silent
    EXPECT_EQ(y[2 * i + 1], x[2 * i + 1]) << i;   // right as usual
  }
  // The left channel's block 2 starts from the chunk's state, as block 1 did.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(y[56 + 2 * i], x[2 * i]) << i;
}

TEST(MovieSoundDecode, ImaStateRunsAcrossChunks) {
  Bytes data(200);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
  SOUND whole(10, 2), parts(10, 2);
  const std::vector<int16_t> one = whole.decode(data);
  std::vector<int16_t> two = parts.decode(Bytes(data.begin(), data.begin() + 77));
  const std::vector<int16_t> rest = parts.decode(Bytes(data.begin() + 77, data.end()));
  two.insert(two.end(), rest.begin(), rest.end());
  EXPECT_EQ(one, two);
}

// Writes stereo frames as sound chunks of a codec and decodes them again
// as the reader would (the header's format, then each chunk).
std::vector<int16_t> round_trip(int32_t codec, int32_t channels, const std::vector<int16_t>& frames, size_t per_chunk) {
  ves::tools::MovieWriter w;
  std::vector<size_t> sizes;
  for (size_t at = 0; at < frames.size() / 2; at += per_chunk) {
    const size_t n = std::min(per_chunk, frames.size() / 2 - at);
    const size_t before = w.bytes().size();
    if (codec == 0)
      w.pcm_sound(frames.data() + 2 * at, n, channels);
    else
      w.predictive_sound(frames.data() + 2 * at, n, channels);
    sizes.push_back(w.bytes().size() - before);
  }
  SOUND s(codec, channels);
  std::vector<int16_t> out;
  size_t at = 0;
  for (size_t size : sizes) {
    const Bytes payload(w.bytes().begin() + ptrdiff_t(at + 8), w.bytes().begin() + ptrdiff_t(at + size));
    const std::vector<int16_t> d = s.decode(payload);
    out.insert(out.end(), d.begin(), d.end());
    at += size;
  }
  return out;
}

TEST(MovieSoundDecode, WriterChunksDecodeBack) {
  std::vector<int16_t> frames;
  for (int i = 0; i < 3000; ++i) {
    frames.push_back(int16_t(9000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31)));
    frames.push_back(int16_t(7000 * std::cos(i * 0.023)));
  }
  EXPECT_EQ(round_trip(0, 2, frames, 700), frames);
  std::vector<int16_t> mono = frames;
  for (size_t i = 0; i < mono.size(); i += 2) mono[i + 1] = mono[i];
  EXPECT_EQ(round_trip(0, 1, frames, 700), mono);
  for (int32_t channels : {1, 2}) {
    const std::vector<int16_t> want = channels == 2 ? frames : mono;
    const std::vector<int16_t> got = round_trip(7, channels, frames, 28 * 25);
    ASSERT_GE(got.size(), want.size());
    double error = 0, power = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      error += double(got[i] - want[i]) * (got[i] - want[i]);
      power += double(want[i]) * want[i];
    }
    EXPECT_LT(std::sqrt(error / power), 0.02) << channels;  // within 2 % of the signal
  }
}

}  // namespace
