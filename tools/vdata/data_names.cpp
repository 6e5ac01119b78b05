/*
 * Splits a data name into file, member and offset, opens it through the engine's file object, and
 * either leaves that object standing at the data or copies the bytes out. Opening makes the file's
 * directory the process's current one, so a relative name opened later is resolved from there.
 * Callers that need only the bytes use load_data, which parses, opens, reads and closes in one
 * call.
 */
#include "tools/vdata/data_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/data/bigfile.h"
#include "engine/memory/memory.h"
#include "platform/os/files.h"
#include "tools/vdata/iff_tree.h"

namespace ves::tools {

namespace fs = std::filesystem;

namespace {

bool is_file(const std::string& path) {
  std::error_code ec;
  // The overload with an error code returns false on a failed lookup instead of throwing.
  return fs::is_regular_file(path, ec);
}

bool parse_offset(const std::string& text, int64_t* out) {
  // Fifteen digits stay far below the limit of int64_t, so the sum below cannot overflow.
  if (text.empty() || text.size() > 15) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// ARCHIVE:MEMBER: the archive is attached to f and the member opened in it.
// An archive that cannot be attached ends like a missing file, or with the
// reason its directory was refused.
void open_archive_member(IFF_FILE& f, const std::string& archive, const std::string& member) {
  if (!f.iff_open_archive(archive.c_str())) {
    if (f.m_ArchiveStatus == BIGF_CANNOT_OPEN) iff_fatal("Open failed on file: %s\n", f.m_Path);
    iff_fatal("Bad archive (status %d): %s\n", f.m_ArchiveStatus, f.m_Path);
  }
  f.iff_open_read(member.c_str());
}

}  // namespace

std::string enter_dir_of(const std::string& path) {
  // Made absolute first so that a bare file name also has a parent directory to enter.
  const fs::path p = fs::absolute(path);
  files::set_current_dir(p.parent_path().string());
  return p.filename().string();
}

std::optional<DataName> parse_data_name(const std::string& name, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<DataName> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (name.empty()) return fail("empty name");
  DataName out;
  if (is_file(name)) {
    out.file = name;
    return out;
  }
  std::string rest = name;
  // The last '@' is split off before the first ':', so art.big:ROOM@128 gives file art.big, member
  // ROOM and offset 128. What is left is tested as a file again, so an existing file with a colon
  // in its name can still take an offset.
  const size_t at = rest.rfind('@');
  if (at != std::string::npos && !is_file(rest)) {
    int64_t offset;
    if (!parse_offset(rest.substr(at + 1), &offset)) return fail("the offset after '@' is not a decimal number");
    out.offset = offset;
    rest.resize(at);
  }
  const size_t colon = rest.find(':');
  if (colon != std::string::npos && !is_file(rest)) {
    out.file = rest.substr(0, colon);
    out.member = rest.substr(colon + 1);
    if (out.file.empty() || out.member.empty()) return fail("an archive member needs ARCHIVE:MEMBER");
  } else {
    out.file = rest;
  }
  return out;
}

void data_memory() {
  if (!mem_pools_enabled) mem_init();
}

void open_data(IFF_FILE& f, const DataName& name) {
  data_memory();
  const std::string file = enter_dir_of(name.file);
  if (!name.member.empty()) {
    open_archive_member(f, file, name.member);
    return;
  }
  f.iff_open_read(file.c_str());
}

bool seek_chunk(IFF_FILE& f, int64_t offset) {
  // Only offsets that the tree lists as chunk starts are accepted; bytes in the middle of some
  // data are never read as a header.
  const auto tree = iff_tree(f);
  const bool found = std::any_of(tree.begin(), tree.end(), [&](const IffEntry& e) { return e.offset == offset; });
  if (!found) return false;
  f.read_header(offset);
  f.m_Logical = offset + 8;
  return true;
}

bool open_data_chunk(IFF_FILE& f, const DataName& name, std::string* error) {
  open_data(f, name);
  if (name.offset) {
    if (seek_chunk(f, *name.offset)) return true;
    if (error) *error = "no chunk starts at offset " + std::to_string(*name.offset) + " of " + name.file;
    return false;
  }
  // The whole file: a chunk whose data starts at 0 and runs to the end.
  f.m_ChunkId = 0;
  // Data starts eight bytes after a chunk's start, so -8 puts it at byte 0 of the file.
  f.m_ChunkStart = -8;
  f.m_ChunkSize = int32_t(std::min<int64_t>(f.m_Size, INT32_MAX));
  f.m_Logical = 0;
  return true;
}

std::optional<Bytes> load_data(const std::string& text, std::string* error) {
  const auto name = parse_data_name(text, error);
  if (!name) return std::nullopt;
  IFF_FILE f;
  open_data(f, *name);
  Bytes out;
  if (name->offset) {
    if (!seek_chunk(f, *name->offset)) {
      f.iff_close();
      if (error) *error = "no chunk starts at offset " + std::to_string(*name->offset) + " of " + name->file;
      return std::nullopt;
    }
    // As the game loads a chunk: checked against the bytes left in the file.
    if (f.m_ChunkSize == 0) {
      // An empty chunk gives an empty result, not a failure, and nothing is allocated for it.
      f.iff_close();
      return Bytes{};
    }
    // The buffer belongs to the engine's heap, so it is copied and then given back with mem_free.
    auto* data = static_cast<uint8_t*>(f.iff_load_chunk());
    out.assign(data, data + f.m_ChunkSize);
    mem_free(data);
  } else {
    out.resize(size_t(f.m_Size));
    for (size_t at = 0; at < out.size();) {
      // Reads at most 1048576 bytes at a time, which fits the 32-bit count. A read of 0 ends the
      // loop early, and the rest keeps the zeros from resize.
      const int32_t n = f.iff_read(out.data() + at, int32_t(std::min<size_t>(out.size() - at, 1 << 20)));
      if (n == 0) break;
      at += size_t(n);
    }
  }
  f.iff_close();
  if (f.m_ArchiveMode) f.iff_close_archive();
  return out;
}

}  // namespace ves::tools
