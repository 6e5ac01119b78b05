// music.iff from any bytes, read as load_music reads it: the bank loads, is
// abandoned, or the load ends through a named fatal exit (which the fuzz
// build lets this target catch); never a crash. Every track that loads is a
// MIDI file whose chunks the sequencer walks within its bytes, and a load
// that returns leaves no heap block behind.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "engine/sound/music_state.h"
#include "platform/wail32/smf.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"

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
  if (!ves::tools::write_file(g_dir->file("MUSIC.IFF"), ves::tools::Bytes(data, data + size))) std::abort();
  MUSIC_BANK bank;
  bool refused = false;
  try {
    read_music_file("music.iff", bank);
  } catch (const ves::FATAL_EXIT&) {
    refused = true;
  }
  for (const auto& track : bank.m_Tracks) {
    // As the sequencer takes a track: sized by its own chunk headers, read
    // no further than its 64 MiB cap.
    const size_t claimed = wail32::midi_file_size(track.data(), size_t(64) << 20);
    if (claimed == 0 || claimed > track.size()) std::abort();
    wail32::read_midi_file(track.data(), claimed, 0, 44100);
  }
  // A load that returned gave every block back; after a refusal the process
  // would have ended, so what it left is given back here.
  for (const void* p : blocks_in_use()) {
    if (g_before.count(p)) continue;
    if (!refused) std::abort();
    mem_free(const_cast<void*>(p));
  }
  return 0;
}
