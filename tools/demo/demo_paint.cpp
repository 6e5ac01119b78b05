/*
 * Paints shapes into pictures of palette indices and sets the palette entries that colour them. A
 * Ramp joins the two: set_ramp() fills its entries from dark to light, and the sphere and the ring
 * turn brightness into an index with Ramp::at(). Shapes replace what is under them, so callers
 * paint from back to front, except that stars settle on index 0 alone. Nothing is kept between
 * calls; the same arguments and seed give the same pixels.
 */
#include "tools/demo/demo_paint.h"

#include <algorithm>
#include <cmath>


namespace ves::demo {

using tools::IndexedImage;

uint8_t Ramp::at(double level) const {
  const double t = std::clamp(level, 0.0, 1.0);
  // Level 1.0 would give count, one past the end, hence the limit: of 16 entries, 0.5 picks the
  // ninth and 1.0 the last.
  return uint8_t(first + std::min(count - 1, int32_t(t * count)));
}

IndexedImage blank_image(int32_t width, int32_t height, uint8_t fill) {
  IndexedImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(size_t(width) * size_t(height), fill);
  return img;
}

void set_colour(tools::Palette6& palette, int index, int r, int g, int b) {
  palette[size_t(index) * 3] = uint8_t(std::clamp(r, 0, 63));
  palette[size_t(index) * 3 + 1] = uint8_t(std::clamp(g, 0, 63));
  palette[size_t(index) * 3 + 2] = uint8_t(std::clamp(b, 0, 63));
}

void set_ramp(tools::Palette6& palette, const Ramp& ramp, int r, int g, int b) {
  for (int32_t i = 0; i < ramp.count; ++i) {
    // Dark to the colour over the first three quarters, then toward white.
    const double t = double(i + 1) / ramp.count;
    // Full colour is reached at t = 0.75, and white then rises to 0.6. A component of 40 ends at
    // 40 + 23 * 0.6, rounded to 54.
    const double base = std::min(t / 0.75, 1.0), white = std::max(0.0, (t - 0.75) / 0.25) * 0.6;
    const auto mix = [&](int c) { return int(std::lround(c * base + (63 - c) * white)); };
    set_colour(palette, ramp.first + i, mix(r), mix(g), mix(b));
  }
}

namespace {

uint32_t next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

void put(IndexedImage& image, int32_t x, int32_t y, uint8_t colour) {
  if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.at(x, y) = colour;
}

}  // namespace

// The width, the height and the ramp's count must not be 0, as each is a divisor.
void scatter_stars(IndexedImage& image, uint32_t seed, int32_t count, const Ramp& stars) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = int32_t(next(seed) % uint32_t(image.width));
    const int32_t y = int32_t(next(seed) % uint32_t(image.height));
    const uint8_t colour = uint8_t(stars.first + next(seed) % uint32_t(stars.count));
    // A star on a painted pixel is dropped, but its three draws are spent, so the others keep
    // their places.
    if (image.at(x, y) == 0) image.at(x, y) = colour;
  }
}

void paint_sphere(IndexedImage& image, double cx, double cy, double radius, const Ramp& ramp, double bands,
                  uint32_t seed) {
  const double lx = -0.55, ly = -0.5, lz = 0.67;  // toward the light, about unit length
  // Between 0 and about 6.28, a full turn of the sine.
  const double phase = double(seed % 1000) / 159.0;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      const double dz = std::sqrt(1.0 - d2);
      // The 0.12 keeps the night side from going black; bands then scale the light by 0.6 to 1.0.
      double light = std::max(0.0, dx * lx + dy * ly + dz * lz) * 0.85 + 0.12;
      if (bands > 0) {
        const double wave = std::sin(dx * 3.1 + phase) * 0.25;
        light *= 0.8 + 0.2 * std::sin((dy + wave) * bands * 3.14159 + phase);
      }
      image.at(x, y) = ramp.at(light);
    }
}

void paint_ring(IndexedImage& image, double cx, double cy, double inner, double outer, double tilt, const Ramp& ramp,
                double sphere_radius) {
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      // Dividing by tilt flattens the circle into an ellipse; tilt must not be 0.
      const double dx = x + 0.5 - cx, dy = (y + 0.5 - cy) / tilt;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r < inner || r > outer) continue;
      const double sx = x + 0.5 - cx, sy = y + 0.5 - cy;
      // Skipped pixels keep the sphere, so the sphere has to be painted before its ring.
      const bool behind = dy < 0 && sx * sx + sy * sy < sphere_radius * sphere_radius;
      if (behind) continue;
      // Stays between 0.15 and 0.95, lighter on the left.
      const double band = 0.55 + 0.3 * std::sin((r - inner) * 1.7) + (dx < 0 ? 0.1 : -0.1);
      image.at(x, y) = ramp.at(band);
    }
}

void fill_polygon(IndexedImage& image, const std::vector<Point>& outline, uint8_t colour) {
  for (int32_t y = 0; y < image.height; ++y) {
    const double py = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < outline.size(); ++i) {
      const Point a = outline[i], b = outline[(i + 1) % outline.size()];
      // Skips edges with both ends on one side of the row, level ones included, so the division
      // below is never by 0.
      if ((a.y <= py) == (b.y <= py)) continue;
      crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Fills pixels whose centres lie between the crossings: from 3.2 the first is 3, with its
    // centre at 3.5.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int32_t x = int32_t(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x) put(image, x, y, colour);
  }
}

void fill_disc(IndexedImage& image, double cx, double cy, double radius, uint8_t colour) {
  for (int32_t y = int32_t(cy - radius) - 1; y <= int32_t(cy + radius) + 1; ++y)
    for (int32_t x = int32_t(cx - radius) - 1; x <= int32_t(cx + radius) + 1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) put(image, x, y, colour);
    }
}

void draw_line(IndexedImage& image, Point a, Point b, uint8_t colour) {
  // One step per pixel of the longer axis leaves no gaps; the added 1 avoids dividing by 0 when
  // both points coincide.
  const int32_t steps = int32_t(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1;
  for (int32_t i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    put(image, int32_t(a.x + (b.x - a.x) * t), int32_t(a.y + (b.y - a.y) * t), colour);
  }
}

}  // namespace ves::demo
