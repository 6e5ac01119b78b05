// A full 640x480 screen of text (40 lines of 80 characters, DejaVu Sans Mono
// at 12 rows, drawn through a colour map) against a memcpy of the screen.
// The text's time is reported as a ratio to the copy measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/gfx/text.h"
#include "tools/writers/font_writer.h"

namespace {

// Times a memcpy of one screen, then the drawing of a full screen of text. The copy's time reaches
// the text benchmark through a shared variable, so the copy has to be registered and run first.
// The font is rendered from a system file and put in engine memory before timing starts.
constexpr int WIDTH = 640, HEIGHT = 480, COLUMNS = 80, LINES = 40;

// Stays 0 if the copy benchmark is filtered out; the ratio is then omitted, not divided by zero.
double copy_ns = 0;

TEXT_FONT* bench_font() {
  const std::string path = ves::tools::find_system_font("DejaVuSansMono.ttf");
  auto bytes = path.empty() ? std::nullopt : ves::tools::render_font(path, {12, 4, 255});
  if (!bytes) {
    std::fprintf(stderr, "text_bench: DejaVuSansMono.ttf not found\n");
    std::exit(1);
  }
  // The library may call a benchmark function several times; the static runs mem_init only on the
  // first.
  static const int heaps = mem_init();
  (void)heaps;
  auto* p = static_cast<uint8_t*>(mem_alloc(bytes->size()));
  std::memcpy(p, bytes->data(), bytes->size());
  return make_text_font(FONT_DATA{p, uint32_t(bytes->size())});
}

void BM_CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> src(WIDTH * HEIGHT, 3), dst(WIDTH * HEIGHT);
  copy_ns = ves::bench::timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyScreen);

void BM_ScreenOfText(benchmark::State& state) {
  TEXT_FONT* font = bench_font();
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  uint8_t map[256];
  // The cast wraps past 255: entry 55 is 255, entry 56 is 0.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(200 + i);
  map[0] = TEXT_TRANSPARENT;
  std::string lines[LINES];
  for (int l = 0; l < LINES; ++l)
    for (int c = 0; c < COLUMNS; ++c) lines[l] += char(33 + (l * COLUMNS + c) % 94);
  draw_log.m_Enabled = 0;
  const double ns = ves::bench::timed_ns(state, [&] {
    for (int l = 0; l < LINES; ++l) draw_text(&canvas, 0, l * 12, font, lines[l].c_str(), map, ALIGN_LEFT);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  });
  draw_log.m_Enabled = 1;
  if (copy_ns > 0) state.counters["x_memcpy"] = ns / copy_ns;
  free_text_font(font);
}
BENCHMARK(BM_ScreenOfText);

}  // namespace
