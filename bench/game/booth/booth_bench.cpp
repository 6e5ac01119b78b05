// Booth frames against a whole-frame present measured in the same run, in
// paired runs: a cursor frame (the square under the pointer saved, the glow
// shaded and the cursor drawn, the present, the square put back; goal: at
// most 1.1 times the present alone) and a frame of a panel's opening (16
// background tiles of 160 x 120 and the travelling sprite, then the present;
// goal: at most 2.5). The shapes are like the demo's: four tiles of a grid
// over a gradient with scattered detail (one panel's a frame, in turn), an
// 80 x 80 sprite, a 15 x 21 arrow and a 44 x 44 glow (ten frames each, each
// frame drawn otherwise), at positions that change from frame to frame. No
// sound is open, so the booth's frame limit does not wait.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/booth_terminal.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::tools::IndexedImage;

template <typename F>
IndexedImage image(int32_t w, int32_t h, F colour) {
  IndexedImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.at(x, y) = colour(x, y);
  return img;
}

// Four background tiles: a grid over a gradient with scattered detail, each
// with its own grid, detail and colours.
template <int K>
uint8_t tile(int32_t x, int32_t y) {
  if (x % (32 - 4 * K) == 0 || y % (24 + 2 * K) == 0) return uint8_t(130 + K);
  if ((x * (7 + K) + y * 13) % (29 - 2 * K) == 0) return uint8_t(140 + (x + y + K) % 8);
  return uint8_t(192 + 8 * K + y / (20 - K));
}

struct BENCH_BOOTH {
  BENCH_BOOTH() {
    ves::tools::ShapeSetWriter standard;
    for (int n = 0; n < 5; ++n) standard.add_shape(image(1, 1, [](int32_t, int32_t) -> uint8_t { return 1; }), 0, 0, 0);
    // The cursor's frames turn the arrow's edge and shade it; the glow's
    // pulse and drift.
    for (int f = 0; f < 10; ++f)
      standard.add_shape(image(15, 21,
                               [f](int32_t x, int32_t y) -> uint8_t {
                                 if (x > y * (5 + f) / 12) return 0;
                                 return x == 0 || x == y * (5 + f) / 12 ? 200 : uint8_t(201 + (x + y + f) % 4);
                               }),
                         0, 0, 0);
    for (int f = 0; f < 10; ++f)
      standard.add_shape(image(44, 44,
                               [f](int32_t x, int32_t y) -> uint8_t {
                                 const double r = 16 + f % 5 * 2, d = std::hypot(x - 14 - f % 3, y - 18 - f % 4);
                                 return d >= r ? 0 : uint8_t(1 + int(6 * (1 - d / r)) % 6);
                               }),
                         0, 0, 0);
    std_set = std::make_unique<ves::tools::ShapeSetMemory>(standard.finish());
    ves::tools::ShapeSetWriter panel;
    panel.add_shape(image(80, 80,
                          [](int32_t x, int32_t y) -> uint8_t {
                            const double r = std::hypot(x - 39.5, y - 39.5);
                            return std::fabs(r - 30) < 2 ? 150 : r < 12 ? 159 : 0;
                          }),
                    0, 0, 0);
    for (auto colour : {tile<0>, tile<1>, tile<2>, tile<3>}) panel.add_shape(image(160, 120, colour), 255, 0, 0);
    panel_set = std::make_unique<ves::tools::ShapeSetMemory>(panel.finish());
    booth = std::make_unique<BOOTH_TERMINAL>();
    booth->m_pStandardShapes = std_set->set();
    scratch.resize(size_t(FRAME_PIXELS));
    booth->m_Scratch.m_Bitmap = {scratch.data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 7) % 64);
    build_booth_remaps(booth.get(), palette);
    booth->m_Input.m_MouseX = 300;
    booth->m_Input.m_MouseY = 200;
  }
  std::unique_ptr<ves::tools::ShapeSetMemory> std_set, panel_set;
  std::unique_ptr<BOOTH_TERMINAL> booth;
  std::vector<uint8_t> scratch;
};

BENCH_BOOTH& bench_booth() {
  static BENCH_BOOTH* b = [] {
    if (!g_headless) std::abort();
    start_display();
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    for (int32_t i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = uint8_t(192 + (i / SCREEN_WIDTH) / 20);
    return new BENCH_BOOTH;
  }();
  return *b;
}

void present_alone() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

void BM_CursorFrame(benchmark::State& state) {
  BENCH_BOOTH& b = bench_booth();
  double frame_ns = 0, present_ns = 0;
  // The pointer moves and the cursor turns from frame to frame.
  int32_t k = 0;
  auto move = [&] {
    ++k;
    b.booth->m_Input.m_MouseX = int16_t(40 + (k * 37) % 560);
    b.booth->m_Input.m_MouseY = int16_t(30 + (k * 23) % 420);
    b.booth->m_Input.m_CursorFrame = int16_t(k % 10);
  };
  const double ratio = ves::bench::paired_ratio(
      state, move, [&] { draw_booth_cursor(b.booth.get()); }, present_alone, &frame_ns, &present_ns);
  state.counters["x_present"] = ratio;
  ves::bench::print_goal(state, "x_present", 1.1);
  state.counters["frame_us"] = frame_ns / 1000;
  state.counters["present_us"] = present_ns / 1000;
}
BENCHMARK(BM_CursorFrame)->Iterations(400);

void BM_PanelOpeningFrame(benchmark::State& state) {
  BENCH_BOOTH& b = bench_booth();
  const SHAPE_FILE* set = b.panel_set->set();
  double frame_ns = 0, present_ns = 0;
  // Each opening another panel's tiles, the sprite on its way across.
  int32_t k = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [&] { ++k; },
      [&] {
        tile_booth_shape(set, 1 + k % 4);
        draw_shape(&screen_canvas, set, 0, 40 + (k * 29) % 520, 30 + (k * 17) % 370);
        present_booth_frame(b.booth.get());
      },
      present_alone, &frame_ns, &present_ns);
  state.counters["x_present"] = ratio;
  ves::bench::print_goal(state, "x_present", 2.5);
  state.counters["frame_us"] = frame_ns / 1000;
  state.counters["present_us"] = present_ns / 1000;
}
BENCHMARK(BM_PanelOpeningFrame)->Iterations(400);

}  // namespace
