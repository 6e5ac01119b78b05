// music.iff from any bytes, read as load_music reads it: the bank loads, is
// abandoned, or the load ends through a named fatal exit (which the fuzz
// build lets this target catch); never a crash. Every track that loads is a
// MIDI file whose chunks the sequencer walks within its bytes, and a load
// that returns leaves no heap block behind.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "engine/sound/music_state.h"
#include "platform/wail32/smf.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tests/fuzz/fuzz_heaps.h"

namespace {

ves::tools::ScratchDir* g_dir;
std::set<const void*> g_before;  // heap and pool blocks in use before any input

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_before = ves::fuzz::start_engine_reads();
  g_dir = new ves::tools::ScratchDir(true);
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
  ves::fuzz::settle_heaps(g_before, refused);
  return 0;
}
