// Field writers into a growing byte vector: the writing side of
// engine/byte_order.h. Every format's writer and every test fixture builds
// its bytes with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ves::tools {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  ByteWriter& u8(uint32_t v);
  ByteWriter& le16(uint32_t v);
  ByteWriter& le32(uint32_t v);
  ByteWriter& be16(uint32_t v);
  ByteWriter& be32(uint32_t v);
  ByteWriter& bytes(const void* data, size_t n);
  ByteWriter& bytes(const Bytes& data) { return bytes(data.data(), data.size()); }
  ByteWriter& text(std::string_view s) { return bytes(s.data(), s.size()); }  // no NUL
  ByteWriter& zstring(std::string_view s) { return text(s).u8(0); }         // with NUL
  ByteWriter& fill(size_t n, uint8_t value = 0);
  // Text in a fixed field: cut to n bytes, the rest filled with NULs.
  ByteWriter& fixed_text(std::string_view s, size_t n);

  // Overwrite fields already written.
  void patch_le16(size_t at, uint32_t v);
  void patch_le32(size_t at, uint32_t v);
  void patch_be32(size_t at, uint32_t v);

  size_t size() const { return data_.size(); }
  const Bytes& data() const { return data_; }
  Bytes take() { return std::move(data_); }

 private:
  Bytes data_;
};

}  // namespace ves::tools
