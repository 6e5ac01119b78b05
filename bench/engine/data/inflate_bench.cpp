// "Def!" chunks of eight different 640x480 scene pictures inflated in turn
// through the file object (read from the file, engine heaps), against zlib's
// own uncompress of the same streams from memory, in paired runs. Goal:
// x_uncompress at most 1.1.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

// Each picture is packed twice from the same pixels, as a bare zlib stream kept in memory and as a
// chunk of one scratch IFF file. The chunks' starts are noted once before the timing, so the timed
// half goes straight to each header and does not search the FORM.
constexpr int PICTURES = 8;

// The id must be exactly four characters, since its first four bytes are read as the chunk's id: k
// = 7 gives PIC7, but k = 10 would be read as PIC1.
std::string chunk_id(int k) { return "PIC" + std::to_string(k); }

void BM_InflatePicturesThroughFile(benchmark::State& state) {
  // Static, because the benchmark library may call this function several times in one process.
  static const int heaps = mem_init();
  (void)heaps;
  std::vector<std::vector<uint8_t>> pictures, streams;
  ves::tools::IffWriter w;
  w.begin_form("PICS");
  for (int k = 0; k < PICTURES; ++k) {
    pictures.push_back(ves::bench::scene_picture(uint32_t(100 + k)));
    streams.push_back(ves::tools::zlib_compress(pictures.back()));
    w.chunk(chunk_id(k), ves::tools::deflate_chunk(pictures.back()));
  }
  w.end_form();
  ves::tools::ScratchDir dir;
  dir.write("PICS.IFF", w.finish());
  init_inflate();
  IFF_FILE f;
  f.iff_open_read("PICS.IFF");
  f.iff_find_form(ves::make_id("PICS"), 0);
  std::vector<int64_t> starts;
  for (int k = 0; k < PICTURES; ++k) {
    const std::string id = chunk_id(k);
    f.iff_find_chunk(ves::read_be32(reinterpret_cast<const uint8_t*>(id.data())), 0);
    starts.push_back(f.m_ChunkStart);
  }
  std::vector<uint8_t> out(pictures[0].size());
  bool same = true;
  const auto p = ves::bench::paired_runs(
      state, "x_uncompress",
      [&] {
        for (int k = 0; k < PICTURES; ++k) {
          f.read_header(starts[size_t(k)]);
          auto* data = static_cast<uint8_t*>(iff_load_inflated_chunk(&f));
          benchmark::DoNotOptimize(data);
          // One byte per picture, at 12345 to 12352 of 307,200, keeps the check's cost negligible
          // inside the timed run.
          same = same && data[12345 + k] == pictures[size_t(k)][size_t(12345 + k)];
          mem_free(data);
        }
      },
      [&] {
        for (const auto& stream : streams) {
          // Set anew for each stream: uncompress takes the buffer's room in n and overwrites it
          // with the length produced.
          uLongf n = uLongf(out.size());
          uncompress(out.data(), &n, stream.data(), uLong(stream.size()));
          benchmark::DoNotOptimize(out.data());
        }
      });
  (void)p;
  ves::bench::print_goal(state, "x_uncompress", 1.1);
  f.iff_close();
  if (!same) state.SkipWithError("inflated picture differs");
}
BENCHMARK(BM_InflatePicturesThroughFile);

}  // namespace
