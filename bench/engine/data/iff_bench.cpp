// Walking an IFF file of 10,000 chunks with the file object (a FORM search,
// then every chunk found with continue and its first field read) against
// reading the file whole and stepping over the chunk headers in memory, in
// the same run. x_raw is the ratio of times.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_timing.h"
#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/iff_writer.h"
#include "tools/common/scratch_dir.h"

namespace {

constexpr int CHUNKS = 10000;
constexpr IFF_ID ID_ITEM = ves::make_id("ITEM");

const ves::tools::ScratchDir& scratch() {
  static ves::tools::ScratchDir* dir = [] {
    auto* d = new ves::tools::ScratchDir(true);
    ves::tools::IffWriter w;
    w.begin_form("BNCH");
    for (int i = 0; i < CHUNKS; ++i) {
      w.begin_chunk("ITEM").le32(uint32_t(i)).fill(size_t(i % 29));  // odd and even sizes
      w.end_chunk();
    }
    w.end_form();
    d->write("BENCH.IFF", w.finish());
    mem_init();
    return d;
  }();
  return *dir;
}

double raw_ns = 0;

void BM_RawScan(benchmark::State& state) {
  const std::string path = scratch().file("BENCH.IFF");
  raw_ns = ves::bench::timed_ns(state, [&] {
    auto bytes = ves::tools::read_file(path);
    uint64_t sum = 0;
    for (size_t at = 12; at + 12 <= bytes->size();) {
      const uint32_t size = ves::read_be32(&(*bytes)[at + 4]);
      sum += ves::read_le32(&(*bytes)[at + 8]);
      at += 8 + ((size + 1) & ~1u);
    }
    benchmark::DoNotOptimize(sum);
  });
  state.SetItemsProcessed(int64_t(state.iterations()) * CHUNKS);
}
BENCHMARK(BM_RawScan);

void BM_IffWalk(benchmark::State& state) {
  scratch();
  const double ns = ves::bench::timed_ns(state, [&] {
    IFF_FILE f;
    f.iff_open_read("bench.iff");
    f.iff_find_form(ves::make_id("BNCH"), iff_form_from_start());
    uint64_t sum = 0;
    for (int cont = 0; f.iff_find_chunk(ID_ITEM, cont); cont = 1) sum += f.iff_read_u32();
    f.iff_leave_form();
    f.iff_close();
    benchmark::DoNotOptimize(sum);
    if (sum != uint64_t(CHUNKS) * (CHUNKS - 1) / 2) state.SkipWithError("wrong walk");
  });
  state.SetItemsProcessed(int64_t(state.iterations()) * CHUNKS);
  if (raw_ns > 0) state.counters["x_raw"] = ns / raw_ns;
}
BENCHMARK(BM_IffWalk);

}  // namespace
