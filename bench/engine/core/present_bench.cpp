// The whole-frame present (headless: the 8-bit frame converted through
// COLOUR_TABLE into the 16-bit primary surface) of four different scene
// pictures in turn, against a good plain conversion loop (4 pixels a step)
// of the same pictures into a 16-bit buffer, in paired runs. Goal:
// x_plain_loop at most 1.2.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/core/display.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

void BM_PresentFrames(benchmark::State& state) {
  start_display();
  for (int i = 0; i < 256; ++i) {
    const uint8_t rgb[3] = {uint8_t(i & 63), uint8_t((i * 3) & 63), uint8_t((i * 7) & 63)};
    set_palette_entry(i, rgb);
  }
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<GFX_BITMAP> bitmaps;
  for (uint32_t k = 0; k < 4; ++k) pictures.push_back(ves::bench::scene_picture(200 + k));
  for (auto& p : pictures) bitmaps.push_back(GFX_BITMAP{p.data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1});
  std::vector<uint16_t> out(FRAME_PIXELS);
  ves::bench::paired_runs(
      state, "x_plain_loop",
      [&] {
        for (const GFX_BITMAP& b : bitmaps) present_frame(&b, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
        benchmark::ClobberMemory();
      },
      [&] {
        const uint32_t* t = COLOUR_TABLE;
        for (const auto& p : pictures) {
          const uint8_t* src = p.data();
          uint16_t* dst = out.data();
          for (int i = 0; i < FRAME_PIXELS; i += 4) {
            dst[i] = uint16_t(t[src[i]]);
            dst[i + 1] = uint16_t(t[src[i + 1]]);
            dst[i + 2] = uint16_t(t[src[i + 2]]);
            dst[i + 3] = uint16_t(t[src[i + 3]]);
          }
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      });
  ves::bench::print_goal(state, "x_plain_loop", 1.2);
  stop_display();
}
BENCHMARK(BM_PresentFrames);

}  // namespace
