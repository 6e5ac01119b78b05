// The rasteriser's coverage: exact against a reference that samples every
// pixel centre, and watertight where triangles share edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render3d/raster.h"

namespace {

using ves::kit::RASTER_POINT;
using ves::kit::SUBPIXEL;

constexpr int W = 160, H = 120;

// The classic LCG, for repeatable corners.
struct Random {
  uint32_t seed;
  int32_t next(int32_t lo, int32_t hi) {  // lo .. hi inclusive
    seed = seed * 214013u + 2531011u;
    const uint32_t r = (seed >> 8) & 0xFFFFFF;
    return lo + int32_t(r % uint32_t(hi - lo + 1));
  }
};

// Coverage counts of one triangle by the rasteriser.
void cover(std::vector<int>& counts, RASTER_POINT a, RASTER_POINT b, RASTER_POINT c) {
  if (ves::kit::raster_area2(a, b, c) < 0) std::swap(b, c);
  if (ves::kit::raster_area2(a, b, c) == 0) return;
  const RASTER_POINT p[3] = {a, b, c};
  ves::kit::raster_coverage(p, W, H, [&](int32_t row, int32_t lo, int32_t hi) {
    ASSERT_LE(lo, hi);
    for (int32_t x = lo; x <= hi; ++x) counts[size_t(row) * W + size_t(x)]++;
  });
}

// The reference: a pixel centre is covered when it lies inside all three
// edges, or on an edge that is a top edge (horizontal, the inside below it)
// or a left one (the inside to its right), on a screen whose y grows down.
bool reference_covers(RASTER_POINT a, RASTER_POINT b, RASTER_POINT c, int x, int y) {
  const int64_t area = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
  if (area == 0) return false;
  if (area < 0) std::swap(b, c);
  const RASTER_POINT v[3] = {a, b, c};
  const int64_t px = int64_t(x) * SUBPIXEL + SUBPIXEL / 2, py = int64_t(y) * SUBPIXEL + SUBPIXEL / 2;
  for (int i = 0; i < 3; ++i) {
    const RASTER_POINT& s = v[i];
    const RASTER_POINT& e = v[(i + 1) % 3];
    const int64_t cross = int64_t(e.x - s.x) * (py - s.y) - int64_t(e.y - s.y) * (px - s.x);
    if (cross > 0) continue;
    if (cross < 0) return false;
    const bool top = e.y == s.y && e.x > s.x;
    const bool left = e.y < s.y;
    if (!top && !left) return false;
  }
  return true;
}

TEST(Raster, RandomTrianglesMatchTheReference) {
  Random r{12345};
  for (int t = 0; t < 400; ++t) {
    // Corners anywhere from well off the target to inside it, on any
    // subpixel; every fourth one snapped to whole pixels and centres, where
    // ties with the edges happen.
    RASTER_POINT p[3];
    for (RASTER_POINT& q : p) {
      const int32_t span = t % 3 == 0 ? 40 : 400;
      q = {r.next(-span, W * SUBPIXEL / 16 + span) * 16 + r.next(0, 15), r.next(-span, H * SUBPIXEL / 16 + span) * 16};
      if (t % 4 == 0) q = {(q.x / SUBPIXEL) * SUBPIXEL + (t & 8 ? SUBPIXEL / 2 : 0), (q.y / SUBPIXEL) * SUBPIXEL};
    }
    if (t % 5 == 0) p[1].y = p[0].y;  // a horizontal edge
    if (t % 7 == 0) p[2].x = p[1].x;  // a vertical one
    std::vector<int> counts(W * H, 0);
    cover(counts, p[0], p[1], p[2]);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(counts[size_t(y) * W + size_t(x)], reference_covers(p[0], p[1], p[2], x, y) ? 1 : 0)
            << "triangle " << t << " pixel " << x << "," << y;
  }
}

TEST(Raster, NarrowTrianglesMatchTheReference) {
  // At most eight columns wide (the rasteriser's narrow path), short or
  // tall, some across the target's sides and some on whole pixels.
  Random r{777};
  for (int t = 0; t < 2000; ++t) {
    const int32_t cx = r.next(-6, W + 6) * SUBPIXEL, cy = r.next(-6, H + 6) * SUBPIXEL;
    const int32_t wide = (1 + t % 8) * SUBPIXEL / 2, tall = (t % 3 == 0 ? 60 : 1 + t % 9) * SUBPIXEL / 2;
    RASTER_POINT p[3];
    for (RASTER_POINT& q : p) {
      q = {cx + r.next(-wide, wide), cy + r.next(-tall, tall)};
      if (t % 4 == 0) q = {(q.x / SUBPIXEL) * SUBPIXEL + (t & 8 ? SUBPIXEL / 2 : 0), (q.y / SUBPIXEL) * SUBPIXEL};
    }
    if (t % 5 == 0) p[1].y = p[0].y;
    if (t % 7 == 0) p[2].x = p[1].x;
    std::vector<int> counts(W * H, 0);
    cover(counts, p[0], p[1], p[2]);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(counts[size_t(y) * W + size_t(x)], reference_covers(p[0], p[1], p[2], x, y) ? 1 : 0)
            << "triangle " << t << " pixel " << x << "," << y;
  }
}

TEST(Raster, FanCoversEachPixelOnce) {
  // Twelve triangles around an off-grid centre.
  const RASTER_POINT centre{80 * SUBPIXEL + 37, 60 * SUBPIXEL + 101};
  std::vector<RASTER_POINT> rim;
  for (int k = 0; k < 12; ++k) {
    const double a = k * 2 * 3.14159265358979 / 12 + 0.1;
    rim.push_back({centre.x + int32_t(std::lround(std::cos(a) * 50.3 * SUBPIXEL)),
                   centre.y + int32_t(std::lround(std::sin(a) * 47.9 * SUBPIXEL))});
  }
  std::vector<int> counts(W * H, 0);
  for (size_t k = 0; k < rim.size(); ++k) cover(counts, centre, rim[k], rim[(k + 1) % rim.size()]);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int n = counts[size_t(y) * W + size_t(x)];
      ASSERT_LE(n, 1) << x << "," << y;
      // Inside the rim polygon (strictly, by every outer edge), exactly once.
      bool inside = true;
      for (size_t k = 0; k < rim.size(); ++k) {
        const RASTER_POINT& s = rim[k];
        const RASTER_POINT& e = rim[(k + 1) % rim.size()];
        const int64_t px = int64_t(x) * SUBPIXEL + SUBPIXEL / 2, py = int64_t(y) * SUBPIXEL + SUBPIXEL / 2;
        if (int64_t(e.x - s.x) * (py - s.y) - int64_t(e.y - s.y) * (px - s.x) <= 0) inside = false;
      }
      if (inside) {
        ASSERT_EQ(n, 1) << x << "," << y;
      }
    }
}

