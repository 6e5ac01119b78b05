// credits.iff of the demo discs: pictures of ships, planets and stations
// painted here, the texts of credits_texts.txt beside this file, and two
// fonts. One palette serves both palette entries; the closing page's has a
// golden ink.
//   0       black
//   1-4     the text ink, dark to light (glyph values 1-4 through the map)
//   5-228   seven ramps of 32: steel, ocean, ember, leaf, sand, violet, ice
//   229-236 star greys
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_paint.h"
#include "tools/writers/game/credits_writer.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::demo::blank_image;
using ves::demo::Point;
using ves::demo::Ramp;
using ves::tools::IndexedImage;

// First index and length of each ramp. They follow one another without gaps (5 + 7 x 32 = 229,
// where the stars begin), so lengthening one means moving all those after it.
constexpr Ramp STEEL{5, 32}, OCEAN{37, 32}, EMBER{69, 32}, LEAF{101, 32}, SAND{133, 32}, VIOLET{165, 32},
    ICE{197, 32}, STARS{229, 8};
constexpr int32_t PICTURE_W = 162, PICTURE_H = 200;

// The ink levels v are 27, 39, 51 and 63, the last being the most a six-bit component holds. The
// brightest golden ink is therefore 63, 52, 21. Only these four entries depend on golden_ink, so
// the pictures look the same under either palette.
ves::tools::Palette6 credits_palette(bool golden_ink) {
  ves::tools::Palette6 p{};
  for (int i = 0; i < 4; ++i) {
    const int v = 27 + 12 * i;
    if (golden_ink)
      ves::demo::set_colour(p, 1 + i, v, v * 5 / 6, v / 3);
    else
      ves::demo::set_colour(p, 1 + i, v * 7 / 8, v * 9 / 10, v);
  }
  ves::demo::set_ramp(p, STEEL, 34, 38, 44);
  ves::demo::set_ramp(p, OCEAN, 10, 26, 56);
  ves::demo::set_ramp(p, EMBER, 60, 24, 6);
  ves::demo::set_ramp(p, LEAF, 14, 44, 18);
  ves::demo::set_ramp(p, SAND, 52, 40, 24);
  ves::demo::set_ramp(p, VIOLET, 40, 20, 52);
  ves::demo::set_ramp(p, ICE, 30, 52, 58);
  // The last star grey is 59, 59, 63, just inside the six-bit range; a larger step or a ninth star
  // would leave it.
  for (int i = 0; i < STARS.count; ++i) ves::demo::set_colour(p, STARS.first + i, 24 + 5 * i, 24 + 5 * i, 28 + 5 * i);
  return p;
}

// The common ground of the full-size pictures. It has to be painted first, since everything else
// is laid over the stars.
IndexedImage sky(uint32_t seed) {
  IndexedImage img = blank_image(PICTURE_W, PICTURE_H, 0);
  ves::demo::scatter_stars(img, seed, 90, STARS);
  return img;
}

// The one seed goes to both the stars and the sphere, so changing it alters the sky as well as the
// planet.
IndexedImage planet(const Ramp& ramp, double radius, double bands, uint32_t seed) {
  IndexedImage img = sky(seed);
  ves::demo::paint_sphere(img, PICTURE_W / 2.0, PICTURE_H / 2.0, radius, ramp, bands, seed);
  return img;
}

// The ring is painted after the body and scales with it: a radius of 44 gives a ring from 57.2 to
// 83.6. The planet's own radius is passed last, where the wheel station, which has no planet,
// passes 0.
IndexedImage ringed_planet(const Ramp& body, const Ramp& ring, double radius, uint32_t seed) {
  IndexedImage img = planet(body, radius, 4, seed);
  ves::demo::paint_ring(img, PICTURE_W / 2.0, PICTURE_H / 2.0, radius * 1.3, radius * 1.9, 0.3, ring, radius);
  return img;
}

// A world and its moon.
IndexedImage twin_planets() {
  IndexedImage img = sky(71);
  ves::demo::paint_sphere(img, 70, 110, 52, OCEAN, 3, 5);
  ves::demo::paint_sphere(img, 128, 48, 17, STEEL, 0, 0);
  return img;
}

