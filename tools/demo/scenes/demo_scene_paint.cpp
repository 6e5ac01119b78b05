/*
 * Draws simple figures into images of palette indices. Discs, lines and speckles set their pixels
 * through one bounds check, polygons do too, while rectangles clamp their corners, so callers may
 * pass coordinates outside the image. The gradients are built from one-pixel rectangles, and text
 * goes through the engine's drawing routines on a canvas laid over the same pixels. Nothing is
 * kept between calls, and later figures simply overwrite earlier ones.
 */
#include "tools/demo/scenes/demo_scene_paint.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/text/text.h"

namespace ves::demo {

namespace {

void put(IndexedImage& img, int x, int y, uint8_t colour) {
  if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = colour;
}

// Both ends are exact: i = 0 gives first and i = n - 1 gives the last colour. For 48 colours over
// 301 rows, row 150 gets 150 * 47 / 300 = 23. A single row takes first, avoiding a division by
// zero.
uint8_t along(int first, int count, int i, int n) {
  return uint8_t(first + (n <= 1 ? 0 : i * (count - 1) / (n - 1)));
}

}  // namespace

void ramp(Palette6& palette, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1) {
  for (int i = 0; i < count; ++i) {
    const int d = count > 1 ? count - 1 : 1;
    palette[size_t(first + i) * 3] = uint8_t(r0 + (r1 - r0) * i / d);
    palette[size_t(first + i) * 3 + 1] = uint8_t(g0 + (g1 - g0) * i / d);
    palette[size_t(first + i) * 3 + 2] = uint8_t(b0 + (b1 - b0) * i / d);
  }
}

IndexedImage blank(int width, int height, uint8_t fill) {
  IndexedImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(size_t(width) * size_t(height), fill);
  return img;
}

void fill_rect(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour) {
  // Reversed corners leave the loop empty; the fully open door relies on this.
  for (int y = std::max(y0, 0); y <= std::min(y1, img.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, img.width - 1); ++x) img.at(x, y) = colour;
}

void frame_rect(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour) {
  line(img, x0, y0, x1, y0, colour);
  line(img, x0, y1, x1, y1, colour);
  line(img, x0, y0, x0, y1, colour);
  line(img, x1, y0, x1, y1, colour);
}

void vertical_ramp(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int count) {
  for (int y = y0; y <= y1; ++y) fill_rect(img, x0, y, x1, y, along(first, count, y - y0, y1 - y0 + 1));
}

void horizontal_ramp(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int count) {
  for (int x = x0; x <= x1; ++x) fill_rect(img, x, y0, x, y1, along(first, count, x - x0, x1 - x0 + 1));
}

void fill_disc(IndexedImage& img, double cx, double cy, double rx, double ry, uint8_t colour) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      // Tests the pixel's centre, hence the 0.5. Both radii must be above zero.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) put(img, x, y, colour);
    }
}

void shaded_disc(IndexedImage& img, double cx, double cy, double r, int first, int count) {
  for (int i = 0; i < count; ++i) {
    // Each disc is smaller and shifted up and left, yet stays inside the one before, so the
    // highlight sits off-centre.
    const double k = 1.0 - double(i) / count;
    fill_disc(img, cx - r * (1 - k) * 0.3, cy - r * (1 - k) * 0.3, r * k, r * k, uint8_t(first + i));
  }
}

void fill_polygon(IndexedImage& img, const std::vector<std::pair<double, double>>& points, uint8_t colour) {
  for (int y = 0; y < img.height; ++y) {
    const double py = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& [ax, ay] = points[i];
      const auto& [bx, by] = points[(i + 1) % points.size()];
      // Counting one end of an edge but not the other makes a shared corner count once, and skips
      // level edges, whose by - ay would be zero.
      if ((ay <= py) != (by <= py)) xs.push_back(ax + (py - ay) * (bx - ax) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) put(img, x, y, colour);
  }
}

void line(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  for (int err = dx + dy;;) {
    put(img, x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    // Both tests use the same e2, so one pass can step in x and y together, giving a diagonal
    // move.
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void speckle(IndexedImage& img, int x0, int y0, int x1, int y1, int n, int first, int count, uint32_t seed) {
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = x0 + int((seed >> 8) % uint32_t(x1 - x0 + 1));
    // A second step keeps y from repeating x's bits; the colour then comes from higher bits of y's
    // seed.
    seed = seed * 1103515245u + 12345u;
    const int y = y0 + int((seed >> 8) % uint32_t(y1 - y0 + 1));
    put(img, x, y, uint8_t(first + int((seed >> 20) % uint32_t(count))));
  }
}

void text(IndexedImage& img, int x, int y, const tools::Bytes& font, const std::string& s, int ink, bool centred) {
  GFX_BITMAP bitmap{img.pixels.data(), img.width - 1, img.height - 1};
  const CANVAS canvas{&bitmap, 0, 0, img.width - 1, img.height - 1};
  // The font data points into this copy, so it must live until draw_string returns.
  tools::Bytes copy = font;
  FONT_DATA data{copy.data(), uint32_t(copy.size())};
  uint8_t map[256];
  // With ink 156, level 1 is drawn as 156 and level 2 as 157; level 0 leaves the background.
  for (int i = 0; i < 256; ++i) map[i] = i == 0 ? TEXT_TRANSPARENT : uint8_t(ink + i - 1);
  if (centred) {
    int width = 0;
    for (unsigned char c : s) width += int(glyph_width(&data, c));
    x -= width / 2;
  }
  draw_string(&canvas, x, y, &data, s.c_str(), map);
}

IndexedImage crop(const IndexedImage& img, int x, int y, int w, int h) {
  IndexedImage out = blank(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < img.width && y + j < img.height) out.at(i, j) = img.at(x + i, y + j);
  return out;
}

}  // namespace ves::demo
