// Shared by the movie tests: pictures and palettes to encode, movies built
// with the writer, and plays of a movie into the caller's buffers
// (MOVIE_FLAG_NO_DISPLAY) that keep every decoded frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/movie_control.h"
#include "movie/movie_stream.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_writer.h"

namespace movie_test {

using ves::tools::Bytes;
using ves::tools::IndexedImage;
using ves::tools::MoviePalette;

// A picture whose content moves with t: stripes, a square that slides and
// a few noisy rows.
IndexedImage moving_picture(int32_t width, int32_t height, int32_t t);
// 256 distinct colours, entry 0 black.
MoviePalette test_palette();

constexpr int32_t FPS = 15;
constexpr int32_t RATE = 22050;

struct MOVIE_SPEC {
  int32_t width = 32, height = 16;
  int32_t frames = 6;
  int32_t key_every = 4;  // a key frame every so many frames
  bool sound = true;      // "SCHl" header and one IMA chunk of a frame time after each frame
};
// A movie of moving_picture frames, ending with "SCEl".
Bytes make_movie(const MOVIE_SPEC& spec);
// One frame time of stereo sound: a tone.
std::vector<int16_t> frame_sound(int32_t frame);

// 5-6-5 as the library reads it from a screen.
MOVIE_PIXEL_FORMAT format_565();
MOVIE_PIXEL_FORMAT format_555();

struct DECODED_FRAME {
  int32_t m_Width = 0, m_Height = 0;
  std::vector<uint8_t> m_Bytes;  // the current picture buffer after the frame, pitch 2 (or 4) x width
};

// Plays a movie in the current directory on the calling thread into two
// buffers (room for sides up to max_side), keeping each frame the player
// decoded.
struct INLINE_PLAY {
  MOVIE_CONTROL* m_pResult = nullptr;  // what movie_play answered
  std::vector<DECODED_FRAME> m_Frames;
  int32_t m_Elapsed = 0;
  int32_t m_State = 0;
};
INLINE_PLAY play_inline(const std::string& name, const MOVIE_PIXEL_FORMAT& format, uint32_t extra_flags = 0,
                        int32_t brightness = 100, int32_t max_side = 256);

// Decodes frames straight through movie_decode_frame into the caller's
// buffers (room for 64 x 64 pixels of 4 bytes), as the player does for one
// queue entry.
struct Decoder {
  MOVIE_CONTROL control;
  MOVIE_STREAM stream;
  std::vector<uint8_t> current = std::vector<uint8_t>(64 * 64 * 4, 0xEE), previous = current;
  explicit Decoder(const MOVIE_PIXEL_FORMAT& format, uint32_t flags = 0);
  bool decode(uint8_t kind, Bytes payload);
  // After each frame the player swaps the pictures.
  void swap();
  std::vector<uint8_t> index_picture() const;
  // The 16-bit pixel at (x, y) of the current picture (pitch 2 x width).
  uint16_t pixel16(int32_t width, int32_t x, int32_t y) const;
};

// The 16-bit pixels a picture shows through a palette in 5-6-5.
std::vector<uint16_t> expected_565(const IndexedImage& picture, const MoviePalette& palette, int32_t brightness = 100);

}  // namespace movie_test
