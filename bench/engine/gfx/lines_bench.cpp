// 10,000 lines of every slope across the 640x480 screen, some cut by the
// clip, against a fill of the screen measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/gfx/lines.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, LINES = 10000;

double fill_ns = 0;

void BM_FillScreen(benchmark::State& state) {
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  fill_ns = ves::bench::timed_ns(state, [&] {
    std::memset(pixels.data(), 7, pixels.size());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_FillScreen);

void BM_TenThousandLines(benchmark::State& state) {
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  struct LINE {
    int32_t x0, y0, x1, y1;
  };
  std::vector<LINE> lines(LINES);
  uint32_t seed = 1;
  auto next = [&](int range) {
    seed = seed * 214013 + 2531011;
    return int32_t((seed >> 16) & 0x7FFF) % range - 40;
  };
  for (LINE& l : lines) l = {next(WIDTH + 80), next(HEIGHT + 80), next(WIDTH + 80), next(HEIGHT + 80)};
  const double ns = ves::bench::timed_ns(state, [&] {
    int colour = 0;
    for (const LINE& l : lines) draw_line_mode(&canvas, l.x0, l.y0, l.x1, l.y1, LINE_COLOUR, ++colour);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  });
  if (fill_ns > 0) state.counters["x_fill"] = ns / fill_ns;
}
BENCHMARK(BM_TenThousandLines);

}  // namespace
