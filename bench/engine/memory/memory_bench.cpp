// A typical game allocation pattern through the engine's heaps and pool
// (mem_alloc/mem_free) against the C library's malloc/free, the same
// sequence of requests in the same run. x_malloc is the ratio of times.
//
// The pattern of a scene load and its play: form nodes taken and given back
// at once, small records, chunk loads of 100 bytes to 20 KB held for a
// while and freed in any order, and now and then a 300 KB picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/memory/memory.h"

namespace {

struct Op {
  bool alloc;
  uint32_t size;  // for an allocation
  uint32_t slot;  // which live block to free, or where the new one goes
};

constexpr uint32_t SLOTS = 96;

std::vector<Op> pattern() {
  std::vector<Op> ops;
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 214013 + 2531011;
    return (seed >> 16) & 0x7FFF;
  };
  std::vector<bool> live(SLOTS, false);
  auto take = [&](uint32_t slot, uint32_t size) {
    if (live[slot]) ops.push_back({false, 0, slot});
    ops.push_back({true, size, slot});
    live[slot] = true;
  };
  for (int step = 0; step < 2000; ++step) {
    const uint32_t kind = rnd() % 100;
    if (kind < 40) {  // a form node or small record, given back soon
      take(rnd() % 16, 16 + rnd() % 13);
    } else if (kind < 60) {  // a small table
      take(16 + rnd() % 16, 32 + rnd() % 480);
    } else if (kind < 97) {  // a chunk load
      take(32 + rnd() % 62, 100 + rnd() % 20000);
    } else {  // a picture
      take(94 + rnd() % 2, 300000);
    }
  }
  for (uint32_t s = 0; s < SLOTS; ++s)
    if (live[s]) ops.push_back({false, 0, s});
  return ops;
}

const std::vector<Op>& ops() {
  static const std::vector<Op> p = pattern();
  return p;
}

template <void* (*Alloc)(size_t), void (*Free)(void*)>
void run_pattern() {
  void* held[SLOTS] = {};
  for (const Op& op : ops()) {
    if (op.alloc) {
      held[op.slot] = Alloc(op.size);
      static_cast<volatile uint8_t*>(held[op.slot])[0] = 1;
    } else {
      Free(held[op.slot]);
    }
  }
  benchmark::ClobberMemory();
}

double malloc_ns = 0;

void BM_MallocFree(benchmark::State& state) {
  malloc_ns = ves::bench::timed_ns(state, run_pattern<std::malloc, std::free>);
  state.SetItemsProcessed(int64_t(state.iterations() * ops().size()));
}
BENCHMARK(BM_MallocFree);

void BM_MemAllocFree(benchmark::State& state) {
  mem_init();
  const double ns = ves::bench::timed_ns(state, run_pattern<mem_alloc, mem_free>);
  mem_shutdown();
  state.SetItemsProcessed(int64_t(state.iterations() * ops().size()));
  if (malloc_ns > 0) state.counters["x_malloc"] = ns / malloc_ns;
}
BENCHMARK(BM_MemAllocFree);

}  // namespace
