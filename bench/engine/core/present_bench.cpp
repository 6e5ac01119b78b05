// The whole-frame present against two baselines of the same run: a memcpy of
// the 614400-byte 16-bit frame, and a bare loop that converts the 307200
// pixels through COLOUR_TABLE into a plain buffer. The present reports both
// ratios (x_memcpy, x_bare_loop); the goal is x_bare_loop <= 1.2.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

double memcpy_ns = 0;
double bare_ns = 0;

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  start_display();
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  for (int i = 0; i < 256; ++i) {
    const uint8_t rgb[3] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i * 3) & 63),
                            static_cast<uint8_t>((i * 7) & 63)};
    set_palette_entry(i, rgb);
  }
  uint32_t x = 12345;
  for (int i = 0; i < FRAME_PIXELS; ++i) {
    x = x * 1103515245u + 12345u;
    FRAME_BUFFER[i] = static_cast<uint8_t>(x >> 16);
  }
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> src(FRAME_PIXELS * 2, 1), dst(FRAME_PIXELS * 2);
  memcpy_ns = ves::bench::cpu_timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_Memcpy);

void BM_BareTableLoop(benchmark::State& state) {
  prepare();
  std::vector<uint16_t> dst(FRAME_PIXELS);
  bare_ns = ves::bench::cpu_timed_ns(state, [&] {
    const uint8_t* src = FRAME_BUFFER;
    uint16_t* out = dst.data();
    for (int i = 0; i < FRAME_PIXELS; ++i) out[i] = static_cast<uint16_t>(COLOUR_TABLE[src[i]]);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_BareTableLoop);

void BM_PresentFrame(benchmark::State& state) {
  prepare();
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    benchmark::ClobberMemory();
  });
  if (memcpy_ns > 0) state.counters["x_memcpy"] = ns / memcpy_ns;
  if (bare_ns > 0) state.counters["x_bare_loop"] = ns / bare_ns;
}
BENCHMARK(BM_PresentFrame);

}  // namespace
