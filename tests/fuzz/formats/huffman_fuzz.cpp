// Opens arbitrary Huffman string tables and decodes every string.
#include <cstdint>
#include <vector>

#include "engine/data/huffman_strings.h"

// Decodes strings from an opened table into one reused buffer, at most 65 indices per input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::HUFFMAN_TABLE table;
  if (ves::huffman_open_table(data, size, &table) != ves::HUFFMAN_STATUS::OK) return 0;
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  const uint32_t count = table.m_Count < 64 ? table.m_Count : 64;
  // The bound is inclusive: a table of 3 strings is asked for 0 to 3, one past its last.
  for (uint32_t n = 0; n <= count; ++n) {
    size_t length = 0;
    ves::huffman_decode_string(table, n, out.data(), out.size(), &length);
  }
  return 0;
}
