// vdata unpack [--as plain|def|lz] NAME: a chunk's or file's bytes, decoded,
// on standard output. Without --as a "Def!" chunk is inflated and anything
// else written as it stands. Decoding is the game's own, so bad data ends
// with the game's message and exit code.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/inflate_chunk.h"
#include "engine/data/iff_packed.h"
#include "engine/data/lz_unpack.h"
#include "engine/memory/memory.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/vdata_command.h"

namespace {

// Up to 8 bytes at the position, which stays where it was.
int32_t peek(IFF_FILE& f, uint8_t* head) {
  const int64_t at = f.m_Logical;
  const int32_t n = std::clamp<int32_t>(f.m_ChunkSize, 0, 8);
  const int32_t got = n ? f.iff_read(head, n) : 0;
  f.m_Logical = at;
  return got;
}

bool write_out(void* bytes, size_t n) {
  const bool ok = std::fwrite(bytes, 1, n, stdout) == n;
  mem_free(bytes);
  return ok;
}

int run(int argc, char** argv) {
  std::string as;
  const char* name = nullptr;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--as") && i + 1 < argc)
      as = argv[++i];
    else if (!name)
      name = argv[i];
    else
      bad = true;
  }
  if (bad || !name || !(as.empty() || as == "plain" || as == "def" || as == "lz")) {
    std::fprintf(stderr, "usage: vdata unpack [--as plain|def|lz] NAME\n");
    return 2;
  }
  std::string error;
  auto parsed = ves::tools::parse_data_name(name, &error);
  IFF_FILE f;
  if (!parsed || !ves::tools::open_data_chunk(f, *parsed, &error)) {
    std::fprintf(stderr, "vdata unpack: %s: %s\n", name, error.c_str());
    return 2;
  }
  uint8_t head[8] = {};
  const int32_t got = peek(f, head);
  const bool deflated = got >= 4 && ves::is_deflate_magic(head);
  if (as.empty()) as = deflated ? "def" : "plain";

  if (as == "def") {
    if (!deflated) {
      std::fprintf(stderr, "vdata unpack: %s: not a Def! chunk\n", name);
      return 1;
    }
    const uint32_t size = got >= 8 ? ves::read_le32(head + 4) : 0;
    return write_out(iff_load_inflated_chunk(&f), size) ? 0 : 1;
  }
  if (as == "lz") {
    void* bytes = iff_load_lz_chunk(&f);
    ves::LZ_HEADER h;
    ves::lz_read_header(head, size_t(got), &h);
    return write_out(bytes, h.m_UnpackedSize) ? 0 : 1;
  }
  if (f.m_ChunkSize <= 0) return 0;
  const int32_t size = f.m_ChunkSize;
  return write_out(f.iff_load_chunk(), size_t(size)) ? 0 : 1;
}

}  // namespace

VDATA_COMMAND(unpack, "unpack", "[--as plain|def|lz] NAME", run);
