// The LZW image decoder on arbitrary code streams: the first two bytes choose
// the code size and the image width.
#include <cstdint>
#include <vector>

#include "engine/gfx/lzw_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t code_size = 2 + data[0] % 7;
  const int32_t width = 1 + data[1] % 64;
  const int32_t height = 1 + (data[1] >> 6) * 17;
  std::vector<uint8_t> pixels(64 * 64);
  GFX_BITMAP bitmap{pixels.data(), 63, 63};
  CANVAS canvas{&bitmap, 3, 2, 50, 60};
  lzw_decode_image(&canvas, data + 2, size - 2, code_size, width, height);
  return 0;
}
