// One palette fade of 25 frames over a full screen that uses every colour,
// from a bright palette to black (63 steps), with the presents left out,
// against a memcpy of the screen measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/gfx/palette.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

double copy_ns = 0;

void no_present() {}

void BM_CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> src(WIDTH * HEIGHT, 3), dst(WIDTH * HEIGHT);
  copy_ns = ves::bench::timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyScreen);

void BM_FadeWithoutPresents(benchmark::State& state) {
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7 + i / WIDTH) & 255);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  RGB_PALETTE bright, black = {};
  for (size_t i = 0; i < RGB_PALETTE_SIZE; ++i) bright[i] = uint8_t(63 - (i % 32));
  const double ns = ves::bench::timed_ns(state, [&] {
    for (int i = 0; i < 256; ++i) set_palette_entry(i, bright + 3 * i);
    fade_palette_steps(&bitmap, black, FADE_FRAMES, no_present);
    benchmark::ClobberMemory();
  });
  if (copy_ns > 0) state.counters["x_memcpy"] = ns / copy_ns;
}
BENCHMARK(BM_FadeWithoutPresents);

}  // namespace
