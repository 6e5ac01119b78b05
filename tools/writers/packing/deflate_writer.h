// Writes "Def!" chunk data (engine/inflate_chunk.h) with zlib.
#pragma once

#include <cstdint>
#include <vector>

namespace ves::tools {

// The 12-byte header and a zlib stream of data at the given level (0-9). A
// smaller window (9-15 bits) packs small data as well, and more quickly.
std::vector<uint8_t> deflate_chunk(const std::vector<uint8_t>& data, int level = 9, int window_bits = 15);

// The zlib stream alone.
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data, int level = 9, int window_bits = 15);

}  // namespace ves::tools
