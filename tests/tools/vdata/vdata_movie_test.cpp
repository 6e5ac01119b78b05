// vdata movie on writer-made movies: the chunk listing with its codes and
// header fields, and frames written as pictures through the movie library.
#include <gtest/gtest.h>

#include "tests/tools/vdata/vdata_run_support.h"
#include "engine/data/byte_order.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

// Pixel values rise by one every four columns, so each row is four bands: picture(1) holds 1 1 1 1
// 2 2 2 2 3 3 3 3 4 4 4 4. The bases used here, 1 and 2, give values 1 to 5, which stay inside the
// 8 entries of palette().
IndexedImage picture(uint8_t base) {
  IndexedImage p;
  p.width = 16;
  p.height = 8;
  for (int i = 0; i < 128; ++i) p.pixels.push_back(uint8_t(base + (i % 16) / 4));
  return p;
}

// Entry 0 stays black and the rest differ in all three channels, so a wrong index shows up as a
// wrong colour. The largest index still fits a byte: entry 7 is {224, 31, 112}.
MoviePalette palette() {
  MoviePalette p(8, {0, 0, 0});
  for (int i = 1; i < 8; ++i) p[size_t(i)] = {uint8_t(i * 32), uint8_t(255 - i * 32), uint8_t(i * 16)};
  return p;
}

// The order of the calls fixes every offset that ListsChunksWithTheirCodesAndFields expects, so
// adding or moving a chunk means recomputing that listing.
Bytes movie() {
  MovieWriter w;
  w.sound_header(movie_ima_format(44100));
  w.key_frame(encode_key_frame(picture(1), palette()));
  // 20 frames of two channels are 40 samples, while ima_sound takes the count in frames.
  const std::vector<int16_t> s(20 * 2, 100);
  w.ima_sound(s.data(), 20);
  DeltaEncoder d;
  // The delta is coded against the frame before it, so the encoder first gets the same picture
  // that the key frame stored.
  d.key(picture(1));
  w.delta_frame(*d.delta(picture(2)));
  // A tag outside the movie format, to show that the listing names it and carries on with the next
  // chunk.
  w.chunk("ABCD", {1, 2});
  // The three raw bytes follow the end chunk without a header, so they are counted as trailing
  // bytes and not listed as a chunk.
  w.end().raw({9, 9, 9});
  return w.take();
}

TEST(VdataMovie, ListsChunksWithTheirCodesAndFields) {
  ScratchDir dir(false);
  const std::string path = dir.write("m.tgv", movie());
  auto r = run_vdata("movie " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // Each line starts with the chunk's offset, which is the previous offset plus the previous size:
  // 0 + 28 = 28, 28 + 66 = 94, 94 + 28 = 122. The sizes include the 8-byte chunk header, so ABCD
  // with its 2 bytes is 10. 20 frames at 44100 Hz last under half a millisecond, hence 0.00 s.
  EXPECT_EQ(r.out,
            "0 SCHl 28 code 0 sound header bits 16 channels 2 codec 10 rate 44100\n"
            "28 TGVk 66 code 1 video key width 16 height 8 palette 8\n"
            "94 SCDl 28 code 2 sound frames 20\n"
            "122 TGVf 33 code 1 video delta vectors 1 raw 0 packed 1 bits 1\n"
            "155 ABCD 10 code 254 unrecognised\n"
            "165 SCEl 8 code 255 end\n"
            "6 chunks: 2 video frames (1 key, 1 delta, 0 dct, 0 dct2), 1 sound chunks of 20 frames (0.00 s at 44100 Hz), "
            "1 unrecognised, 3 bytes after the end\n");
  r = run_vdata("movie --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("{\"offset\": 28, \"tag\": \"TGVk\", \"size\": 66, \"code\": 1, \"what\": \"video\", \"kind\": "
                       "\"key\", \"width\": 16, \"height\": 8, \"palette\": 8}"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"totals\": {\"chunks\": 6, \"video_frames\": 2, \"key_frames\": 1, \"delta_frames\": 1"),
            std::string::npos)
      << r.out;
}

TEST(VdataMovie, WritesFramesThroughTheLibrary) {
  ScratchDir dir(false);
  const std::string path = dir.write("m.tgv", movie());
  // Both ends of the range are inclusive. Frame 1 is the delta frame, so its picture comes out
  // right only if the key frame before it was decoded too, although that one is not written.
  auto r = run_vdata("movie " + path + " " + dir.file("frames") + " --from 1 --to 1");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "1 16x8 1.png\n");
  const auto png = read_png_rgb(dir.file("frames/1.png"), nullptr);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 16);
  // The delta turns picture(1) into picture(2), so the decoded frame is checked against the
  // latter.
  const IndexedImage want = picture(2);
  const MoviePalette colours = palette();
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    const auto& c = colours[want.pixels[i]];
    // 5-6-5 widened back to 8 bits.
    EXPECT_EQ(png->rgb[3 * i] >> 3, c[0] >> 3) << i;
    // Green keeps six bits where red and blue keep five, so only two low bits are dropped. Colour
    // 3 is {96, 159, 48} and compares as 12, 39 and 6.
    EXPECT_EQ(png->rgb[3 * i + 1] >> 2, c[1] >> 2) << i;
    EXPECT_EQ(png->rgb[3 * i + 2] >> 3, c[2] >> 3) << i;
  }
  // Without a range both frames are written, and the files are named by frame number.
  r = run_vdata("movie " + path + " " + dir.file("all"));
  EXPECT_EQ(r.out, "0 16x8 0.png\n1 16x8 1.png\n");
}

