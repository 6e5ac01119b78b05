// Encoders of the movie's palette video (movie/movie_pictures.h): key frames
// (a palette and an LZ-packed picture of indexes) and delta frames (4x4
// blocks found in the previous picture by a motion search, or stored raw or
// packed). Both are lossless: decoding gives back the pictures exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/movie/movie_dct_encoder.h"

namespace ves::tools {

// 8-bit r, g, b, as the key frames hold them.
using MoviePalette = std::vector<std::array<uint8_t, 3>>;

// A key frame payload: the picture's size (width a multiple of 8, height of
// 4), the palette (at most 256 entries; entry 0 is written black, so the
// rows the player leaves dark copy back as index 0) and the packed picture.
Bytes encode_key_frame(const IndexedImage& picture, const MoviePalette& palette);

struct DELTA_STATS {
  int32_t m_Vectors = 0;   // m
  int32_t m_Raw = 0;       // r
  int32_t m_Packed = 0;    // p
  int32_t m_Bits = 0;      // b (0: the last frame's block vectors again)
  int32_t m_Moved = 0;     // blocks copied from the previous picture
};

// Follows the pictures the player holds, frame by frame.
class DeltaEncoder {
 public:
  // How far the motion search looks around each block, in pixels.
  explicit DeltaEncoder(int32_t search = 8);
  // After a key frame of this picture: the player's block vectors are 0.
  void key(const IndexedImage& picture);
  // The delta frame from the last picture to next (of the same size), or
  // nothing when it needs more than 4096 vectors and blocks (then a key
  // frame must follow instead).
  std::optional<Bytes> delta(const IndexedImage& next, DELTA_STATS* stats = nullptr);

 private:
  std::vector<std::pair<int32_t, int32_t>> m_Offsets;  // the search's (dx, dy), nearest first
  IndexedImage m_Previous;
  std::vector<int32_t> m_Vectors;  // the player's block vectors
};

// A whole movie: the sound header (when there is sound), then each frame
// followed by one sound chunk of one frame time (two video chunks in a row
// would end the player's pacing), then the end chunk.
struct MOVIE_SOURCE {
  std::vector<IndexedImage> m_Frames;  // all of one size
  MoviePalette m_Palette;
  // DCT video (m_Video 3 or 4): RGB pictures of one size, sides multiples
  // of 16; with 4, a frame of every macroblock coded each m_KeyEvery.
  int32_t m_Video = 1;
  std::vector<RgbImage> m_Pictures;
  int32_t m_Quality = 60;
  bool m_Studio = false;
  int32_t m_Codec = 10;     // sound: 0 PCM, 7 predictive ADPCM, 10 IMA ADPCM
  int32_t m_Channels = 2;   // PCM and predictive ADPCM: 1 keeps the left channel
  std::vector<int16_t> m_Sound;        // stereo frames, L and R; empty: no sound
  int32_t m_Rate = 22050;
  int32_t m_Fps = 15;
  int32_t m_KeyEvery = 15;             // a key frame every so many frames; 0: the first only
  bool m_FixedHeader = false;          // "SEAD" (22050 Hz stereo) instead of "SCHl"
};

struct MOVIE_STATS {
  int32_t m_KeyFrames = 0;
  int32_t m_DeltaFrames = 0;
  int32_t m_DctFrames = 0;
  size_t m_VideoBytes = 0;
  size_t m_SoundBytes = 0;
};

Bytes encode_movie(const MOVIE_SOURCE& source, MOVIE_STATS* stats = nullptr);

}  // namespace ves::tools
