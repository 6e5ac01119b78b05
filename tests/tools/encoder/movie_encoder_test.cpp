// The movie_encoder program: pictures and a WAV file in, a movie out that
// the movie library decodes back to the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/run_command.h"
#include "tools/common/scratch_dir.h"
#include "tools/vdata/media/movie_decode.h"
#include "tools/writers/sound/wav_writer.h"

namespace {

using namespace ves::tools;

using RUN = COMMAND_RUN;

// The arguments are joined on as one string with no quoting added here, so callers put the blanks
// between options and paths themselves.
RUN run_encoder(const std::string& args) { return run_command(std::string(VES_OUT_DIR) + "/movie_encoder " + args); }

// Each frame of a movie in the current directory as 5-6-5 pixels, decoded
// as the player decodes them.
std::vector<std::vector<uint16_t>> decode(const char* name, int32_t w, int32_t h, int32_t* sound_chunks) {
  // Two picture buffers of two bytes a pixel, 384 bytes each for a 24x8 movie. MOVIE_DECODE holds
  // bare pointers to them, so both must live until decode_movie_frames returns.
  std::vector<uint8_t> a(size_t(w) * h * 2), b(a.size());
  MOVIE_DECODE how;
  how.m_Format = describe_pixel_format(ves::dd::FORMAT_565);
  how.m_pPictures[0] = a.data();
  how.m_pPictures[1] = b.data();
  std::vector<std::vector<uint16_t>> frames;
  *sound_chunks = decode_movie_frames(name, how, [&](int32_t, bool decoded, const MOVIE_CONTROL& c) {
    // A frame that fails to decode is recorded as a failure but still stored, so the frame count
    // checked by the caller stays that of the movie.
    EXPECT_TRUE(decoded);
    std::vector<uint16_t> f(size_t(w) * h);
    // The pixels are copied out during the callback because the returned frames must outlive a and
    // b, which go when this function returns.
    std::memcpy(f.data(), c.m_pCallerPictures[0], f.size() * 2);
    frames.push_back(std::move(f));
  });
  return frames;
}

// Low bits are cut off, not rounded: (250, 200, 0) gives 31, 50 and 0, which pack to 0xFE40. The
// exact comparison below holds only while the decoder's palette is reduced to 5-6-5 in the same
// way.
uint16_t to_565(const uint8_t* rgb) { return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3); }

// An exact comparison is possible because the pictures hold only 16 colours, lit or unlit times
// eight values of blue, so none has to be merged with another.
TEST(MovieEncoderProgram, PicturesOfFewColoursComeBackExactly) {
  ScratchDir dir;
  std::vector<RgbImage> pictures;
  std::string names;
  for (int f = 0; f < 5; ++f) {
    RgbImage p{24, 8, {}};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 24; ++x) {
        // Four columns in every twelve are lit, and the bands move two columns left with each
        // frame: columns 0 to 3 in frame 0, then 0, 1 and 10 to 13 in frame 1. Each delta frame
        // therefore has real changes to carry.
        const bool lit = (x + f * 2) % 12 < 4;
        p.rgb.insert(p.rgb.end(), {uint8_t(lit ? 250 : 10), uint8_t(lit ? 200 : 0), uint8_t(y * 30)});
      }
    const std::string name = dir.file(std::to_string(f) + ".png");
    ASSERT_TRUE(write_png_rgb(name, p.width, p.height, p.rgb, nullptr));
    names += " " + name;
    pictures.push_back(std::move(p));
  }
  // One second of a tone at 11025 Hz, for five frames at 5 a second.
  Bytes pcm;
  // Samples are stored low byte first. The cast to uint16_t before the shift keeps the sign out of
  // the high byte: -2 is 0xFFFE and is stored as FE FF.
  for (int i = 0; i < 11025; ++i) {
    const int16_t v = int16_t(9000 * std::sin(i * 0.05));
    pcm.insert(pcm.end(), {uint8_t(v), uint8_t(uint16_t(v) >> 8)});
  }
  ASSERT_TRUE(write_file(dir.file("tone.wav"), write_wav(pcm, 1, 11025, 16)));
  // Options come first, then the movie to write, then the pictures in playing order. A key every 3
  // frames makes two of the five frames keys and leaves three deltas, as the report below must
  // say.
  RUN r = run_encoder("--fps 5 --key-every 3 --wav " + dir.file("tone.wav") + " " + dir.file("out.tgv") + names);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("5 frames 24x8 (2 key, 3 delta), 17 colours, 11025 Hz sound"), std::string::npos) << r.out;
  int32_t sound_chunks = 0;
  // The bare name is looked up in the current directory while the encoder wrote to a path from
  // dir, so the test relies on the two being the same place.
  const auto frames = decode("out.tgv", 24, 8, &sound_chunks);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(sound_chunks, 5);
  // ASSERT stops at the first wrong pixel, so a broken frame gives one message with its frame and
  // pixel index instead of hundreds.
  for (size_t f = 0; f < 5; ++f)
    for (size_t i = 0; i < frames[f].size(); ++i) ASSERT_EQ(frames[f][i], to_565(&pictures[f].rgb[3 * i])) << f << " " << i;
}

