// Encoders of the movie's palette video (movie/movie_pictures.h): key frames
// (a palette and an LZ-packed picture of indexes) and delta frames (4x4
// blocks found in the previous picture by a motion search, or stored raw or
// packed). Both are lossless: decoding gives back the pictures exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/writers/byte_writer.h"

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
  explicit DeltaEncoder(int32_t search = 8) : m_Search(search) {}
  // After a key frame of this picture: the player's block vectors are 0.
  void key(const IndexedImage& picture);
  // The delta frame from the last picture to next (of the same size), or
  // nothing when it needs more than 4096 vectors and blocks (then a key
  // frame must follow instead).
  std::optional<Bytes> delta(const IndexedImage& next, DELTA_STATS* stats = nullptr);

 private:
  int32_t m_Search;
  IndexedImage m_Previous;
  std::vector<int32_t> m_Vectors;  // the player's block vectors
};

}  // namespace ves::tools
