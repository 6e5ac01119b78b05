// Shape drawing on a 640x480 screen, each benchmark over several different
// shapes in turn so that no run pattern repeats from one draw to the next,
// in paired runs:
// - BM_FullScreenPictureShapes: eight full-screen shapes of painted pictures
//   (long literal stretches, flat areas, few holes), against memcpy of as
//   many screens; goal x_memcpy at most 3.
// - BM_FullScreenScenes: eight full-screen shapes of the benchmarks' scene
//   pictures with holes (dithered and noisy areas make many short runs),
//   against memcpy.
// - BM_FullScreenShortRuns: eight full-screen shapes of short runs of every
//   kind, the worst case for the run decoder, against memcpy.
// - BM_200ClippedSprites: 200 sprites a frame from 32 different 32x32
//   shapes, most of them across an edge of the clip, against the same
//   sprites blitted plainly from their pixels (a clipped copy that leaves
//   colour 0 out; x_plain).
// - BM_RotatedScaled: eight 128x128 shapes turned and stretched by angles
//   and scales that change from draw to draw, against the same done plainly
//   (every pixel of the turned box mapped back to the picture in floating
//   point; x_plain).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

ves::tools::IndexedImage image_of(std::vector<uint8_t> pixels, int w, int h) {
  ves::tools::IndexedImage image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  return image;
}

// Run lengths of a picture as a shape: transparent gaps, repeat runs and
// literal stretches, each between its shortest and longest.
struct RUN_MIX {
  int gap_min, gap_max, repeat_min, repeat_max, literal_min, literal_max;
  int gap_share;  // out of 8; the rest is split between repeats and literals
};

// Like a painted picture: long literal stretches and flat areas, few holes.
constexpr RUN_MIX PICTURE_RUNS{1, 8, 8, 160, 16, 127, 1};
// The worst case for the run decoder: short runs of every kind.
constexpr RUN_MIX SHORT_RUNS{1, 8, 3, 62, 1, 24, 3};

std::vector<uint8_t> runs_picture(uint32_t seed, int w, int h, const RUN_MIX& mix) {
  std::vector<uint8_t> p(size_t(w) * h);
  ves::bench::SEQUENCE s{seed};
  auto length = [&](int lo, int hi) { return lo + int(s.next(uint32_t(hi - lo + 1))); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      const int pick = int(s.next(8));
      const int kind = pick < mix.gap_share ? 0 : (pick - mix.gap_share) % 2 + 1;
      const int n = std::min(w - x, kind == 0   ? length(mix.gap_min, mix.gap_max)
                                    : kind == 1 ? length(mix.repeat_min, mix.repeat_max)
                                                : length(mix.literal_min, mix.literal_max));
      const uint8_t colour = uint8_t(1 + s.next(250));
      for (int i = 0; i < n; ++i, ++x)
        p[size_t(y) * w + x] = kind == 0 ? 0 : kind == 1 ? colour : uint8_t(1 + s.next(250));
    }
  }
  return p;
}

std::vector<uint8_t> painted(uint32_t seed, int w, int h) { return runs_picture(seed, w, h, PICTURE_RUNS); }
std::vector<uint8_t> short_runs(uint32_t seed, int w, int h) { return runs_picture(seed, w, h, SHORT_RUNS); }

struct Screen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(WIDTH * HEIGHT);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  CANVAS canvas{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
};

// Eight full-screen pictures made by make from seeds in turn.
std::vector<std::vector<uint8_t>> full_screen_pictures(std::vector<uint8_t> (*make)(uint32_t, int, int)) {
  std::vector<std::vector<uint8_t>> pictures;
  for (uint32_t k = 0; k < 8; ++k) pictures.push_back(make(40 + k, WIDTH, HEIGHT));
  return pictures;
}

