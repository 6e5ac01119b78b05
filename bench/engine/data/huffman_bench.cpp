// Huffman-coded string tables as the game holds its texts: four tables of
// different kinds (mail, news, names, mission briefings), each string
// decoded in turn. Paired runs:
// - BM_HuffmanThroughFile: through the file object (iff_read_huffman_string,
//   a new buffer each) against decoding the same strings from the tables in
//   memory; goal x_in_memory at most 2.
// - BM_HuffmanInMemory: decoding from memory against the same strings
//   decoded plainly, a bit at a time down the tree read from the table's
//   bytes (x_plain).
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/byte_order.h"
#include "engine/data/huffman_strings.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/packing/huffman_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

// Strings made from a kind's own words, of lengths from a few words to a
// paragraph.
std::vector<std::string> table_strings(const std::vector<const char*>& words, int count, int min_words, int max_words,
                                       uint32_t seed) {
  ves::bench::SEQUENCE s{seed};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string text;
    const int n = min_words + int(s.next(uint32_t(max_words - min_words + 1)));
    for (int k = 0; k < n; ++k) {
      std::string word = words[s.next(uint32_t(words.size()))];
      if (k == 0) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
      text += word;
      text += k + 1 < n ? (s.next(9) == 0 ? ", " : " ") : ".";
    }
    out.push_back(text);
  }
  return out;
}

const std::vector<std::vector<std::string>>& tables() {
  static const std::vector<std::vector<std::string>> t = {
      table_strings({"the", "cargo", "of", "ore", "docks", "at", "port", "pilot", "pays", "credits", "for", "escort",
                     "to", "station", "run", "pirates", "your", "ship", "we", "need", "a", "fast", "hull"},
                    600, 8, 40, 1),
      table_strings({"market", "prices", "fell", "in", "the", "Gloamfall", "sector", "after", "raids", "on",
                     "convoys", "governor", "announced", "new", "tariffs", "miners", "strike", "again", "today"},
                    300, 12, 60, 2),
      table_strings({"Kessa", "Varn", "Orlo", "Teb", "Ysmin", "Dhar", "Quill", "Marro", "Sefa", "Lune", "Hask"}, 400, 1,
                    3, 3),
      table_strings({"destroy", "the", "freighter", "before", "it", "jumps", "out", "escort", "convoy", "through",
                     "asteroid", "belt", "meet", "contact", "near", "moon", "report", "back", "when", "done", "and",
                     "collect", "your", "fee", "beware", "of", "patrols"},
                    200, 30, 120, 4)};
  return t;
}

// Every string of the tables decoded from memory.
void decode_in_memory(const std::vector<ves::HUFFMAN_TABLE>& tables, std::vector<uint8_t>& out) {
  for (const ves::HUFFMAN_TABLE& t : tables)
    for (uint32_t n = 0; n < t.m_Count; ++n) {
      size_t length;
      ves::huffman_decode_string(t, n, out.data(), out.size(), &length);
      benchmark::DoNotOptimize(out.data());
    }
}

void BM_HuffmanThroughFile(benchmark::State& state) {
  static const int heaps = mem_init();
  (void)heaps;
  ves::tools::ScratchDir dir;
  ves::tools::IffWriter w;
  w.begin_form("TEXT");
  std::vector<std::vector<uint8_t>> bytes;
  for (size_t k = 0; k < tables().size(); ++k) {
    bytes.push_back(*ves::tools::huffman_table(tables()[k]));
    w.chunk("TXT" + std::to_string(k), bytes.back());
  }
  w.end_form();
  dir.write("TEXT.IFF", w.finish());
  init_inflate();
  std::vector<ves::HUFFMAN_TABLE> in_memory(tables().size());
  for (size_t k = 0; k < tables().size(); ++k) ves::huffman_open_table(bytes[k].data(), bytes[k].size(), &in_memory[k]);
  IFF_FILE f;
  f.iff_open_read("TEXT.IFF");
  f.iff_find_form(ves::make_id("TEXT"), 0);
  std::vector<int64_t> starts;
  for (size_t k = 0; k < tables().size(); ++k) {
    const std::string id = "TXT" + std::to_string(k);
    f.iff_find_chunk(ves::read_be32(reinterpret_cast<const uint8_t*>(id.data())), 0);
    starts.push_back(f.m_ChunkStart);
  }
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  bool same = true;
  ves::bench::paired_runs(
      state, "x_in_memory",
      [&] {
        for (size_t k = 0; k < tables().size(); ++k) {
          f.read_header(starts[k]);
          for (uint32_t n = 0; n < tables()[k].size(); ++n) {
            char* s = iff_read_huffman_string(&f, n);
            benchmark::DoNotOptimize(s);
            mem_free(s);
          }
        }
      },
      [&] { decode_in_memory(in_memory, out); });
  for (size_t k = 0; k < tables().size(); ++k) {
    f.read_header(starts[k]);
    for (uint32_t n = 0; n < tables()[k].size(); ++n) {
      char* s = iff_read_huffman_string(&f, n);
      same = same && tables()[k][n] == s;
      mem_free(s);
    }
  }
  f.iff_close();
  ves::bench::print_goal(state, "x_in_memory", 2);
  if (!same) state.SkipWithError("decoded string differs");
}
BENCHMARK(BM_HuffmanThroughFile);

// String n of a table decoded plainly from its bytes: from the string's
// first bit, down the tree a bit at a time from the root (each child read
// from the node's bytes) to a leaf, until the end leaf. Returns the length
// with the closing NUL.
size_t plain_decode(const uint8_t* table, uint32_t n, uint8_t* out) {
  const uint32_t tree = ves::read_le32(table), root = ves::read_le32(table + tree + 8);
  const uint8_t* nodes = table + tree + 12;
  const uint8_t* entry = table + 8 + 8 * size_t(n);
  size_t bit = size_t(ves::read_le32(entry)) * 8 + ves::read_le32(entry + 4);
  size_t length = 0;
  for (;;) {
    uint32_t node = root;
    while (node >= 256) {
      const bool one = (table[bit >> 3] >> (7 - (bit & 7))) & 1;
      ++bit;
      node = ves::read_le32(nodes + size_t(node - 256) * 8 + (one ? 0 : 4));
    }
    if (node == 255) break;
    out[length++] = uint8_t(node);
  }
  out[length++] = 0;
  return length;
}

void BM_HuffmanInMemory(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<ves::HUFFMAN_TABLE> in_memory(tables().size());
  for (size_t k = 0; k < tables().size(); ++k) {
    bytes.push_back(*ves::tools::huffman_table(tables()[k]));
    ves::huffman_open_table(bytes[k].data(), bytes[k].size(), &in_memory[k]);
  }
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  // The plain decoding gives every string.
  for (size_t k = 0; k < tables().size(); ++k)
    for (uint32_t n = 0; n < tables()[k].size(); ++n) {
      const size_t length = plain_decode(bytes[k].data(), n, out.data());
      if (std::string(reinterpret_cast<const char*>(out.data()), length - 1) != tables()[k][n]) {
        state.SkipWithError("the plain decoding differs");
        return;
      }
    }
  ves::bench::paired_runs(
      state, "x_plain",
      [&] { decode_in_memory(in_memory, out); },
      [&] {
        for (size_t k = 0; k < bytes.size(); ++k)
          for (uint32_t n = 0; n < in_memory[k].m_Count; ++n) {
            plain_decode(bytes[k].data(), n, out.data());
            benchmark::DoNotOptimize(out.data());
          }
      });
}
BENCHMARK(BM_HuffmanInMemory);

}  // namespace