// A wheel station: rim, hub and spokes, seen tilted.
IndexedImage wheel_station(uint32_t seed) {
  IndexedImage img = sky(seed);
  const double cx = PICTURE_W / 2.0, cy = PICTURE_H / 2.0;
  ves::demo::paint_ring(img, cx, cy, 52, 66, 0.45, STEEL, 0);
  // Six spokes, 60 degrees apart and turned by 0.3 radians. The vertical part is scaled by 0.45,
  // the tilt given to the rim, so that the ends at 58 land inside the rim's band of 52 to 66.
  for (int k = 0; k < 6; ++k) {
    const double a = k * 3.14159 / 3 + 0.3;
    ves::demo::draw_line(img, {cx, cy}, {cx + 58 * std::cos(a), cy + 58 * 0.45 * std::sin(a)}, STEEL.at(0.7));
  }
  // The hub comes after the spokes to cover the point where they meet.
  ves::demo::paint_sphere(img, cx, cy, 16, STEEL, 0, 0);
  // Ten lamps, 36 degrees apart, on the middle of the rim: (52 + 66) / 2 = 59. They need the same
  // 0.45 tilt to stay on it.
  for (int k = 0; k < 10; ++k) {
    const double a = k * 3.14159 / 5;
    ves::demo::fill_disc(img, cx + 59 * std::cos(a), cy + 59 * 0.45 * std::sin(a), 1.5, ICE.at(0.95));
  }
  return img;
}

// A spindle station: a long lit cylinder with panel bands and docking arms.
IndexedImage spindle_station(bool arms) {
  // The two variants take different seeds so that their skies differ.
  IndexedImage img = sky(arms ? 19 : 23);
  const int32_t left = 56, right = 106, top = 22, bottom = 178;
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) {
      // u runs from -1 at the left edge to 1 at the right. The square root is the profile of a
      // round surface, and the second factor falls from 1.25 to 0.55 across it, which puts the
      // light on the left. The 0.05 keeps the edges from going fully black.
      const double u = (x - left) / double(right - left) * 2 - 1;
      double light = std::sqrt(std::max(0.0, 1 - u * u)) * (0.9 - 0.35 * u) + 0.05;
      // The first three rows of every 26 are darkened as the seams between panels: rows 22-24,
      // 48-50 and so on.
      if ((y - top) % 26 < 3) light *= 0.55;
      img.at(x, y) = STEEL.at(light);
    }
  // Windows start ten rows below the top and repeat with the same step of 26 as the seams, so they
  // never fall on one. Each row has four, at x 64, 73, 82 and 91.
  for (int32_t y = top + 10; y < bottom; y += 26)
    for (int32_t x = left + 8; x < right - 6; x += 9) img.at(x, y) = EMBER.at(0.9);
  if (arms) {
    for (int side = -1; side <= 1; side += 2) {
      // The arms reach 40 pixels out, to x 16 and 146. With the pods' four pixels either side,
      // they end at 12 and 150, inside the 162-pixel picture.
      const double x0 = side < 0 ? left : right, x1 = x0 + side * 40;
      ves::demo::fill_polygon(img, {{x0, 90}, {x1, 84}, {x1, 92}, {x0, 102}}, STEEL.at(0.45));
      ves::demo::fill_polygon(img, {{x1 - 4, 74}, {x1 + 4, 74}, {x1 + 4, 104}, {x1 - 4, 104}}, STEEL.at(0.6));
    }
  }
  return img;
}

// Ships face up the picture. Each hull is a list of facets from dark to
// light; engines glow below.
struct Facet {
  // Corners in picture pixels, not relative to the ship.
  std::vector<Point> outline;
  // Position along the hull's ramp, a higher value being lighter.
  double light;
};

// Later shapes cover earlier ones, so the order matters: the engine glows go down first, each a
// dim disc with a brighter core, then the facets in list order.
IndexedImage ship(const std::vector<Facet>& facets, const std::vector<Point>& engines, const Ramp& hull,
                  uint32_t seed) {
  IndexedImage img = sky(seed);
  for (const Point& e : engines) {
    ves::demo::fill_disc(img, e.x, e.y, 7, EMBER.at(0.55));
    ves::demo::fill_disc(img, e.x, e.y, 4, EMBER.at(0.95));
  }
  for (const Facet& f : facets) ves::demo::fill_polygon(img, f.outline, hull.at(f.light));
  return img;
}

// The halves mirror each other about x = 81, the middle of the picture, with the left ones
// lighter, as if lit from that side. The small bright facet is last because it lies across both
// halves.
IndexedImage fighter() {
  return ship({{{{81, 20}, {40, 150}, {81, 130}}, 0.8},
               {{{81, 20}, {122, 150}, {81, 130}}, 0.45},
               {{{40, 150}, {18, 172}, {62, 160}}, 0.6},
               {{{122, 150}, {144, 172}, {100, 160}}, 0.35},
               {{{81, 60}, {74, 100}, {88, 100}}, 0.95}},
              {{66, 156}, {96, 156}}, STEEL, 3);
}

