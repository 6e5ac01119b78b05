// Builds Huffman-coded string tables (engine/huffman_strings.h) from plain
// strings: byte frequencies over all strings and their terminators, a
// Huffman tree with internal nodes numbered from 256, and the strings' codes
// packed back to back, so that strings start at any bit of a byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ves::tools {

// The chunk data of a table holding the strings, in order. Empty when a
// string holds byte 0 or 255 (the terminator).
std::optional<std::vector<uint8_t>> huffman_table(const std::vector<std::string>& strings);

}  // namespace ves::tools
