// The heap bookkeeping of fuzz targets that read data through the engine
// with its fatal exits caught: the heaps and the inflater start, input files
// go to memory where possible, and after each read the blocks in use are
// held against those in use before any input.
#pragma once

#include <cstdlib>
#include <set>
#include <unistd.h>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"

namespace ves::fuzz {

// The heap and pool blocks in use.
inline std::set<const void*> heap_blocks_in_use() {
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

// Starts the heaps, the inflater and the caught fatal exits, with scratch
// files in memory where possible. Returns the blocks then in use.
inline std::set<const void*> start_engine_reads() {
  mem_init();
  init_inflate();
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  ves::catch_fatal_exits(true);
  return heap_blocks_in_use();
}

// A read that returned gave every block back: any left is a leak. After a
// refusal the process would have ended, so what it left is given back.
inline void settle_heaps(const std::set<const void*>& before, bool refused) {
  for (const void* p : heap_blocks_in_use()) {
    if (before.count(p)) continue;
    if (!refused) std::abort();
    mem_free(const_cast<void*>(p));
  }
}

}  // namespace ves::fuzz
