// Any bytes as the one chunk of an IFF file, read through the file object
// by each packed-chunk reader: inflated ("Def!" read whole or in windows),
// LZ-unpacked in place, and as a Huffman string table (every string twice,
// so that the kept table is used, and one past the count). Each read ends
// with its data or a named fatal exit (which the fuzz build lets this target
// catch); never a crash. A read that returns leaves no heap block behind.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/data/iff_file.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"
#include "tests/fuzz/fuzz_heaps.h"

namespace {

ves::tools::ScratchDir* g_dir;
std::set<const void*> g_before;  // heap and pool blocks in use before any input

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
  ves::fuzz::settle_heaps(g_before, refused);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_before = ves::fuzz::start_engine_reads();
  g_dir = new ves::tools::ScratchDir(true);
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
