// Lines on the 640x480 screen: three sets of 10,000 in turn (long lines of
// every slope, some cut by the clip; short strokes as the cockpit's vector
// shapes have them; lines mostly off the screen), against the same lines
// drawn plainly (lines wholly to one side of the screen left out, the
// others stepped by Bresenham's rule with a bounds test at every pixel), in
// paired runs (x_plain).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/gfx/lines.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, LINES = 10000;

struct LINE {
  int32_t x0, y0, x1, y1;
};

std::vector<std::vector<LINE>> line_sets() {
  ves::bench::SEQUENCE s{1};
  auto at = [&](int lo, int hi) { return int32_t(lo + int(s.next(uint32_t(hi - lo + 1)))); };
  std::vector<std::vector<LINE>> sets(3);
  for (int i = 0; i < LINES; ++i) {
    sets[0].push_back({at(-40, WIDTH + 40), at(-40, HEIGHT + 40), at(-40, WIDTH + 40), at(-40, HEIGHT + 40)});
    const int32_t x = at(0, WIDTH - 1), y = at(0, HEIGHT - 1);
    sets[1].push_back({x, y, x + at(-12, 12), y + at(-12, 12)});
    sets[2].push_back({at(-2000, 2000), at(-2000, 2000), at(-2000, 2000), at(-2000, 2000)});
  }
  return sets;
}

void plain_line(uint8_t* pixels, LINE l, uint8_t colour) {
  // Lines wholly to one side of the screen are left out at once.
  if ((l.x0 < 0 && l.x1 < 0) || (l.y0 < 0 && l.y1 < 0) || (l.x0 >= WIDTH && l.x1 >= WIDTH) ||
      (l.y0 >= HEIGHT && l.y1 >= HEIGHT))
    return;
  int dx = std::abs(l.x1 - l.x0), dy = -std::abs(l.y1 - l.y0);
  const int sx = l.x0 < l.x1 ? 1 : -1, sy = l.y0 < l.y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (l.x0 >= 0 && l.x0 < WIDTH && l.y0 >= 0 && l.y0 < HEIGHT) pixels[l.y0 * WIDTH + l.x0] = colour;
    if (l.x0 == l.x1 && l.y0 == l.y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      l.x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      l.y0 += sy;
    }
  }
}

void BM_Lines(benchmark::State& state) {
  const auto sets = line_sets();
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        int colour = 0;
        for (const auto& set : sets)
          for (const LINE& l : set) draw_line_mode(&canvas, l.x0, l.y0, l.x1, l.y1, LINE_COLOUR, ++colour);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
      },
      [&] {
        int colour = 0;
        for (const auto& set : sets)
          for (const LINE& l : set) plain_line(pixels.data(), l, uint8_t(++colour));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_Lines);

}  // namespace
