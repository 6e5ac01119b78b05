// Decoding every string of a Huffman-coded table of 2,000 strings, in memory
// and through the file object, against copying the same strings from a plain
// offset table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/huffman_strings.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/writers/huffman_writer.h"
#include "tools/writers/iff_writer.h"
#include "tools/common/scratch_dir.h"

namespace {

constexpr int COUNT = 2000;
double plain_ns = 0;

std::vector<std::string> strings() {
  static const char* words[] = {"the", "cargo", "of", "ore", "docks", "at", "port", "pilot", "mission", "pays",
                                "credits", "for", "escort", "to", "station", "Kessa", "run", "pirates"};
  std::vector<std::string> out;
  uint32_t x = 7;
  for (int i = 0; i < COUNT; ++i) {
    std::string s;
    const int n = 4 + i % 12;
    for (int k = 0; k < n; ++k) {
      x = x * 1103515245 + 12345;
      s += words[(x >> 16) % 18];
      s += k + 1 < n ? " " : ".";
    }
    out.push_back(s);
  }
  return out;
}

void BM_PlainStrings(benchmark::State& state) {
  std::string blob;
  std::vector<uint32_t> offsets;
  for (const auto& s : strings()) {
    offsets.push_back(uint32_t(blob.size()));
    blob += s;
    blob += '\0';
  }
  std::vector<char> out(ves::HUFFMAN_BUFFER_SIZE);
  plain_ns = ves::bench::cpu_timed_ns(state, [&] {
    for (uint32_t at : offsets) {
      const char* s = blob.data() + at;
      std::memcpy(out.data(), s, std::strlen(s) + 1);
      benchmark::DoNotOptimize(out.data());
    }
  });
}
BENCHMARK(BM_PlainStrings);

void BM_HuffmanInMemory(benchmark::State& state) {
  const auto table_bytes = *ves::tools::huffman_table(strings());
  ves::HUFFMAN_TABLE table;
  ves::huffman_open_table(table_bytes.data(), table_bytes.size(), &table);
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    for (uint32_t n = 0; n < COUNT; ++n) {
      size_t length;
      ves::huffman_decode_string(table, n, out.data(), out.size(), &length);
      benchmark::DoNotOptimize(out.data());
    }
  });
  state.counters["table_bytes"] = double(table_bytes.size());
  if (plain_ns > 0) state.counters["x_plain"] = ns / plain_ns;
}
BENCHMARK(BM_HuffmanInMemory);

void BM_HuffmanThroughFile(benchmark::State& state) {
  static const int heaps = mem_init();
  (void)heaps;
  ves::tools::ScratchDir dir;
  ves::tools::IffWriter w;
  w.begin_form("TEXT").chunk("MAIL", *ves::tools::huffman_table(strings())).end_form();
  dir.write("TEXT.IFF", w.finish());
  init_inflate();
  IFF_FILE f;
  f.iff_open_read("TEXT.IFF");
  f.iff_find_form(ves::make_id("TEXT"), 0);
  f.iff_find_chunk(ves::make_id("MAIL"), 0);
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    for (uint32_t n = 0; n < COUNT; ++n) {
      char* s = iff_read_huffman_string(&f, n);
      benchmark::DoNotOptimize(s);
      mem_free(s);
    }
  });
  f.iff_close();
  if (plain_ns > 0) state.counters["x_plain"] = ns / plain_ns;
}
BENCHMARK(BM_HuffmanThroughFile);

}  // namespace