// Eight full-screen shapes drawn at 0, 0 in turn, against memcpy of the same
// eight pictures to the screen.
void full_screen(benchmark::State& state, std::vector<uint8_t> (*make)(uint32_t, int, int)) {
  const auto pictures = full_screen_pictures(make);
  ves::tools::ShapeSetWriter writer;
  for (const auto& p : pictures) writer.add_shape(image_of(p, WIDTH, HEIGHT), 0, 0, 0);
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  draw_log.m_Enabled = 0;
  // Each shape, drawn on a screen of colour 0, gives back its picture.
  bool same = true;
  for (int32_t n = 0; n < 8; ++n) {
    std::fill(screen.pixels.begin(), screen.pixels.end(), uint8_t(0));
    draw_shape(&screen.canvas, set.set(), n, 0, 0);
    same = same && screen.pixels == pictures[size_t(n)];
  }
  ves::bench::paired_runs(
      state, "x_memcpy",
      [&] {
        for (int32_t n = 0; n < 8; ++n) draw_shape(&screen.canvas, set.set(), n, 0, 0);
        benchmark::ClobberMemory();
      },
      [&] {
        for (const auto& p : pictures) {
          std::memcpy(screen.pixels.data(), p.data(), p.size());
          benchmark::ClobberMemory();
        }
      });
  draw_log.m_Enabled = 1;
  if (!same) state.SkipWithError("a drawn shape differs from its picture");
}

void BM_FullScreenPictureShapes(benchmark::State& state) {
  full_screen(state, painted);
  ves::bench::print_goal(state, "x_memcpy", 3);
}
BENCHMARK(BM_FullScreenPictureShapes);

std::vector<uint8_t> scene(uint32_t seed, int w, int h) { return ves::bench::scene_with_holes(seed, w, h); }

void BM_FullScreenScenes(benchmark::State& state) { full_screen(state, scene); }
BENCHMARK(BM_FullScreenScenes);

void BM_FullScreenShortRuns(benchmark::State& state) { full_screen(state, short_runs); }
BENCHMARK(BM_FullScreenShortRuns);

void BM_200ClippedSprites(benchmark::State& state) {
  constexpr int SPRITES = 32, SIZE = 32;
  ves::tools::ShapeSetWriter writer;
  std::vector<std::vector<uint8_t>> raw;
  for (uint32_t k = 0; k < SPRITES; ++k) {
    raw.push_back(ves::bench::sprite_picture(k, SIZE, SIZE));
    writer.add_shape(image_of(raw.back(), SIZE, SIZE), 0, 0, 0);
  }
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  // A clip smaller than the screen; the sprites land anywhere on and around
  // it, so most straddle an edge.
  const CANVAS clip{&screen.bitmap, 40, 30, 599, 449};
  // Positions relative to the clip (560 x 420): half of the sprites across
  // its left or right edge, the rest anywhere on it, many across its top or
  // bottom edge.
  const int32_t clip_w = clip.m_Right - clip.m_Left + 1, clip_h = clip.m_Bottom - clip.m_Top + 1;
  int32_t xs[200], ys[200];
  ves::bench::SEQUENCE s;
  for (int i = 0; i < 200; ++i) {
    const bool edge = i % 2 == 0;
    xs[i] = edge ? (i % 4 == 0 ? -SIZE / 2 : clip_w - SIZE / 2) + int32_t(s.next(SIZE / 2)) - SIZE / 4
                 : int32_t(s.next(uint32_t(clip_w - SIZE)));
    ys[i] = -SIZE / 2 + int32_t(s.next(uint32_t(clip_h)));
  }
  auto subject = [&] {
    for (int i = 0; i < 200; ++i) draw_shape(&clip, set.set(), (i * 7) % SPRITES, xs[i], ys[i]);
    benchmark::ClobberMemory();
  };
  auto baseline = [&] {
    for (int i = 0; i < 200; ++i) {
      const uint8_t* sprite = raw[size_t((i * 7) % SPRITES)].data();
      const int x0 = clip.m_Left + xs[i], y0 = clip.m_Top + ys[i];
      for (int y = std::max(y0, clip.m_Top); y < std::min(y0 + SIZE, clip.m_Bottom + 1); ++y) {
        const uint8_t* src = sprite + (y - y0) * SIZE;
        uint8_t* dst = screen.pixels.data() + size_t(y) * WIDTH;
        for (int x = std::max(x0, clip.m_Left); x < std::min(x0 + SIZE, clip.m_Right + 1); ++x)
          if (const uint8_t p = src[x - x0]) dst[x] = p;
      }
    }
    benchmark::ClobberMemory();
  };
  draw_log.m_Enabled = 0;
  // Both sides draw the same pixels.
  subject();
  const std::vector<uint8_t> drawn = screen.pixels;
  std::fill(screen.pixels.begin(), screen.pixels.end(), uint8_t(0));
  baseline();
  const bool same = drawn == screen.pixels;
  ves::bench::paired_runs(state, "x_plain", subject, baseline);
  draw_log.m_Enabled = 1;
  if (!same) state.SkipWithError("the plain blit draws other pixels");
}
BENCHMARK(BM_200ClippedSprites);

