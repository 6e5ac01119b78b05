// Painting helpers of the demo's pictures: blank images, stars, shaded
// spheres, rings and polygons (texts: demo_draw.h).
// Colours are palette indices; a ramp is a run of palette entries from dark
// to light.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/png_image.h"

namespace ves::demo {

// A run of palette entries from dark (first) to light.
struct Ramp {
  uint8_t first;
  int32_t count;
  // The entry at brightness 0-1 (clamped).
  uint8_t at(double level) const;
};

tools::IndexedImage blank_image(int32_t width, int32_t height, uint8_t fill);

// Sets the entries of the ramp from near black through the colour (6-bit) to
// a light tint of it.
void set_ramp(tools::Palette6& palette, const Ramp& ramp, int r, int g, int b);
void set_colour(tools::Palette6& palette, int index, int r, int g, int b);

// Scatters count stars of the ramp's colours over the image where it is 0.
void scatter_stars(tools::IndexedImage& image, uint32_t seed, int32_t count, const Ramp& stars);

// A lit sphere: light from the upper left. bands > 0 adds latitude bands of
// that many turns, moved by a wave of the given seed.
void paint_sphere(tools::IndexedImage& image, double cx, double cy, double radius, const Ramp& ramp, double bands,
                  uint32_t seed);
// A flat ring around (cx, cy), seen tilted: an ellipse annulus of radii
// inner-outer squashed by tilt (0-1). The half behind the sphere of the given
// radius (the upper one) is not drawn over it.
void paint_ring(tools::IndexedImage& image, double cx, double cy, double inner, double outer, double tilt,
                const Ramp& ramp, double sphere_radius);

struct Point {
  double x, y;
};
// A filled polygon (any simple outline) of one colour.
void fill_polygon(tools::IndexedImage& image, const std::vector<Point>& outline, uint8_t colour);
// A filled disc of one colour.
void fill_disc(tools::IndexedImage& image, double cx, double cy, double radius, uint8_t colour);
// A straight line one pixel wide.
void draw_line(tools::IndexedImage& image, Point a, Point b, uint8_t colour);

}  // namespace ves::demo
