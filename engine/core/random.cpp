#include "engine/core/random.h"

#include <atomic>

#include "platform/os/process.h"

namespace {
std::atomic<uint32_t> g_state{0};
std::atomic<bool> g_seeded{false};
}  // namespace

void srand15(uint32_t seed) {
  g_state = seed;
  g_seeded = true;
}

int32_t rand15() {
  // A plain load first: the exchange, a locked write, only until seeded.
  if (!g_seeded.load(std::memory_order_relaxed) && !g_seeded.exchange(true)) g_state = ves::os::random_seed();
  const uint32_t next = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
  g_state.store(next, std::memory_order_relaxed);
  return static_cast<int32_t>((next >> 16) & 0x7FFF);
}
