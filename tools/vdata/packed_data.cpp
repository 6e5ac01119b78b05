/*
 * Three readings are tried in a fixed order: deflated, plain as judged by the caller's own test,
 * then LZ. An LZ attempt that fails to unpack, or unpacks to something unreadable, falls back to
 * the untouched input.
 */
#include "tools/vdata/packed_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/data/inflate_chunk.h"
#include "engine/data/lz_unpack.h"

namespace ves::tools {

Bytes unpacked_data(Bytes bytes, const std::function<bool(const Bytes&)>& readable) {
  DEFLATE_HEADER header;
  if (parse_deflate_header(bytes.data(), bytes.size(), &header)) {
    // Capped at what follows the header, so a stream cut short runs the reader dry instead of past
    // the buffer: 100 bytes claimed with 40 present gives 40.
    const size_t packed = std::min<size_t>(header.m_PackedSize, bytes.size() - DEFLATE_HEADER_SIZE);
    Bytes out(header.m_UnpackedSize);
    std::vector<uint8_t> window(INFLATE_WINDOW);
    size_t at = DEFLATE_HEADER_SIZE;
    const size_t end = DEFLATE_HEADER_SIZE + packed;
    const auto read = [&](uint8_t* buffer, size_t n) {
      n = std::min(n, end - at);
      std::memcpy(buffer, bytes.data() + at, n);
      at += n;
      return n;
    };
    const INFLATE_RESULT result = inflate_stream(read, header.m_PackedSize, out.data(), header.m_UnpackedSize, window.data());
    if (result.m_Code != 0 || result.m_InitFailed || result.m_Truncated) inflate_exit(result);
    return out;
  }
  // Plain data is tested before LZ, as its first bytes could happen to parse as an LZ header.
  if (readable(bytes)) return bytes;
  LZ_HEADER lz;
  if (lz_read_header(bytes.data(), bytes.size(), &lz)) {
    Bytes out(lz.m_UnpackedSize);
    const LZ_RESULT result = lz_unpack(bytes.data(), bytes.size(), out.data(), out.size(), 1);
    if (result.m_Status == LZ_STATUS::OK && readable(out)) return out;
  }
  return bytes;
}

}  // namespace ves::tools