TEST(Raster, GridsCoverEachPixelOnce) {
  // 9 x 7 grids of quads over more than the target, each quad split along
  // one diagonal or the other: one with its inner corners moved by up to a
  // few pixels, one with every corner on a pixel centre, so that centres lie
  // on the shared edges.
  constexpr int NX = 9, NY = 7;
  for (const bool aligned : {false, true}) {
    Random r{777};
    RASTER_POINT g[NY + 1][NX + 1];
    for (int j = 0; j <= NY; ++j)
      for (int i = 0; i <= NX; ++i) {
        const bool edge = i == 0 || j == 0 || i == NX || j == NY;
        const int32_t jx = edge || aligned ? 0 : r.next(-700, 700), jy = edge || aligned ? 0 : r.next(-700, 700);
        g[j][i] = {(-10 + i * (W + 20) / NX) * SUBPIXEL + SUBPIXEL / 2 + jx,
                   (-10 + j * (H + 20) / NY) * SUBPIXEL + SUBPIXEL / 2 + jy};
      }
    std::vector<int> counts(W * H, 0);
    for (int j = 0; j < NY; ++j)
      for (int i = 0; i < NX; ++i) {
        const RASTER_POINT a = g[j][i], b = g[j][i + 1], c = g[j + 1][i + 1], d = g[j + 1][i];
        if ((i + j) % 2) {
          cover(counts, a, b, c);
          cover(counts, a, c, d);
        } else {
          cover(counts, a, b, d);
          cover(counts, b, c, d);
        }
      }
    for (size_t k = 0; k < counts.size(); ++k) ASSERT_EQ(counts[k], 1) << aligned << " " << k % W << "," << k / W;
  }
}

TEST(Raster, ExtremeCornersStayInTheTarget) {
  // Corners at the far ends of the guard band and slivers along it.
  const int32_t far = ves::kit::GUARD_BAND * SUBPIXEL + W * SUBPIXEL;
  const RASTER_POINT cases[][3] = {
      {{-far, -far}, {far, -far}, {-far, far}},
      {{-far, -far}, {far, far}, {far, far - 1}},
      {{-far, 0}, {far, 1}, {far, 0}},
      {{5, 5}, {6, 5}, {5, 6}},
  };
  for (const auto& c : cases) {
    std::vector<int> counts(W * H, 0);
    cover(counts, c[0], c[1], c[2]);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(counts[size_t(y) * W + size_t(x)], reference_covers(c[0], c[1], c[2], x, y) ? 1 : 0);
  }
}

}  // namespace
