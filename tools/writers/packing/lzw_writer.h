// The GIF-style LZW coder that engine/lzw_image.h decodes: a clear code
// first, codes packed from the lowest bit up, the width growing with the
// table up to 12 bits, a clear code whenever the 4096-entry table is full,
// the end code last.
#pragma once

#include <cstdint>
#include <vector>

namespace ves::tools {

// Codes pixels (each below 1 << min_code_size, 2-8).
std::vector<uint8_t> lzw_encode(const std::vector<uint8_t>& pixels, int min_code_size);

// Pixel rows in the interlaced order the decoder fills them: rows 0, 8, 16 ...,
// then 4, 12 ..., then 2, 6 ..., then 1, 3 ....
std::vector<uint8_t> interlace_rows(const std::vector<uint8_t>& image, int width, int height);

}  // namespace ves::tools