IndexedImage interceptor() {
  return ship({{{{81, 14}, {10, 170}, {81, 146}}, 0.75},
               {{{81, 14}, {152, 170}, {81, 146}}, 0.4},
               {{{81, 50}, {72, 110}, {90, 110}}, 0.98}},
              {{81, 158}}, VIOLET, 29);
}

IndexedImage freighter() {
  std::vector<Facet> facets = {{{{60, 16}, {102, 16}, {108, 40}, {54, 40}}, 0.85}};
  // Each pair of hold facets is 26 high in a step of 30, leaving four-pixel gaps where the sky
  // shows. The last pair ends at 160, four above the tail at 164, so another pair would need the
  // tail and engines moved down.
  for (int i = 0; i < 4; ++i) {
    const double y = 44 + 30 * i;
    facets.push_back({{{48, y}, {81, y}, {81, y + 26}, {48, y + 26}}, 0.7});
    facets.push_back({{{81, y}, {114, y}, {114, y + 26}, {81, y + 26}}, 0.4});
  }
  facets.push_back({{{56, 164}, {106, 164}, {112, 178}, {50, 178}}, 0.3});
  return ship(facets, {{62, 184}, {81, 184}, {100, 184}}, SAND, 37);
}

IndexedImage shuttle() {
  return ship({{{{81, 30}, {56, 70}, {56, 160}, {81, 168}}, 0.8},
               {{{81, 30}, {106, 70}, {106, 160}, {81, 168}}, 0.45},
               {{{56, 110}, {26, 160}, {56, 156}}, 0.6},
               {{{106, 110}, {136, 160}, {106, 156}}, 0.3},
               {{{70, 56}, {92, 56}, {88, 72}, {74, 72}}, 0.97}},
              {{70, 172}, {92, 172}}, LEAF, 43);
}

// The closing page's emblem: a small ringed world.
IndexedImage emblem() {
  // The ring's outer radius of 29 just fits the half width of 31.
  IndexedImage img = blank_image(62, 62, 0);
  ves::demo::paint_sphere(img, 31, 31, 17, SAND, 3, 9);
  ves::demo::paint_ring(img, 31, 31, 21, 29, 0.35, ICE, 17);
  return img;
}

// A source that cannot be read ends the whole build with status 1, so callers need not check the
// result.
std::string read_source(const std::string& name) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/" + name;
  const auto bytes = ves::tools::read_file(path);
  if (!bytes) {
    std::fprintf(stderr, "make_demo: %s: cannot read\n", path.c_str());
    std::exit(1);
  }
  return std::string(bytes->begin(), bytes->end());
}

void write_credits(const ves::demo::Paths& paths) {
  ves::tools::CreditsSource source;
  source.font1 = ves::tools::demo_font(24);
  source.font2 = ves::tools::demo_font(16);
  source.palette = credits_palette(false);
  source.closing_palette = credits_palette(true);
  // The map is the identity, so glyph values 1-4 land directly on palette entries 1-4, where both
  // palettes keep their ink.
  for (int i = 0; i < 256; ++i) source.colour_map[size_t(i)] = uint8_t(i);
  // The position in this list decides the slot, and the numbers at the side are the slot plus 2 up
  // to 15; the emblem, 17, follows directly in slot 14. Removing a row would still compile but
  // shift the later pictures and leave the last one empty.
  const IndexedImage pictures[ves::tools::CREDIT_PICTURE_COUNT] = {
      ringed_planet(SAND, ICE, 44, 2),   // 2
      planet(OCEAN, 58, 3, 11),          // 3
      planet(EMBER, 56, 6, 17),          // 4
      wheel_station(7),                  // 5
      fighter(),                         // 6
      planet(ICE, 40, 0, 13),            // 7
      freighter(),                       // 8
      planet(VIOLET, 60, 9, 31),         // 9
      spindle_station(false),            // 10
      interceptor(),                     // 11
      twin_planets(),                    // 12
      shuttle(),                         // 13
      spindle_station(true),             // 14
      ringed_planet(LEAF, SAND, 40, 53), // 15
      emblem(),                          // 17
  };
  for (size_t n = 0; n < ves::tools::CREDIT_PICTURE_COUNT; ++n) source.pictures[n].image = pictures[n];
  source.texts = read_source("credits_texts.txt");
  std::string error;
  // The texts are checked here, before any disc is written, so a bad source leaves the existing
  // credits files alone.
  const auto file = ves::tools::write_credits(source, &error);
  if (!file) {
    std::fprintf(stderr, "make_demo: credits_texts.txt: %s\n", error.c_str());
    std::exit(1);
  }
  for (const std::string& disc : paths.disc) ves::tools::write_file(disc + "/credits.iff", *file);
}

}  // namespace

DEMO_STEP(credits, "credits", write_credits);
