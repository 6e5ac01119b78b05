// Whole-file reads and writes by name, through the game's file layer (its
// current directory and path resolver).
#include "platform/wail32/library.h"

#include "platform/os/files.h"

#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace {

// The size FILE_size last gave for each file: FILE_read never writes more,
// since that is what the caller made room for.
std::mutex g_mutex;
std::map<std::string, int64_t> g_measured;

}  // namespace

extern "C" {

AIL_EXPORT int32_t FILE_size(const char* name) {
  if (!name) return -1;
  const auto path = ves::files::resolve(name);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > std::numeric_limits<int32_t>::max())
    return -1;
  std::lock_guard lock(g_mutex);
  g_measured[*path] = st.st_size;
  return static_cast<int32_t>(st.st_size);
}

AIL_EXPORT void* FILE_read(const char* name, void* destination) {
  if (!name || !destination) return nullptr;
  const auto path = ves::files::resolve(name);
  if (!path) return nullptr;
  std::FILE* f = ves::files::open(name, "rb");
  if (!f) return nullptr;
  int64_t size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::rewind(f);
  {
    std::lock_guard lock(g_mutex);
    const auto it = g_measured.find(*path);
    if (it != g_measured.end()) size = std::min(size, it->second);
  }
  const bool ok = size >= 0 && std::fread(destination, 1, static_cast<size_t>(size), f) ==
                                   static_cast<size_t>(size);
  std::fclose(f);
  return ok ? destination : nullptr;
}

AIL_EXPORT int32_t FILE_write(const char* name, const void* data, uint32_t bytes) {
  if (!name || (!data && bytes)) return 0;
  return ves::files::write_atomic(name, {static_cast<const char*>(data), bytes}) ? 1 : 0;
}

}  // extern "C"
