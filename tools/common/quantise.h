// Colour quantising for 8-bit pictures: a palette of at most 256 colours
// for a set of RGB pictures, entry 0 black, and the pictures mapped to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/common/png_image.h"

namespace ves::tools {

using Rgb8Palette = std::vector<std::array<uint8_t, 3>>;

struct QUANTISED {
  Rgb8Palette palette;                 // entry 0 black
  std::vector<IndexedImage> pictures;  // in the order given
  bool exact = false;                  // every colour kept as it was
};

// Pictures of at most 255 colours besides black keep their colours exactly;
// others share 255 colours found by median cut over all of them, plus black.
QUANTISED quantise(const std::vector<RgbImage>& pictures);

}  // namespace ves::tools
