// Unpacks arbitrary LZ streams, into a separate buffer and in place.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/data/lz_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::LZ_HEADER header;
  if (!ves::lz_read_header(data, size, &header)) return 0;
  // Keep the buffers small; the size field reaches 16 MB.
  const size_t capacity = header.m_UnpackedSize & 0x3FFFF;
  std::vector<uint8_t> out(capacity);
  ves::lz_unpack(data, size, out.data(), out.size(), 1);

  std::vector<uint8_t> buffer(capacity + 64);
  if (buffer.size() < size) return 0;
  const size_t at = buffer.size() - size;
  std::memcpy(buffer.data() + at, data, size);
  ves::lz_unpack_in_place(buffer.data(), buffer.size(), at, size);
  return 0;
}