void BM_RotatedScaled(benchmark::State& state) {
  constexpr int SHAPES = 8, SIZE = 128;
  ves::tools::ShapeSetWriter writer;
  std::vector<std::vector<uint8_t>> raw;
  for (uint32_t k = 0; k < SHAPES; ++k) {
    raw.push_back(ves::bench::scene_with_holes(500 + k, SIZE, SIZE));
    writer.add_shape(image_of(raw.back(), SIZE, SIZE), 0, SIZE / 2, SIZE / 2);
  }
  const ves::tools::ShapeSetMemory set(writer.finish());
  Screen screen;
  std::vector<uint8_t> scratch(SIZE * SIZE);
  struct Turn {
    int32_t angle, x_scale, y_scale;
  };
  std::vector<Turn> turns;
  ves::bench::SEQUENCE s{9};
  for (int k = 0; k < SHAPES; ++k)
    turns.push_back({int32_t(s.next(3600)), int32_t(65536 + s.next(65536)), int32_t(65536 + s.next(65536))});
  draw_log.m_Enabled = 0;
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (int32_t n = 0; n < SHAPES; ++n) {
          const Turn& t = turns[size_t(n)];
          draw_shape_rotated(&screen.canvas, set.set(), n, 320, 240, scratch.data(), scratch.size(), t.angle,
                             t.x_scale, t.y_scale, 0);
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (int n = 0; n < SHAPES; ++n) {
          const Turn& t = turns[size_t(n)];
          const double a = t.angle * M_PI / 1800.0, sx = t.x_scale / 65536.0, sy = t.y_scale / 65536.0;
          const double c = std::cos(a), si = std::sin(a);
          const double reach = std::hypot(SIZE * sx, SIZE * sy) / 2 + 1;
          const uint8_t* picture = raw[size_t(n)].data();
          for (int y = int(240 - reach); y <= int(240 + reach); ++y) {
            if (y < 0 || y >= HEIGHT) continue;
            for (int x = int(320 - reach); x <= int(320 + reach); ++x) {
              if (x < 0 || x >= WIDTH) continue;
              const double dx = x - 320, dy = y - 240;
              const double u = (c * dx + si * dy) / sx + SIZE / 2, v = (-si * dx + c * dy) / sy + SIZE / 2;
              if (u < 0 || v < 0 || u >= SIZE || v >= SIZE) continue;
              if (const uint8_t p = picture[int(v) * SIZE + int(u)]) screen.pixels[size_t(y) * WIDTH + x] = p;
            }
          }
        }
        benchmark::ClobberMemory();
      });
  draw_log.m_Enabled = 1;
}
BENCHMARK(BM_RotatedScaled);

}  // namespace