// Each of the 4096 pixels has its own red and green pair, far more colours than a palette of 256
// can hold, so the encoder has to quantise. No options are given, which also covers a movie
// without sound.
TEST(MovieEncoderProgram, ManyColoursAreQuantisedCloseToTheSource) {
  ScratchDir dir;
  RgbImage p{64, 64, {}};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) p.rgb.insert(p.rgb.end(), {uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2)});
  ASSERT_TRUE(write_png_rgb(dir.file("g.png"), 64, 64, p.rgb, nullptr));
  RUN r = run_encoder(dir.file("g.tgv") + " " + dir.file("g.png"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("256 colours (quantised), no sound"), std::string::npos) << r.out;
  int32_t sound_chunks = 0;
  const auto frames = decode("g.tgv", 64, 64, &sound_chunks);
  ASSERT_EQ(frames.size(), 1u);
  // The mean error for each colour channel, with 5-6-5 widened back by shifts alone. The lost low
  // bits count as error too: even a perfect palette would score about 1.67 here (2 for red, 0 for
  // green, 3 for blue, over three), so the limit of 8 leaves the rest to the quantiser.
  double error = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) {
    const uint16_t v = frames[0][i];
    error += std::abs(int((v >> 11) << 3) - p.rgb[3 * i]) + std::abs(int(((v >> 5) & 63) << 2) - p.rgb[3 * i + 1]) +
             std::abs(int((v & 31) << 3) - p.rgb[3 * i + 2]);
  }
  EXPECT_LT(error / (3 * 64 * 64), 8.0);
}

