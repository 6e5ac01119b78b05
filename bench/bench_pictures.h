// Pictures for the benchmarks, made like the game's painted 256-colour
// scenes so that no decoder meets one input over and over: each seed gives
// another layout, other colour ramps and other detail. A scene has a sky of
// dithered bands, a horizon, textured ground, shaded discs (planets, lamps),
// lit boxes with windows (buildings), a stretch of fine noise (a crowd, a
// star field) and flat panels; it uses some 190 to 210 colours, spread over
// the whole picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/bench_timing.h"

namespace ves::bench {

constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480;

// A ramp of n colours starting at first, within 1-255.
struct RAMP {
  int m_First, m_Count;
  uint8_t at(int k) const { return uint8_t(m_First + std::clamp(k, 0, m_Count - 1)); }
};

inline std::vector<uint8_t> scene_picture(uint32_t seed, int w = PICTURE_WIDTH, int h = PICTURE_HEIGHT) {
  SEQUENCE s{seed * 7919u + 17u};
  std::vector<uint8_t> p(size_t(w) * h);
  // Ramps over the palette, placed differently for each seed.
  const int shift = int(s.next(40));
  const RAMP sky{1 + shift, 32}, ground{40 + shift, 48}, stone{96 + shift, 40}, glow{140 + shift, 32},
      detail{176 + shift / 2, 60};
  const int horizon = h / 3 + int(s.next(uint32_t(h / 3)));
  const int band = 6 + int(s.next(10));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v;
      if (y < horizon) {
        // Bands of the sky ramp, each band's edge dithered into the next.
        const int k = y / band;
        const bool dither = (y % band) >= band - 2 && ((x + y) & 1);
        v = sky.at(k + (dither ? 1 : 0));
      } else {
        // Ground: a gradient with a coarse noisy texture.
        const int k = (y - horizon) * ground.m_Count / std::max(h - horizon, 1);
        v = ground.at(k + int(s.next(3)) - 1);
      }
      p[size_t(y) * w + x] = v;
    }
  }
  // Shaded discs.
  for (int n = 2 + int(s.next(4)); n > 0; --n) {
    const int cx = int(s.next(uint32_t(w))), cy = int(s.next(uint32_t(h))), r = 20 + int(s.next(90));
    const int lx = int(s.next(3)) - 1, ly = -1;
    for (int y = std::max(cy - r, 0); y < std::min(cy + r, h); ++y)
      for (int x = std::max(cx - r, 0); x < std::min(cx + r, w); ++x) {
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy >= r * r) continue;
        const int light = ((dx * lx + dy * ly) * glow.m_Count) / (2 * r) + glow.m_Count / 2;
        p[size_t(y) * w + x] = glow.at(light + ((x ^ y) & 1));
      }
  }
  // Lit boxes with rows of windows.
  for (int n = 2 + int(s.next(5)); n > 0; --n) {
    const int bw = 30 + int(s.next(140)), bh = 40 + int(s.next(160));
    const int bx = int(s.next(uint32_t(std::max(w - bw, 1)))), by = std::max(horizon - bh / 2, 0);
    for (int y = by; y < std::min(by + bh, h); ++y)
      for (int x = bx; x < std::min(bx + bw, w); ++x) {
        const bool window = ((x - bx) % 12) > 6 && ((y - by) % 16) > 8;
        p[size_t(y) * w + x] = window ? glow.at(glow.m_Count - 1 - int(s.next(4))) : stone.at((y - by) * stone.m_Count / bh);
      }
  }
  // A stretch of fine detail.
  const int fy = int(s.next(uint32_t(std::max(h - 40, 1)))), fh = 16 + int(s.next(40));
  for (int y = fy; y < std::min(fy + fh, h); ++y)
    for (int x = 0; x < w; ++x)
      if (s.next(4) == 0) p[size_t(y) * w + x] = detail.at(int(s.next(uint32_t(detail.m_Count))));
  // Flat panels (a frame, a text box).
  for (int n = w > 100 && h > 60 ? int(s.next(3)) : 0; n > 0; --n) {
    const int px = int(s.next(uint32_t(w - 100))), py = int(s.next(uint32_t(h - 60)));
    const int ph = 40 + int(s.next(20)), pw = 60 + int(s.next(40));
    const uint8_t c = uint8_t(230 + s.next(25));
    for (int y = py; y < py + ph; ++y) std::fill_n(&p[size_t(y) * w + px], pw, c);
  }
  return p;
}

// The same scene with holes where a shape would leave the screen as it was:
// colour 0 in a few boxes and along a ragged edge.
inline std::vector<uint8_t> scene_with_holes(uint32_t seed, int w = PICTURE_WIDTH, int h = PICTURE_HEIGHT) {
  std::vector<uint8_t> p = scene_picture(seed, w, h);
  SEQUENCE s{seed + 99};
  for (int n = 2 + int(s.next(4)); n > 0; --n) {
    const int hw = std::min(20 + int(s.next(120)), w - 1), hh = std::min(20 + int(s.next(80)), h - 1);
    const int hx = int(s.next(uint32_t(w - hw))), hy = int(s.next(uint32_t(h - hh)));
    for (int y = hy; y < hy + hh; ++y) std::fill_n(&p[size_t(y) * w + hx], hw, uint8_t(0));
  }
  for (int y = 0; y < h; ++y) std::fill_n(&p[size_t(y) * w], int(s.next(12)), uint8_t(0));
  return p;
}

// A sprite: a shaded blob with an outline and a few marks, on colour 0.
inline std::vector<uint8_t> sprite_picture(uint32_t seed, int w, int h) {
  SEQUENCE s{seed * 31u + 5u};
  std::vector<uint8_t> p(size_t(w) * h, 0);
  const int cx = w / 2, cy = h / 2;
  const int rx = w / 2 - 1 - int(s.next(uint32_t(w / 6 + 1))), ry = h / 2 - 1 - int(s.next(uint32_t(h / 6 + 1)));
  const int base = 1 + int(s.next(200));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = double(x - cx) / rx, dy = double(y - cy) / ry, d = dx * dx + dy * dy;
      if (d >= 1.0) continue;
      const uint8_t v = d > 0.8 ? uint8_t(base + 40) : uint8_t(base + int((1.0 - d) * 30) + ((x ^ y) & 1));
      p[size_t(y) * w + x] = v;
    }
  for (int n = int(s.next(6)); n > 0; --n) p[size_t(s.next(uint32_t(h))) * w + s.next(uint32_t(w))] = uint8_t(base + 50);
  return p;
}

}  // namespace ves::bench
