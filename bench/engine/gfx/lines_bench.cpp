// Lines on the 640x480 screen: three sets of 10,000 in turn (long lines of
// every slope, some cut by the clip; short strokes as the cockpit's vector
// shapes have them; lines mostly off the screen), against the same lines
// drawn plainly (each cut to the screen by Liang-Barsky's rule, its ends
// rounded, then stepped by Bresenham's rule with a bounds test at every
// pixel), in paired runs (x_plain). pixels and plain_pixels: the pixels each
// leaves coloured on a cleared screen by the first 100 lines of each set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
  // Cut to the screen (Liang-Barsky, in doubles), the ends rounded.
  const double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {double(l.x0), WIDTH - 1.0 - l.x0, double(l.y0), HEIGHT - 1.0 - l.y0};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return;
  int x0 = int(std::lround(l.x0 + t0 * dx)), y0 = int(std::lround(l.y0 + t0 * dy));
  const int x1 = int(std::lround(l.x0 + t1 * dx)), y1 = int(std::lround(l.y0 + t1 * dy));
  // Then stepped by Bresenham's rule, each pixel tested against the screen.
  const int ax = std::abs(x1 - x0), ay = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = ax + ay;
  for (;;) {
    if (x0 >= 0 && x0 < WIDTH && y0 >= 0 && y0 < HEIGHT) pixels[y0 * WIDTH + x0] = colour;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= ay) {
      err += ay;
      x0 += sx;
    }
    if (e2 <= ax) {
      err += ax;
      y0 += sy;
    }
  }
}

void BM_Lines(benchmark::State& state) {
  const auto sets = line_sets();
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  // What each draws of the first 100 lines of each set, from a cleared
  // screen.
  std::vector<uint8_t> plain_pixels(WIDTH * HEIGHT);
  for (const auto& set : sets)
    for (size_t i = 0; i < 100; ++i) {
      const LINE& l = set[i];
      draw_line_mode(&canvas, l.x0, l.y0, l.x1, l.y1, LINE_COLOUR, 1);
      plain_line(plain_pixels.data(), l, 1);
    }
  state.counters["pixels"] = double(std::count(pixels.begin(), pixels.end(), 1));
  state.counters["plain_pixels"] = double(std::count(plain_pixels.begin(), plain_pixels.end(), 1));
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
