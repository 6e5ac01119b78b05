// Unpacks arbitrary LZ streams, into a separate buffer and in place. The
// separate unpack is held against a plain byte-at-a-time reading of the
// commands: the same status, the same bytes up to the end or up to the
// failing command, and nothing written past the unpacked size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/data/lz_unpack.h"

namespace {

using ves::LZ_STATUS;

// The commands taken one byte at a time into out.
LZ_STATUS plain_unpack(const uint8_t* in, size_t length, size_t i, size_t limit, std::vector<uint8_t>& out) {
  for (;;) {
    if (i >= length) return LZ_STATUS::NO_END;
    const uint32_t b0 = in[i];
    size_t command = 1, literals = 0, match = 0, distance = 0;
    if (b0 < 0x80) {
      command = 2;
    } else if (b0 < 0xC0) {
      command = 3;
    } else if (b0 < 0xE0) {
      command = 4;
    }
    if (length - i < command) return LZ_STATUS::SHORT_INPUT;
    const uint32_t b1 = command > 1 ? in[i + 1] : 0, b2 = command > 2 ? in[i + 2] : 0,
                   b3 = command > 3 ? in[i + 3] : 0;
    if (b0 < 0x80) {
      literals = b0 & 3;
      match = ((b0 >> 2) & 7) + 3;
      distance = (((b0 & 0x60) << 3) | b1) + 1;
    } else if (b0 < 0xC0) {
      literals = b1 >> 6;
      match = (b0 & 0x3F) + 4;
      distance = (((b1 & 0x3F) << 8) | b2) + 1;
    } else if (b0 < 0xE0) {
      literals = b0 & 3;
      match = (((b0 & 0x0C) << 6) | b3) + 5;
      distance = (((b0 & 0x10) << 12) | (b1 << 8) | b2) + 1;
    } else if (b0 < 0xFC) {
      literals = ((b0 & 0x1F) + 1) * 4;
    } else {
      literals = b0 & 3;
    }
    i += command;
    if (length - i < literals) return LZ_STATUS::SHORT_INPUT;
    if (limit - out.size() < literals) return LZ_STATUS::TOO_LONG;
    for (size_t k = 0; k < literals; ++k) out.push_back(in[i++]);
    if (b0 >= 0xFC) return out.size() == limit ? LZ_STATUS::OK : LZ_STATUS::TOO_SHORT;
    if (!match) continue;
    if (distance > out.size()) return LZ_STATUS::BAD_DISTANCE;
    if (limit - out.size() < match) return LZ_STATUS::TOO_LONG;
    for (size_t k = 0; k < match; ++k) out.push_back(out[out.size() - distance]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::LZ_HEADER header;
  if (!ves::lz_read_header(data, size, &header)) return 0;
  // Keep the buffers small; the size field reaches 16 MB.
  if (header.m_UnpackedSize > 0x3FFFF) return 0;
  const size_t capacity = header.m_UnpackedSize;
  // Guard bytes behind the output: the unpack never writes there.
  std::vector<uint8_t> out(capacity + 32, 0xA5);
  const ves::LZ_RESULT r = ves::lz_unpack(data, size, out.data(), capacity, 1);
  std::vector<uint8_t> want;
  const LZ_STATUS s = plain_unpack(data, size, header.m_HeaderSize, capacity, want);
  if (r.m_Status != s) std::abort();
  // What the commands before a failing one made is there too.
  if (!std::equal(want.begin(), want.end(), out.begin())) std::abort();
  for (size_t k = capacity; k < out.size(); ++k)
    if (out[k] != 0xA5) std::abort();

  std::vector<uint8_t> buffer(capacity + 64);
  if (buffer.size() < size) return 0;
  const size_t at = buffer.size() - size;
  std::memcpy(buffer.data() + at, data, size);
  // In place a stream may also be refused for overtaking its unread input;
  // one that unpacks gives the same bytes.
  const ves::LZ_RESULT p = ves::lz_unpack_in_place(buffer.data(), buffer.size(), at, size);
  if (p.m_Status == LZ_STATUS::OK && (s != LZ_STATUS::OK || !std::equal(want.begin(), want.end(), buffer.begin())))
    std::abort();
  return 0;
}
