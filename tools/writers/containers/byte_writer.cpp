/*
 * Appends integers, raw bytes and text to one growing vector; the wider integers are built from
 * narrower ones down to u8, which keeps the low byte alone. Appending calls return the writer so
 * that they chain, while the patch calls overwrite bytes already there, for fields such as sizes
 * that are known later.
 */
#include "tools/writers/containers/byte_writer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/data/byte_order.h"

namespace ves::tools {

static void check_patch(size_t at, size_t n, size_t size) {
  // A patch can't grow the vector: 4 bytes at 6 of 8 written would end at 10, so it aborts.
  if (at + n <= size) return;
  std::fprintf(stderr, "ByteWriter: patch at %zu beyond the %zu bytes written\n", at, size);
  std::abort();
}

ByteWriter& ByteWriter::u8(uint32_t v) {
  data_.push_back(uint8_t(v));
  return *this;
}

ByteWriter& ByteWriter::le16(uint32_t v) { return u8(v).u8(v >> 8); }

ByteWriter& ByteWriter::le32(uint32_t v) { return le16(v).le16(v >> 16); }

ByteWriter& ByteWriter::be16(uint32_t v) { return u8(v >> 8).u8(v); }

ByteWriter& ByteWriter::be32(uint32_t v) { return be16(v >> 16).be16(v); }

ByteWriter& ByteWriter::bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  data_.insert(data_.end(), p, p + n);
  return *this;
}

ByteWriter& ByteWriter::fill(size_t n, uint8_t value) {
  data_.insert(data_.end(), n, value);
  return *this;
}

ByteWriter& ByteWriter::fixed_text(std::string_view s, size_t n) {
  if (s.size() > n) s = s.substr(0, n);
  // The cut above keeps this difference from wrapping below zero.
  return text(s).fill(n - s.size());
}

void ByteWriter::patch_le16(size_t at, uint32_t v) {
  check_patch(at, 2, data_.size());
  write_le16(&data_[at], uint16_t(v));
}

void ByteWriter::patch_le32(size_t at, uint32_t v) {
  check_patch(at, 4, data_.size());
  write_le32(&data_[at], v);
}

void ByteWriter::patch_be32(size_t at, uint32_t v) {
  check_patch(at, 4, data_.size());
  write_be32(&data_[at], v);
}

}  // namespace ves::tools
