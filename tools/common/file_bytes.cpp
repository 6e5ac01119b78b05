/*
 * Reads and writes whole files through C stdio in binary mode, so bytes pass unchanged on every
 * platform; failure comes back as an empty optional or false.
 */
#include "tools/common/file_bytes.h"

#include <cstdio>

namespace ves::tools {

std::optional<Bytes> read_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes out;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return out;
}

static bool write_raw(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose flushes buffered data, so a full disk may show only here. It comes first in the
  // expression so that it runs even after a failed write.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool write_file(const std::string& path, const Bytes& bytes) {
  return write_raw(path, bytes.data(), bytes.size());
}

bool write_file(const std::string& path, const std::string& text) {
  return write_raw(path, text.data(), text.size());
}

}  // namespace ves::tools