TEST(VdataMovie, WritesTheDecodedSound) {
  // PCM over two chunks, then predictive ADPCM: the WAV file holds what the
  // player decodes, at the header's rate.
  ScratchDir dir(false);
  std::vector<int16_t> frames;
  // Interleaved stereo with a different slope and sign for each channel, so swapped or repeated
  // channels would fail the sample comparison. The last frame is {5500, -2750}, well within 16
  // bits.
  for (int i = 0; i < 56; ++i) frames.insert(frames.end(), {int16_t(i * 100), int16_t(-i * 50)});
  MovieWriter pcm;
  pcm.sound_header(movie_sound_format(32000, 2, 0)).pcm_sound(frames.data(), 30, 2).key_frame(encode_key_frame(picture(1), palette()));
  // The first chunk took 30 frames, which are 60 samples, so the second starts at sample 60 and
  // brings the remaining 26. The key frame between them shows that a video chunk does not break
  // the sound.
  pcm.pcm_sound(frames.data() + 60, 26, 2).end();
  const std::string path = dir.file("pcm.tgv");
  ASSERT_TRUE(write_file(path, pcm.take()));
  auto r = run_vdata("movie " + path + " --wav " + dir.file("pcm.wav"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("56 frames at 32000 Hz"), std::string::npos) << r.out;
  const std::optional<Bytes> wav = read_file(dir.file("pcm.wav"));
  ASSERT_TRUE(wav);
  // A 44-byte WAV header and then 112 samples of two bytes, 268 bytes in all. The sample rate is
  // the little-endian word at offset 24.
  ASSERT_EQ(wav->size(), 44 + frames.size() * 2);
  EXPECT_EQ(ves::read_le32(wav->data() + 24), 32000u);
  for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(ves::read_le16s(wav->data() + 44 + 2 * i), frames[i]) << i;

  MovieWriter adpcm;
  // Mono reads one sample per frame, so this takes the first 56 of the 112 values. Only the frame
  // count, rate and codec are checked for this movie, not the samples.
  adpcm.sound_header(movie_sound_format(22050, 1, 7)).predictive_sound(frames.data(), 56, 1).end();
  ASSERT_TRUE(write_file(dir.file("p.tgv"), adpcm.take()));
  r = run_vdata("movie " + dir.file("p.tgv") + " --wav " + dir.file("p.wav"));
  EXPECT_NE(r.out.find("56 frames at 22050 Hz"), std::string::npos) << r.out;
  r = run_vdata("movie " + dir.file("p.tgv"));
  EXPECT_NE(r.out.find("codec 7 rate 22050"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sound frames 56"), std::string::npos) << r.out;
}

TEST(VdataMovie, SoundChunksOfNoFramesAreQueuedAndUnknownCodecsSkipped) {
  // As the reader: a PCM chunk of 0 frames is sound (code 2); a codec without
  // a decoded size is skipped (code 4), however short its chunk.
  ScratchDir dir(false);
  MovieWriter pcm;
  // Four bytes of payload and the 8-byte header make the 12 listed below.
  pcm.sound_header(movie_sound_format(22050, 2, 0)).chunk("SCDl", {0, 0, 0, 0}).end();
  ASSERT_TRUE(write_file(dir.file("pcm.tgv"), pcm.take()));
  auto r = run_vdata("movie " + dir.file("pcm.tgv"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("SCDl 12 code 2 sound frames 0\n"), std::string::npos) << r.out;
  MovieWriter odd;
  // One chunk without payload and one with six bytes, listed as 8 and 14. Neither length may
  // change the skipping.
  odd.sound_header(movie_sound_format(22050, 2, 5)).chunk("SCDl", {}).chunk("SCDl", {1, 2, 3, 4, 5, 6}).end();
  ASSERT_TRUE(write_file(dir.file("odd.tgv"), odd.take()));
  r = run_vdata("movie " + dir.file("odd.tgv"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("SCDl 8 code 4 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SCDl 14 code 4 "), std::string::npos) << r.out;
}

TEST(VdataMovie, RefusesMissingFilesAndBadArguments) {
  ScratchDir dir(false);
  auto r = run_vdata("movie " + dir.file("none.tgv"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file:"), std::string::npos) << r.out;
  // Bad arguments exit with 2, a file that cannot be opened with 1. The names a and b are not
  // created by the test, so the last call also shows that a bad number is refused before the movie
  // is opened.
  EXPECT_EQ(run_vdata("movie").code, 2);
  EXPECT_EQ(run_vdata("movie a b c").code, 2);
  EXPECT_EQ(run_vdata("movie a b --from x").code, 2);
}

}  // namespace
