// A palette fade of 25 frames (presents left out) over four different scene
// pictures in turn, each using about 190 to 210 colours spread over the
// whole picture, from a bright palette to black (63 steps); against the same
// fade written plainly (every pixel marked in a table of 256, then each used
// colour moved by linear steps), in paired runs (x_plain).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/gfx/palette.h"

namespace {

void no_present() {}

void plain_fade(const GFX_BITMAP& bitmap, const uint8_t* target, int32_t frames) {
  bool used[256] = {};
  const size_t pixels = size_t(bitmap.m_LastX + 1) * size_t(bitmap.m_LastY + 1);
  for (size_t i = 0; i < pixels; ++i) used[bitmap.m_pPixels[i]] = true;
  uint8_t start[256][3];
  int32_t steps = 0;
  for (int c = 0; c < 256; ++c) {
    if (!used[c]) continue;
    get_palette_entry(c, start[c]);
    for (int k = 0; k < 3; ++k) steps = std::max(steps, std::abs(target[3 * c + k] - start[c][k]));
  }
  for (int32_t step = 1; step <= steps; ++step) {
    for (int c = 0; c < 256; ++c) {
      if (!used[c]) continue;
      uint8_t rgb[3];
      for (int k = 0; k < 3; ++k) rgb[k] = uint8_t(start[c][k] + (target[3 * c + k] - start[c][k]) * step / steps);
      set_palette_entry(c, rgb);
    }
    if (step * frames / steps != (step - 1) * frames / steps) no_present();
  }
}

void BM_FadePictures(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<GFX_BITMAP> bitmaps;
  for (uint32_t k = 0; k < 4; ++k) pictures.push_back(ves::bench::scene_picture(300 + k));
  for (auto& p : pictures)
    bitmaps.push_back(GFX_BITMAP{p.data(), ves::bench::PICTURE_WIDTH - 1, ves::bench::PICTURE_HEIGHT - 1});
  int colours = 0;
  for (const auto& p : pictures) {
    bool seen[256] = {};
    for (uint8_t v : p) seen[v] = true;
    for (bool b : seen) colours += b;
  }
  RGB_PALETTE bright, black = {};
  for (size_t i = 0; i < RGB_PALETTE_SIZE; ++i) bright[i] = uint8_t(63 - (i % 32));
  auto reset = [&] {
    for (int i = 0; i < 256; ++i) set_palette_entry(i, bright + 3 * i);
  };
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (const GFX_BITMAP& b : bitmaps) {
          reset();
          fade_palette_steps(&b, black, FADE_FRAMES, no_present);
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (const GFX_BITMAP& b : bitmaps) {
          reset();
          plain_fade(b, black, FADE_FRAMES);
        }
        benchmark::ClobberMemory();
      });
  state.counters["colours"] = double(colours) / double(pictures.size());
}
BENCHMARK(BM_FadePictures);

}  // namespace
