// Encoders of the movie's two DCT frame kinds (movie/movie_dct.h) from RGB
// pictures: the forward transform, quantisation with the player's tables,
// kind 3 (flat macroblocks of 3, 6 and 12 bytes, coded ones in the
// little-endian code) and kind 4 (the MPEG-1 intra code with escapes, DC
// differences, macroblocks copied from the last picture within -8..7).
// The encoder reconstructs each block through the player's own transform
// and keeps full-range samples inside -64..63, where they would wrap.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct DCT_SETTINGS {
  int32_t m_Kind = 3;      // 3 or 4
  int32_t m_Quality = 60;  // q, 0-100
  bool m_Studio = false;   // kind 4: studio colour conversion
};

// F(u, v) of an 8x8 block of samples at half amplitude, row by row, scaled
// as the player's inverse takes it: a DC-only block of F gives F / 16.
void forward_dct(const double samples[64], double out[64]);

struct DCT_FRAME_STATS {
  int32_t m_Flat = 0;    // kind 3 flat macroblocks
  int32_t m_Coded = 0;
  int32_t m_Copied = 0;  // kind 4
};

class DctEncoder {
 public:
  explicit DctEncoder(const DCT_SETTINGS& settings);
  // One frame payload (header and data) of the picture (sides multiples of
  // 16). Kind 4 copies from the last picture this encoder gave.
  Bytes frame(const RgbImage& picture, DCT_FRAME_STATS* stats = nullptr);
  // The next kind 4 frame codes every macroblock (header bit 0).
  void key() { m_Previous.clear(); }

 private:
  DCT_SETTINGS m_Settings;
  int32_t m_Quant[64];
  double m_Step[64];  // by stored position: the step of its F
  int32_t m_Width = 0, m_Height = 0;
  // Kind 4: the samples the player holds at each pixel (Y, Cb, Cr).
  std::vector<std::array<int32_t, 3>> m_Previous;
};

}  // namespace ves::tools
