// The flight's lines and vector helpers.
//
// BM_Lines: 200 lines of the target overlay's lengths (10 to 120 pixels),
// half solid and half dashed, half of them reaching past the screen's edge,
// drawn and logged by draw_line, against the same clipped segments drawn
// plainly a pixel a step without shading (x_plain; goal at most 2.0).
// BM_Normalise: vec3_normalise of 1,000 vectors against a plain normalise
// with the hardware square root (x_sqrtf; goal at most 1.2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/bench_timing.h"
#include "space/lines/fast_sqrt.h"
#include "space/lines/lines.h"
#include "space/lines/vectors.h"
#include "space/render/changed_cells.h"

namespace {

constexpr int32_t W = 640, H = 480;

struct SEGMENT {
  int32_t x0, y0, x1, y1, dash;
};

std::vector<SEGMENT> overlay_lines() {
  ves::bench::SEQUENCE seq;
  std::vector<SEGMENT> lines;
  for (int32_t k = 0; k < 200; ++k) {
    const int32_t length = 10 + int32_t(seq.next(111));
    const double a = double(seq.next(3600)) / 3600.0 * 6.283185307179586;
    // Every other line starts near an edge and leaves the screen.
    const int32_t x0 = k % 2 ? int32_t(seq.next(40)) + (seq.next(2) ? 600 : 0) : 100 + int32_t(seq.next(440));
    const int32_t y0 = k % 2 ? int32_t(seq.next(40)) + (seq.next(2) ? 440 : 0) : 100 + int32_t(seq.next(280));
    int32_t x1 = x0 + int32_t(std::lround(length * std::cos(a))), y1 = y0 + int32_t(std::lround(length * std::sin(a)));
    if (k % 2) {
      x1 = x0 < 320 ? x0 - length : x0 + length;
      y1 = y0 < 240 ? y0 - length / 2 : y0 + length / 2;
    }
    lines.push_back({x0, y0, x1, y1, (k / 2) % 2 ? 1 + k % 5 : 0});
  }
  return lines;
}

// A pixel a step from one end to the other, in one colour.
void plain_line(uint8_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t e = dx + dy;
  for (;;) {
    pixels[y0 * W + x0] = colour;
    if (x0 == x1 && y0 == y1) return;
    const int32_t e2 = 2 * e;
    if (e2 >= dy) e += dy, x0 += sx;
    if (e2 <= dx) e += dx, y0 += sy;
  }
}

void BM_Lines(benchmark::State& state) {
  std::vector<uint8_t> pixels(size_t(W * H), 0);
  GFX_BITMAP bitmap{pixels.data(), W - 1, H - 1};
  CANVAS canvas{&bitmap, 0, 0, W - 1, H - 1};
  const std::vector<SEGMENT> lines = overlay_lines();
  // The baseline draws what the clip leaves.
  std::vector<SEGMENT> clipped;
  for (const SEGMENT& s : lines) {
    const CLIPPED_LINE c = clip_line(&canvas, s.x0, s.y0, s.x1, s.y1, 111, 16, 4, s.dash);
    if (c.m_fVisible) clipped.push_back({c.m_X0, c.m_Y0, c.m_X1, c.m_Y1, 0});
  }
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        reset_dirty_lists();
        for (const SEGMENT& s : lines) draw_line(&canvas, s.x0, s.y0, s.x1, s.y1, 111, 16, 4, s.dash);
      },
      [&] {
        for (const SEGMENT& s : clipped) plain_line(pixels.data(), s.x0, s.y0, s.x1, s.y1, 111);
      });
  reset_dirty_lists();
  ves::bench::print_goal(state, "x_plain", 2.0);
}
BENCHMARK(BM_Lines)->Iterations(200);

void BM_Normalise(benchmark::State& state) {
  init_fast_sqrt();
  ves::bench::SEQUENCE seq;
  std::vector<float> in(3000), out(3000);
  for (float& v : in) v = float(seq.next(20001)) / 100.0f - 100.0f;
  ves::bench::paired_runs(
      state, "x_sqrtf",
      [&] {
        for (size_t i = 0; i < in.size(); i += 3) vec3_normalise(&out[i], &in[i]);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        for (size_t i = 0; i < in.size(); i += 3) {
          const float x = in[i], y = in[i + 1], z = in[i + 2];
          const float r = 1.0f / std::sqrt(x * x + y * y + z * z);
          out[i] = x * r, out[i + 1] = y * r, out[i + 2] = z * r;
        }
        benchmark::DoNotOptimize(out.data());
      });
  ves::bench::print_goal(state, "x_sqrtf", 1.2);
}
BENCHMARK(BM_Normalise)->Iterations(200);

}  // namespace
