// The engine's heaps and pool against the C library, in paired runs.
// - BM_MemAllocFree: three allocation patterns of the game in turn through
//   mem_alloc and mem_free, against the same requests through malloc and
//   free (x_malloc). A scene load and its play (form nodes taken and given
//   back at once, small records, chunk loads of 100 bytes to 20 KB held for
//   a while and freed in any order, now and then a 300 KB picture); a flight
//   (many small records of the same few sizes, long-lived); a booth screen
//   (texts and shapes of 1 to 60 KB freed together at its end).
// - BM_MemInit: building and tearing down the 20 heaps and the "Small" pool
//   (mem_init, mem_shutdown), against the same 17.4 MB taken fresh from the
//   system and zeroed, as heaps built on ordinary memory must be
//   (x_zeroed); both as at the start of a process, the memory new each time.
//   resident_kb and zeroed_resident_kb: the memory each makes resident,
//   x_zeroed_resident their ratio. Goal: x_zeroed and x_zeroed_resident at
//   most 0.5.
#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/memory/memory.h"

namespace {

struct Op {
  bool alloc;
  uint32_t size;  // for an allocation
  uint32_t slot;  // which live block to free, or where the new one goes
};

constexpr uint32_t SLOTS = 256;

struct Pattern {
  std::vector<Op> ops;
  std::vector<bool> live = std::vector<bool>(SLOTS, false);
  void take(uint32_t slot, uint32_t size) {
    if (live[slot]) ops.push_back({false, 0, slot});
    ops.push_back({true, size, slot});
    live[slot] = true;
  }
  void give(uint32_t slot) {
    if (live[slot]) ops.push_back({false, 0, slot});
    live[slot] = false;
  }
  void end() {
    for (uint32_t s = 0; s < SLOTS; ++s) give(s);
  }
};

std::vector<Pattern> patterns() {
  ves::bench::SEQUENCE s{12345};
  std::vector<Pattern> out(3);
  // A scene load and its play.
  for (int step = 0; step < 2000; ++step) {
    const uint32_t kind = s.next(100);
    if (kind < 40)
      out[0].take(s.next(16), 16 + s.next(13));
    else if (kind < 60)
      out[0].take(16 + s.next(16), 32 + s.next(480));
    else if (kind < 97)
      out[0].take(32 + s.next(62), 100 + s.next(20000));
    else
      out[0].take(94 + s.next(2), 300000);
  }
  out[0].end();
  // A flight: records of a few sizes, most kept to the end.
  const uint32_t sizes[] = {24, 48, 96, 160, 412};
  for (int step = 0; step < 2000; ++step) {
    const uint32_t slot = s.next(SLOTS);
    if (s.next(4) == 0)
      out[1].give(slot);
    else
      out[1].take(slot, sizes[s.next(5)]);
  }
  out[1].end();
  // Booth screens: a screen's texts and shapes, all given back at its end.
  for (int screen = 0; screen < 20; ++screen) {
    for (uint32_t k = 0; k < 40; ++k) out[2].take(k, 1000 + s.next(60000));
    for (uint32_t k = 0; k < 40; ++k) out[2].give(39 - k);
  }
  out[2].end();
  return out;
}

const std::vector<Pattern>& all_patterns() {
  static const std::vector<Pattern> p = patterns();
  return p;
}

template <void* (*Alloc)(size_t), void (*Free)(void*)>
void run_patterns() {
  void* held[SLOTS] = {};
  for (const Pattern& pattern : all_patterns())
    for (const Op& op : pattern.ops) {
      if (op.alloc) {
        held[op.slot] = Alloc(op.size);
        static_cast<volatile uint8_t*>(held[op.slot])[0] = 1;
      } else {
        Free(held[op.slot]);
      }
    }
  benchmark::ClobberMemory();
}

void BM_MemAllocFree(benchmark::State& state) {
  mem_init();
  size_t ops = 0;
  for (const Pattern& p : all_patterns()) ops += p.ops.size();
  ves::bench::paired_runs(state, "x_malloc", run_patterns<mem_alloc, mem_free>,
                          run_patterns<std::malloc, std::free>);
  mem_shutdown();
  state.counters["ops"] = double(ops);
}
BENCHMARK(BM_MemAllocFree);

// Resident memory of the process, in KB.
double resident_kb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

void BM_MemInit(benchmark::State& state) {
  // The heaps' sizes, as mem_init makes them.
  std::vector<size_t> sizes;
  mem_init();
  for (const MEM_HEAP_SLOT& slot : mem_heap_table)
    if (slot.heap) sizes.push_back(slot.size);
  mem_shutdown();
  auto subject = [] {
    mem_init();
    mem_shutdown();
  };
  // The baseline takes its blocks from the system itself, as at the start
  // of a process (the C library would keep freed ones for reuse).
  std::vector<void*> blocks(sizes.size());
  auto take_zeroed = [&] {
    for (size_t i = 0; i < sizes.size(); ++i) {
      blocks[i] = mmap(nullptr, sizes[i], PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (blocks[i] == MAP_FAILED) std::abort();
      std::memset(blocks[i], 0, sizes[i]);
    }
    benchmark::ClobberMemory();
  };
  auto give_back = [&] {
    for (size_t i = 0; i < sizes.size(); ++i) munmap(blocks[i], sizes[i]);
  };
  // The memory each makes resident.
  double before = resident_kb();
  mem_init();
  const double resident = resident_kb() - before;
  mem_shutdown();
  before = resident_kb();
  take_zeroed();
  const double zeroed_resident = resident_kb() - before;
  give_back();
  state.counters["resident_kb"] = resident;
  state.counters["zeroed_resident_kb"] = zeroed_resident;
  state.counters["x_zeroed_resident"] = zeroed_resident > 0 ? resident / zeroed_resident : 0;
  ves::bench::print_goal(state, "x_zeroed_resident", 0.5);
  ves::bench::paired_runs(state, "x_zeroed", subject, [&] {
    take_zeroed();
    give_back();
  });
  ves::bench::print_goal(state, "x_zeroed", 0.5);
}
BENCHMARK(BM_MemInit)->Iterations(15);

}  // namespace
