// Walking IFF files with the file object against the same walk done plainly
// (the file opened, each header read from an 8 KB window of the file that is
// read again only where the walk leaves it, as the file object reads, and
// the file closed), in paired runs. Three files in turn, like the game's: a
// table of 5,000 small records, a scene file of 300 chunks of 100 bytes to
// 20 KB with nested FORMs between them, and a picture file of 40 chunks of
// 60 KB. Each walk finds every chunk of a kind with continue (stepping over
// the nested FORMs) and reads its first field.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

constexpr IFF_ID ID_ITEM = ves::make_id("ITEM");
constexpr IFF_ID ID_BNCH = ves::make_id("BNCH");

struct WalkFile {
  std::string name;
  std::string path;  // on the host, for the plain walk
  uint64_t sum;      // of the first fields, to check both walks
};

// A FORM BNCH of count ITEM chunks of the sizes given (cycled), each opening
// with its number, with FORMs of other chunks between them every so often.
WalkFile write_file(const ves::tools::ScratchDir& dir, const std::string& name, int count,
                    const std::vector<size_t>& sizes, int other_every) {
  ves::tools::IffWriter w;
  w.begin_form("BNCH");
  uint64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    w.begin_chunk("ITEM").le32(uint32_t(i)).fill(sizes[size_t(i) % sizes.size()]);
    w.end_chunk();
    sum += uint32_t(i);
    if (other_every && i % other_every == 0) {
      w.begin_form("OBJ_");
      w.chunk("NAME", ves::tools::Bytes(13, 'n'));
      w.chunk("DATA", ves::tools::Bytes(301, 'd'));
      w.end_form();
    }
  }
  w.end_form();
  dir.write(name, w.finish());
  return {name, dir.file(name), sum};
}

const std::vector<WalkFile>& files() {
  static ves::tools::ScratchDir* dir = new ves::tools::ScratchDir(true);
  static const std::vector<WalkFile> f = {
      write_file(*dir, "TABLE.IFF", 5000, {4, 9, 16, 28}, 0),
      write_file(*dir, "SCENE.IFF", 300, {100, 2000, 477, 20000, 813}, 3),
      write_file(*dir, "PICS.IFF", 40, {61440, 60001}, 0),
  };
  return f;
}

uint64_t iff_walk(const WalkFile& w) {
  IFF_FILE f;
  f.iff_open_read(w.name.c_str());
  f.iff_find_form(ID_BNCH, iff_form_from_start());
  uint64_t sum = 0;
  for (int cont = 0; f.iff_find_chunk(ID_ITEM, cont); cont = 1) sum += f.iff_read_u32();
  f.iff_leave_form();
  f.iff_close();
  return sum;
}

// The same walk done plainly: positioned reads into an 8 KB window, every
// chunk header of the FORM in turn, nested FORMs stepped over whole.
struct PlainReader {
  int fd = -1;
  uint8_t window[8192];
  int64_t start = 0, length = 0;
  bool read12(int64_t at, uint8_t* h) {
    if (at < start || at + 12 > start + length) {
      const ssize_t got = pread(fd, window, sizeof window, at);
      if (got < 12) return false;
      start = at;
      length = got;
    }
    std::memcpy(h, window + (at - start), 12);
    return true;
  }
};

uint64_t plain_walk(const WalkFile& w) {
  PlainReader r;
  r.fd = open(w.path.c_str(), O_RDONLY);
  uint64_t sum = 0;
  uint8_t h[12];
  if (r.fd < 0 || !r.read12(0, h)) return 0;
  const int64_t end = 8 + int64_t(ves::read_be32(h + 4));
  for (int64_t at = 12; at + 12 <= end;) {
    if (!r.read12(at, h)) break;
    const uint32_t size = ves::read_be32(h + 4);
    if (ves::read_be32(h) == ID_ITEM) sum += ves::read_le32(h + 8);
    at += 8 + int64_t((size + 1) & ~1u);
  }
  close(r.fd);
  return sum;
}

void BM_IffWalk(benchmark::State& state) {
  static const int heaps = mem_init();
  (void)heaps;
  const auto& all = files();
  bool same = true;
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (const WalkFile& w : all) {
          const uint64_t sum = iff_walk(w);
          same = same && sum == w.sum;
          benchmark::DoNotOptimize(sum);
        }
      },
      [&] {
        for (const WalkFile& w : all) {
          const uint64_t sum = plain_walk(w);
          same = same && sum == w.sum;
          benchmark::DoNotOptimize(sum);
        }
      });
  if (!same) state.SkipWithError("a walk found other chunks");
}
BENCHMARK(BM_IffWalk);

}  // namespace