// DCT coding is lossy, so the frames are held to a mean error instead of equality. The pictures
// are smooth ramps whose largest value is 31 * 6 + 2 * 10 = 206, so no channel wraps around and
// makes a hard edge.
TEST(MovieEncoderProgram, DctVideoWithEachSoundCodec) {
  ScratchDir dir;
  std::vector<RgbImage> pictures;
  std::string names;
  for (int f = 0; f < 3; ++f) {
    RgbImage p{32, 32, {}};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) p.rgb.insert(p.rgb.end(), {uint8_t(x * 6 + f * 10), uint8_t(y * 6), uint8_t(90)});
    const std::string name = dir.file(std::to_string(f) + ".png");
    ASSERT_TRUE(write_png_rgb(name, 32, 32, p.rgb, nullptr));
    names += " " + name;
    pictures.push_back(std::move(p));
  }
  Bytes pcm;
  // The tone lasts a full second while three frames at 5 a second last 0.6, so the sound is longer
  // than the pictures. The decoder must still report one sound chunk for each frame.
  for (int i = 0; i < 11025; ++i) {
    const int16_t v = int16_t(9000 * std::sin(i * 0.05));
    pcm.insert(pcm.end(), {uint8_t(v), uint8_t(uint16_t(v) >> 8)});
  }
  ASSERT_TRUE(write_file(dir.file("tone.wav"), write_wav(pcm, 1, 11025, 16)));
  struct CASE {
    const char* args;
    const char* says;
  };
  // The last case names neither codec nor quality, so it pins the defaults: IMA ADPCM and quality
  // 60. It also shows that --key-every leaves all three frames counted as dct2.
  const CASE cases[] = {
      {"--video dct --codec pcm", "3 frames 32x32 (3 dct, quality 60), 11025 Hz sound (PCM)"},
      {"--video dct2 --quality 80 --studio --codec adpcm", "(3 dct2, quality 80, studio), 11025 Hz sound (predictive ADPCM)"},
      {"--video dct2 --key-every 2", "(3 dct2, quality 60), 11025 Hz sound (IMA ADPCM)"},
  };
  // Each case writes the same d.tgv, so a movie has to be decoded before the next run replaces it.
  for (const CASE& c : cases) {
    RUN r = run_encoder(std::string("--fps 5 ") + c.args + " --wav " + dir.file("tone.wav") + " " + dir.file("d.tgv") + names);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    int32_t sound_chunks = 0;
    const auto frames = decode("d.tgv", 32, 32, &sound_chunks);
    ASSERT_EQ(frames.size(), 3u) << c.args;
    EXPECT_EQ(sound_chunks, 3) << c.args;
    for (size_t f = 0; f < 3; ++f) {
      double error = 0;
      for (size_t i = 0; i < frames[f].size(); ++i) {
        const uint16_t v = frames[f][i];
        const uint8_t* rgb = &pictures[f].rgb[3 * i];
        error += std::abs(int((v >> 11) << 3) - rgb[0]) + std::abs(int(((v >> 5) & 63) << 2) - rgb[1]) +
                 std::abs(int((v & 31) << 3) - rgb[2]);
      }
      // Divided by the 3072 channel values of a 32x32 picture, so the limit is in steps of an
      // 8-bit channel.
      EXPECT_LT(error / (3 * 32 * 32), 10.0) << c.args << " frame " << f;
    }
  }
  // DCT pictures must be of whole macroblocks.
  ASSERT_TRUE(write_png_rgb(dir.file("e.png"), 24, 16, std::vector<uint8_t>(24 * 16 * 3, 9), nullptr));
  // The height of 16 is one whole macroblock but the width of 24 is one and a half, so the width
  // alone causes the refusal.
  EXPECT_EQ(run_encoder("--video dct " + dir.file("o.tgv") + " " + dir.file("e.png")).code, 1);
  // The same picture now gives 2, not 1: the unknown video kind is reported as a usage error ahead
  // of the picture's size.
  EXPECT_EQ(run_encoder("--video dct3 " + dir.file("o.tgv") + " " + dir.file("e.png")).code, 2);
}

// The exit codes tell two kinds of failure apart: 1 for input that cannot be used, 2 for a command
// line that makes no sense.
TEST(MovieEncoderProgram, RefusesPicturesOfOtherSizesAndBadArguments) {
  ScratchDir dir;
  ASSERT_TRUE(write_png_rgb(dir.file("a.png"), 16, 8, std::vector<uint8_t>(16 * 8 * 3, 9), nullptr));
  ASSERT_TRUE(write_png_rgb(dir.file("b.png"), 12, 8, std::vector<uint8_t>(12 * 8 * 3, 9), nullptr));
  // b.png is the only picture here, so it is refused for its own 12x8 size and not for differing
  // from another.
  EXPECT_EQ(run_encoder(dir.file("o.tgv") + " " + dir.file("b.png")).code, 1);
  EXPECT_EQ(run_encoder(dir.file("o.tgv") + " " + dir.file("a.png") + " " + dir.file("missing.png")).code, 1);
  EXPECT_EQ(run_encoder("--fps 0 " + dir.file("o.tgv") + " " + dir.file("a.png")).code, 2);
  EXPECT_EQ(run_encoder(dir.file("o.tgv")).code, 2);
  // The file exists and can be read but holds a PNG, so this reaches the check of the WAV's
  // contents.
  EXPECT_EQ(run_encoder("--wav " + dir.file("a.png") + " " + dir.file("o.tgv") + " " + dir.file("a.png")).code, 1);
}

}  // namespace
