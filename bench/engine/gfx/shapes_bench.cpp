// Shape drawing against a memcpy of a 640x480 screen measured in the same
// run: a full-screen shape of mixed runs as a painted picture has them (goal:
// at most 3 times the copy) and one of short runs only, 200 small clipped
// sprites a frame, and one turned and stretched 128x128 shape. Each reports
// its time (processor time of the thread) as a ratio to the copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/gfx/shapes.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/shape_writer.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

double copy_ns = 0;

// A fixed pseudo-random sequence.
struct Sequence {
  uint32_t state = 12345;
  uint32_t next(uint32_t n) {
    state = state * 214013 + 2531011;
    return ((state >> 16) & 0x7FFF) % n;
  }
};

// Run lengths of a picture: transparent gaps, repeat runs and literal
// stretches, each between its shortest and longest.
struct RUN_MIX {
  int gap_min, gap_max, repeat_min, repeat_max, literal_min, literal_max;
  int gap_share;  // out of 8; the rest is split between repeats and literals
};

// Like a painted background: long literal stretches and flat areas, few holes.
constexpr RUN_MIX PICTURE_RUNS{1, 8, 8, 160, 16, 127, 1};
// The worst case for the run decoder: short runs of every kind.
constexpr RUN_MIX SHORT_RUNS{1, 8, 3, 62, 1, 24, 3};

ves::tools::IndexedImage mixed_picture(int w, int h, uint32_t seed, const RUN_MIX& mix = SHORT_RUNS) {
  ves::tools::IndexedImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * h);
  Sequence s{seed};
  auto length = [&](int lo, int hi) { return lo + int(s.next(uint32_t(hi - lo + 1))); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      const int pick = int(s.next(8));
      const int kind = pick < mix.gap_share ? 0 : (pick - mix.gap_share) % 2 + 1;
      const int n = std::min(w - x, kind == 0   ? length(mix.gap_min, mix.gap_max)
                                    : kind == 1 ? length(mix.repeat_min, mix.repeat_max)
                                                : length(mix.literal_min, mix.literal_max));
      const uint8_t colour = uint8_t(1 + s.next(250));
      for (int i = 0; i < n; ++i, ++x) image.at(x, y) = kind == 0 ? 0 : kind == 1 ? colour : uint8_t(1 + s.next(250));
    }
  }
  return image;
}

struct Screen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
};

void report(benchmark::State& state, double ns) {
  state.counters["ratio_to_copy"] = copy_ns > 0 ? ns / copy_ns : 0;
}

void BM_CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> src(WIDTH * HEIGHT, 3), dst(WIDTH * HEIGHT);
  copy_ns = ves::bench::cpu_timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyScreen);

void full_screen(benchmark::State& state, const RUN_MIX& mix) {
  ves::tools::ShapeSetWriter writer;
  writer.add_shape(mixed_picture(WIDTH, HEIGHT, 7, mix), 0, 0, 0);
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  draw_log.m_Enabled = 0;
  report(state, ves::bench::cpu_timed_ns(state, [&] {
           draw_shape(&screen.canvas, set.set(), 0, 0, 0);
           benchmark::ClobberMemory();
         }));
  draw_log.m_Enabled = 1;
}

void BM_FullScreenShape(benchmark::State& state) { full_screen(state, PICTURE_RUNS); }
BENCHMARK(BM_FullScreenShape);

void BM_FullScreenShortRuns(benchmark::State& state) { full_screen(state, SHORT_RUNS); }
BENCHMARK(BM_FullScreenShortRuns);

void BM_200ClippedSprites(benchmark::State& state) {
  ves::tools::ShapeSetWriter writer;
  for (uint32_t i = 0; i < 8; ++i) writer.add_shape(mixed_picture(32, 32, 100 + i), 0, 16, 16);
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  // A clip smaller than the screen; the sprites land anywhere on and around
  // it, so most straddle an edge.
  const CANVAS clip{&screen.bitmap, 40, 30, 599, 449};
  int32_t xs[200], ys[200];
  Sequence s;
  for (int i = 0; i < 200; ++i) {
    const bool edge = i % 2 == 0;
    xs[i] = edge ? (i % 4 == 0 ? -8 : 552) + int32_t(s.next(16)) : int32_t(s.next(560));
    ys[i] = int32_t(s.next(420));
  }
  draw_log.m_Enabled = 0;
  report(state, ves::bench::cpu_timed_ns(state, [&] {
           for (int i = 0; i < 200; ++i) draw_shape(&clip, set.set(), i & 7, xs[i], ys[i]);
           benchmark::ClobberMemory();
         }));
  draw_log.m_Enabled = 1;
}
BENCHMARK(BM_200ClippedSprites);

void BM_RotatedScaled128(benchmark::State& state) {
  ves::tools::ShapeSetWriter writer;
  writer.add_shape(mixed_picture(128, 128, 3), 0, 64, 64);
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  std::vector<uint8_t> scratch(128 * 128);
  draw_log.m_Enabled = 0;
  report(state, ves::bench::cpu_timed_ns(state, [&] {
           draw_shape_rotated(&screen.canvas, set.set(), 0, 320, 240, scratch.data(), scratch.size(),
                              300, 3 * 65536 / 2, 3 * 65536 / 2, 0);
           benchmark::ClobberMemory();
         }));
  draw_log.m_Enabled = 1;
}
BENCHMARK(BM_RotatedScaled128);

}  // namespace
