// A full 640x480 screen of text, drawn through a colour map: two fonts
// (DejaVu Sans Mono at 12 rows, DejaVu Sans at 16) and texts of different
// words in turn, against the same glyphs drawn plainly from the font bytes
// (each pixel looked up in the map, transparent ones left out), in paired
// runs (x_plain).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

// Renders two system fonts, fills four screens with random words measured to fit, and times
// draw_text against plain_text on the same strings, positions, colour map and pixel buffer.
// Screens alternate between the fonts by index. The heaps must be set up before the fonts are
// made, and the fonts must outlive the paired runs.
constexpr int WIDTH = 640, HEIGHT = 480;

TEXT_FONT* bench_font(const char* file, int height) {
  const std::string path = ves::tools::find_system_font(file);
  // An empty path skips render_font, so a font that is not found and one that fails to render end
  // in the same message and exit.
  auto bytes = path.empty() ? std::nullopt : ves::tools::render_font(path, {height, 4, 255});
  if (!bytes) {
    std::fprintf(stderr, "text_bench: %s not found\n", file);
    std::exit(1);
  }
  auto* p = static_cast<uint8_t*>(mem_alloc(bytes->size()));
  std::memcpy(p, bytes->data(), bytes->size());
  return make_text_font(FONT_DATA{p, uint32_t(bytes->size())});
}

// Lines of words that fill the screen's width in the font.
std::vector<std::string> screen_lines(const TEXT_FONT* font, uint32_t seed) {
  static const char* words[] = {"cargo", "Kessa", "station", "credits", "pirate", "escort", "ore", "moon",
                                "jump", "fuel", "hull", "shield", "laser", "market", "news:", "1,250", "(bay 3)"};
  ves::bench::SEQUENCE s{seed};
  std::vector<std::string> lines;
  // Whole rows only: a font height of 16 gives 30 rows, and any remainder stays blank at the
  // bottom.
  const int rows = HEIGHT / font_height(&font->m_Font);
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (;;) {
      // The bound 17 is the length of the words list and must change with it. The joined line is
      // measured, space included, and a word that would pass 640 pixels is dropped.
      const std::string next = line + (line.empty() ? "" : " ") + words[s.next(17)];
      if (text_width(font, next.c_str()) > WIDTH) break;
      line = next;
    }
    lines.push_back(line);
  }
  return lines;
}

void plain_text(uint8_t* pixels, int x, int y, const FONT_DATA& font, const char* text, const uint8_t* map) {
  const int32_t height = font_height(&font);
  for (const char* c = text; *c; ++c) {
    // A table of 32-bit glyph offsets starts at byte 16, so 'A' (65) has its entry at 16 + 260 =
    // 276. The cast keeps characters above 127 from giving a negative index where char is signed.
    const uint8_t* glyph = font.m_pBytes + ves::read_le32(font.m_pBytes + 16 + 4 * uint8_t(*c));
    const int32_t w = int32_t(ves::read_le32(glyph));
    const uint8_t* g = glyph + 4;
    for (int32_t row = 0; row < height; ++row) {
      uint8_t* dst = pixels + size_t(y + row) * WIDTH + x;
      // g moves on for transparent pixels too, as the glyph stores all w pixels of a row. There is
      // no clipping here, so the text must already fit the screen.
      for (int32_t col = 0; col < w; ++col, ++g)
        if (map[*g] != TEXT_TRANSPARENT) dst[col] = map[*g];
    }
    x += w;
  }
}

void BM_ScreensOfText(benchmark::State& state) {
  // Static, so the heaps are set up once even if the library calls this function several times.
  static const int heaps = mem_init();
  (void)heaps;
  TEXT_FONT* fonts[] = {bench_font("DejaVuSansMono.ttf", 12), bench_font("DejaVuSans.ttf", 16)};
  std::vector<std::vector<std::string>> screens;
  // The drawing loops pick fonts by the same k % 2; a mismatch would draw lines measured for the
  // other font.
  for (uint32_t k = 0; k < 4; ++k) screens.push_back(screen_lines(fonts[k % 2], k));
  std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  uint8_t map[256];
  // The cast wraps past 255: index 55 maps to 255 and 56 to 0.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(200 + i);
  map[0] = TEXT_TRANSPARENT;
  draw_log.m_Enabled = 0;
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (size_t k = 0; k < screens.size(); ++k) {
          const TEXT_FONT* font = fonts[k % 2];
          const int32_t h = font_height(&font->m_Font);
          for (size_t l = 0; l < screens[k].size(); ++l)
            draw_text(&canvas, 0, int32_t(l) * h, font, screens[k][l].c_str(), map, ALIGN_LEFT);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
      },
      [&] {
        for (size_t k = 0; k < screens.size(); ++k) {
          const TEXT_FONT* font = fonts[k % 2];
          const int32_t h = font_height(&font->m_Font);
          for (size_t l = 0; l < screens[k].size(); ++l)
            plain_text(pixels.data(), 0, int(l) * h, font->m_Font, screens[k][l].c_str(), map);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
      });
  draw_log.m_Enabled = 1;
  for (TEXT_FONT* f : fonts) free_text_font(f);
}
BENCHMARK(BM_ScreensOfText);

}  // namespace
