// A "Def!" chunk of a 640x480 picture inflated through the file object
// (windowed reads from the file, engine heaps) against zlib's own uncompress
// of the same stream from memory. Goal: a ratio of at most 1.1.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/data/inflate_chunk.h"
#include "engine/memory/memory.h"
#include "tools/writers/deflate_writer.h"
#include "tools/writers/iff_writer.h"
#include "tools/common/scratch_dir.h"

namespace {

double uncompress_ns = 0;

std::vector<uint8_t> picture() {
  std::vector<uint8_t> p(640 * 480);
  uint32_t x32 = 99;
  for (size_t i = 0; i < p.size(); ++i) {
    x32 = x32 * 1103515245 + 12345;
    const size_t x = i % 640, y = i / 640;
    p[i] = y < 100 ? 16 : y > 380 ? uint8_t(200 + ((x32 >> 16) & 7)) : uint8_t(32 + x / 10 + (y / 40) * 3);
  }
  return p;
}

void BM_ZlibUncompress(benchmark::State& state) {
  const std::vector<uint8_t> src = picture();
  const std::vector<uint8_t> stream = ves::tools::zlib_compress(src);
  std::vector<uint8_t> dst(src.size());
  uncompress_ns = ves::bench::cpu_timed_ns(state, [&] {
    uLongf n = uLongf(dst.size());
    uncompress(dst.data(), &n, stream.data(), uLong(stream.size()));
    benchmark::DoNotOptimize(dst.data());
  });
}
BENCHMARK(BM_ZlibUncompress);

void BM_InflateChunkThroughFile(benchmark::State& state) {
  static const int heaps = mem_init();
  (void)heaps;
  const std::vector<uint8_t> src = picture();
  ves::tools::ScratchDir dir;
  ves::tools::IffWriter w;
  w.begin_form("PICS").chunk("BACK", ves::tools::deflate_chunk(src)).end_form();
  dir.write("PICS.IFF", w.finish());
  init_inflate();
  IFF_FILE f;
  f.iff_open_read("PICS.IFF");
  f.iff_find_form(ves::make_id("PICS"), 0);
  f.iff_find_chunk(ves::make_id("BACK"), 0);
  const int64_t data = f.m_Logical;
  bool same = true;
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    f.m_Logical = data;
    auto* out = static_cast<uint8_t*>(iff_load_inflated_chunk(&f));
    benchmark::DoNotOptimize(out);
    same = same && out[12345] == src[12345];
    mem_free(out);
  });
  f.iff_close();
  if (!same) state.SkipWithError("inflated picture differs");
  if (uncompress_ns > 0) state.counters["x_uncompress"] = ns / uncompress_ns;
}
BENCHMARK(BM_InflateChunkThroughFile);

}  // namespace
