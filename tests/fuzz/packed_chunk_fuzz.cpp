// Any bytes as the one chunk of an IFF file, read through the file object
// by each packed-chunk reader: inflated ("Def!" read whole or in windows),
// LZ-unpacked in place, and as a Huffman string table (every string twice,
// so that the kept table is used, and one past the count). Each read ends
// with its data or a named fatal exit (which the fuzz build lets this target
// catch); never a crash. A read that returns leaves no heap block behind.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/iff_writer.h"

namespace {

ves::tools::ScratchDir* g_dir;
std::set<const void*> g_before;  // heap and pool blocks in use before any input

std::set<const void*> blocks_in_use() {
  std::set<const void*> in_use;
  for (const MEM_HEAP_SLOT& slot : mem_heap_table) {
    if (!slot.heap) continue;
    for (const MEM_BLOCK* b = slot.heap->m_pFirst; b; b = b->next)
      if (b->flags & MEM_IN_USE) in_use.insert(reinterpret_cast<const uint8_t*>(b) + sizeof(MEM_BLOCK));
  }
  for (int32_t i = 0; i < mem_small_pool->m_nCount; ++i)
    if (mem_small_pool->m_fAllocated[i]) in_use.insert(mem_small_pool->m_pBlocks[i]);
  return in_use;
}

// Runs one read on the file, opened anew and positioned at the chunk's data.
// A read that returns has given back every block (its result is freed by
// read); after a refusal the process would have ended, so what it left is
// given back here.
template <typename F>
void one_read(int64_t chunk, F read) {
  bool refused = false;
  try {
    IFF_FILE f;
    f.iff_open_read("packed.iff");
    f.read_header(chunk);
    read(f);
  } catch (const ves::FATAL_EXIT&) {
    refused = true;
  }
  for (const void* p : blocks_in_use()) {
    if (g_before.count(p)) continue;
    if (!refused) std::abort();
    mem_free(const_cast<void*>(p));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  init_inflate();
  // Each input is written to a file: keep that in memory where possible.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  g_before = blocks_in_use();
  ves::catch_fatal_exits(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::tools::IffWriter w;
  w.begin_form("TEST").chunk("DATA", ves::tools::Bytes(data, data + size)).end_form();
  if (!ves::tools::write_file(g_dir->file("PACKED.IFF"), w.finish())) std::abort();
  int64_t chunk = 0;
  {
    IFF_FILE f;
    f.iff_open_read("packed.iff");
    if (!f.iff_find_form(ves::make_id("TEST"), 0) || !f.iff_find_chunk(ves::make_id("DATA"), 0)) std::abort();
    chunk = f.m_ChunkStart;
    f.iff_close();
  }
  one_read(chunk, [](IFF_FILE& f) { mem_free(iff_load_inflated_chunk(&f)); });
  one_read(chunk, [](IFF_FILE& f) { mem_free(iff_load_lz_chunk(&f)); });
  one_read(chunk, [chunk](IFF_FILE& f) {
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t n = 0; n < 24; ++n) {
        f.read_header(chunk);
        mem_free(iff_read_huffman_string(&f, n));
      }
    f.read_header(chunk);
    mem_free(iff_read_huffman_string(&f, 0xFFFFFFFFu));
  });
  return 0;
}
