// Inflates arbitrary "Def!" chunk data through the windowed inflater.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/data/inflate_chunk.h"

// Inflates one chunk through a callback that hands out the bytes after the header, once the header
// parses and its two sizes pass the plausibility test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::DEFLATE_HEADER header;
  if (!ves::parse_deflate_header(data, size, &header)) return 0;
  if (!ves::deflate_sizes_plausible(header.m_UnpackedSize, header.m_PackedSize)) return 0;
  // Caps the output buffer at 1 MiB per input.
  if (header.m_UnpackedSize > (1u << 20)) return 0;
  std::vector<uint8_t> out(header.m_UnpackedSize);
  std::vector<uint8_t> window(ves::INFLATE_WINDOW);
  size_t pos = ves::DEFLATE_HEADER_SIZE;
  auto read = [&](uint8_t* buffer, size_t n) {
    // Clamped to what is left, so the callback returns 0 once the input runs out.
    n = std::min(n, size - pos);
    std::memcpy(buffer, data + pos, n);
    pos += n;
    return n;
  };
  ves::inflate_stream(read, header.m_PackedSize, out.data(), header.m_UnpackedSize, window.data());
  return 0;
}
