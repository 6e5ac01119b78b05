// Opens arbitrary bytes as an IFF file, walks the whole tree, searches for
// every ID and FORM type it holds, and reads every chunk with each reader.
// Operations that the file object treats as fatal misuse (a chunk larger
// than the caller's buffer, a zero-byte read) are not asked for; everything
// the data decides must end cleanly, and every form node must go back.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <unistd.h>
#include <vector>

#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "tools/common/file_bytes.h"
#include "tools/vdata/iff_tree.h"
#include "tools/common/scratch_dir.h"

namespace {

ves::tools::ScratchDir* g_dir;
int32_t g_blocks[MEM_HEAP_SLOTS];

struct Explorer {
  IFF_FILE& f;
  std::set<IFF_ID> ids, types;
  int budget = 4000;  // searches and reads per input

  void read_here() {
    if (--budget < 0) return;
    const int64_t start = f.m_ChunkStart, pos = f.m_Logical;
    const int32_t size = f.m_ChunkSize;
    uint8_t buf[64];
    if (size > 0 && size <= int32_t(sizeof buf)) f.iff_read_chunk(buf, sizeof buf);
    f.m_Logical = pos;
    if (size > 0 && size <= f.iff_bytes_left()) mem_free(f.iff_load_chunk());
    f.m_Logical = pos;
    char text[16];
    f.iff_read_string(text, sizeof text);
    f.iff_read_u8();
    f.iff_read_u16();
    f.iff_read_u32();
    (void)f.iff_at_chunk_end();
    (void)f.iff_at_form_end();
    f.m_ChunkStart = start;
    f.m_ChunkSize = size;
  }

  // Searches the current level for everything the file holds.
  void level(int depth) {
    for (IFF_ID id : ids) {
      for (int cont = 0, n = 0; n < 16 && budget > 0 && f.iff_find_chunk(id, cont); cont = 1, ++n) read_here();
    }
    for (IFF_ID type : types) {
      for (int cont = 0, n = 0; n < 4 && budget > 0 && f.iff_find_form(type, cont); cont = 1, ++n) {
        --budget;
        if (depth < 4) level(depth + 1);
        f.iff_leave_form();
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  // Each input is written to a file: keep that in memory where possible.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  for (int i = 0; i < MEM_HEAP_SLOTS; ++i) g_blocks[i] = mem_heap_table[i].heap->m_nBlocks;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ves::tools::write_file(g_dir->file("FUZZ.IFF"), ves::tools::Bytes(data, data + size))) std::abort();
  {
    IFF_FILE f;
    f.iff_open_read("fuzz.iff");
    Explorer x{f, {}, {}};
    const auto tree = ves::tools::iff_tree(f);
    for (const auto& e : tree) {
      if (x.ids.size() < 8 && e.id != ID_FORM) x.ids.insert(e.id);
      if (x.types.size() < 8 && e.id == ID_FORM) x.types.insert(e.type);
    }
    for (size_t i = 0; i < tree.size() && i < 256; ++i) {
      f.read_header(tree[i].offset);
      x.read_here();
    }
    f.m_Logical = 0;
    f.iff_enter_form();
    x.level(0);
    while (f.m_pForms) f.iff_leave_form();
    x.level(0);
    f.iff_skip_chunk();
    f.iff_next_chunk();
    f.iff_close();
  }
  // Every node and buffer went back to the heaps and the pool.
  for (int i = 0; i < MEM_HEAP_SLOTS; ++i)
    if (mem_heap_table[i].heap->m_nBlocks != g_blocks[i]) std::abort();
  if (mem_small_pool->m_nFree != MEM_SMALL_COUNT) std::abort();
  return 0;
}
