/*
 * Loads a whole file or, for FILE@OFFSET, only the data of the chunk whose eight-byte header
 * starts there. The header and then the data it claims are checked against the file's size before
 * anything is copied.
 */
#include "tools/named_data.h"

#include <cstdlib>

#include "engine/byte_order.h"

namespace ves::tools {

std::optional<Bytes> load_named(const std::string& name, std::string* error) {
  const size_t at = name.rfind('@');
  std::string path = name;
  long long offset = -1;
  if (at != std::string::npos && at + 1 < name.size()) {
    char* end = nullptr;
    // Base 0 also takes hex and octal: a.iff@0x20 copies from byte 40. A suffix that is not wholly
    // a number stays in the path.
    const long long v = std::strtoll(name.c_str() + at + 1, &end, 0);
    if (*end == '\0' && v >= 0) {
      path = name.substr(0, at);
      offset = v;
    }
  }
  auto bytes = read_file(path);
  if (!bytes) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  if (offset < 0) return bytes;
  if (uint64_t(offset) + 8 > bytes->size()) {
    *error = name + ": no chunk header at that offset";
    return std::nullopt;
  }
  const uint64_t size = read_be32(bytes->data() + offset + 4);
  if (uint64_t(offset) + 8 + size > bytes->size()) {
    *error = name + ": the chunk runs past the end of the file";
    return std::nullopt;
  }
  return Bytes(bytes->begin() + offset + 8, bytes->begin() + offset + 8 + long(size));
}

}  // namespace ves::tools
