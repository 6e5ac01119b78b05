// The demo's star field, flare and map shapes, anchored at their centres:
//   35-38   the flare's rings, lit over the scene (shaded): 35 a soft disc,
//           36 a ring, 37 a small ring, 38 a wide faint ring
//   39      a nav point; 40 the sun, whose pixel at the draw point is 254;
//           41-42 bright stars
//   43-50   the markers of planets 0-7, 51 of the others
//   53      the own ship; 55 a station; 56 a gate
#include "tools/demo/space/demo_map_art.h"

#include <algorithm>
#include <cmath>

#include "tools/demo/space/demo_space_palette.h"

namespace ves::demo {

namespace {

using tools::IndexedImage;

constexpr uint8_t GREY = 14, WHITE_STAR = 222, SUN = 254, GREEN = 32, AMBER = 64, BLUE = 48, FLAME = 80;

IndexedImage square(int32_t size) {
  IndexedImage img;
  img.width = img.height = size;
  img.pixels.assign(size_t(size) * size_t(size), 0);
  return img;
}

// A disc of the radius shaded from the ramp's top at its centre down by
// fall shades at its rim (fall 0: one colour).
IndexedImage disc(int32_t radius, uint8_t top, int32_t fall) {
  IndexedImage img = square(2 * radius + 1);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      const double d = std::hypot(x - radius, y - radius);
      if (d <= radius + 0.3) img.at(x, y) = uint8_t(top - int32_t(fall * d / std::max(1, radius)));
    }
  return img;
}

IndexedImage ring(int32_t radius, int32_t width, uint8_t colour) {
  IndexedImage img = square(2 * radius + 1);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      const double d = std::hypot(x - radius, y - radius);
      if (d <= radius + 0.3 && d > radius - width) img.at(x, y) = colour;
    }
  return img;
}

IndexedImage cross(int32_t arm, uint8_t colour) {
  IndexedImage img = square(2 * arm + 1);
  for (int32_t k = 0; k < img.width; ++k) img.at(k, arm) = img.at(arm, k) = colour;
  return img;
}

IndexedImage ship_mark() {
  IndexedImage img = square(9);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 4 - y / 2; x <= 4 + y / 2; ++x) img.at(x, y) = uint8_t(GREEN + 15 - y / 3);
  return img;
}

IndexedImage box_mark(uint8_t colour) {
  IndexedImage img = square(7);
  for (int32_t k = 0; k < 7; ++k) img.at(k, 0) = img.at(k, 6) = img.at(0, k) = img.at(6, k) = colour;
  return img;
}

// Planets 0-7 each in a ramp of their own.
constexpr uint8_t PLANET_RAMPS[8] = {160, 176, 128, 144, 32, 64, 112, 96};

}  // namespace

bool add_map_shape(tools::ShapeSetWriter& set, int32_t n) {
  IndexedImage img;
  switch (n) {
    case 35: img = disc(9, FLAME + 3, 3); break;
    case 36: img = ring(14, 2, FLAME + 4); break;
    case 37: img = ring(6, 2, FLAME + 6); break;
    case 38: img = ring(26, 3, FLAME + 2); break;
    case 39: img = cross(1, GREY); break;
    case 40: {
      img = disc(5, FLAME + 15, 4);
      img.at(5, 5) = SUN;
      break;
    }
    case 41: img = cross(1, WHITE_STAR); break;
    case 42: img = cross(2, WHITE_STAR); break;
    case 51: img = disc(3, GREY + 8, 4); break;
    case 53: img = ship_mark(); break;
    case 55: img = box_mark(AMBER + 14); break;
    case 56: img = ring(4, 1, BLUE + 15); break;
    default:
      if (n < 43 || n > 50) return false;
      img = disc(4, uint8_t(PLANET_RAMPS[n - 43] + 15), 8);
  }
  set.add_shape(img, 0, img.width / 2, img.height / 2);
  return true;
}

}  // namespace ves::demo
