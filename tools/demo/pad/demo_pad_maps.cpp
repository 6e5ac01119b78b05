// The demo pad's area maps: the map screen's frame and markers, and per map
// a picture of ground, roads and buildings that builds up line by line,
// with a highlight for each place. The places must stand where
// tools/demo/sources/pad.txt puts them.
#include <cmath>
#include <vector>

#include "tools/demo/pad/demo_pad.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace {

using namespace pad_art;
using tools::IndexedImage;
using tools::ShapeSetWriter;

// The picture's place on the screen and its size; pad coordinates are
// screen coordinates minus (60, 23).
constexpr int32_t PICTURE_X = 152, PICTURE_Y = 91, PICTURE_W = 340, PICTURE_H = 230;
constexpr int32_t PAD_X = 60, PAD_Y = 23;
constexpr int32_t BUILD_STEPS = 10;
constexpr int32_t MAP_COUNT = 9;

struct PLACE_ART {
  int32_t x, y;  // pad coordinates
  int32_t side;  // 0 label to the right
};
// Map k's places, as pad.txt lists them.
const std::vector<PLACE_ART> MAP_PLACES[MAP_COUNT] = {
    {{160, 110, 0}, {250, 200, 0}, {380, 250, 1}},  // the spaceport: field, plaza, bar
    {{262, 183, 0}}, {{230, 150, 0}}, {{300, 210, 1}}, {{200, 230, 0}},
    {{330, 130, 1}}, {{262, 183, 0}}, {{220, 190, 0}},
    {{200, 150, 0}},  // the moon's base
};

// A place's point in the picture.
double px(const PLACE_ART& p) { return p.x + PAD_X - PICTURE_X; }
double py(const PLACE_ART& p) { return p.y + PAD_Y - PICTURE_Y; }

// Ground with a faint grid, roads from each place to the next, and a
// cluster of buildings round each place.
IndexedImage full_picture(int32_t map) {
  IndexedImage img = blank_image(PICTURE_W, PICTURE_H, SCREEN.at(0.18));
  const Ramp& ground = map == MAP_COUNT - 1 ? GREY : SCREEN;
  uint32_t seed = 7u + uint32_t(map);
  auto next = [&seed](int32_t n) {
    seed = seed * 1103515245u + 12345u;
    return int32_t((seed >> 16) % uint32_t(n));
  };
  for (int32_t y = 0; y < PICTURE_H; ++y)
    for (int32_t x = 0; x < PICTURE_W; ++x) {
      const double wave = 0.5 + 0.5 * std::sin(x * 0.03 + map) * std::cos(y * 0.04 - map);
      const bool grid = x % 20 == 0 || y % 20 == 0;
      img.at(x, y) = ground.at(0.14 + 0.08 * wave + (grid ? 0.05 : 0));
    }
  const std::vector<PLACE_ART>& places = MAP_PLACES[map];
  for (size_t i = 0; i + 1 < places.size(); ++i) {
    const Point a{px(places[i]), py(places[i])}, b{px(places[i + 1]), py(places[i + 1])};
    for (double d = -1.5; d <= 1.5; d += 0.5) draw_line(img, {a.x + d, a.y}, {b.x + d, b.y}, AMBER.at(0.35));
  }
  for (const PLACE_ART& p : places)
    for (int32_t k = 0; k < 6; ++k) {
      const double bx = px(p) + (next(60) - 30), by = py(p) + (next(40) - 20);
      const double w = 6 + next(10), h = 5 + next(8);
      fill_polygon(img, {{bx, by}, {bx + w, by}, {bx + w, by + h}, {bx, by + h}}, GREY.at(0.35 + 0.05 * k));
    }
  for (int32_t e = 0; e < PICTURE_W; ++e) img.at(e, 0) = img.at(e, PICTURE_H - 1) = SCREEN.at(0.7);
  for (int32_t e = 0; e < PICTURE_H; ++e) img.at(0, e) = img.at(PICTURE_W - 1, e) = SCREEN.at(0.7);
  return img;
}

// Build-up frame n: the rows down to n tenths of the picture, a bright scan
// line at their edge; frame 0 the outline only.
IndexedImage build_up(const IndexedImage& full, int32_t n) {
  IndexedImage img = blank_image(PICTURE_W, PICTURE_H, CLEAR);
  const int32_t rows = PICTURE_H * n / BUILD_STEPS;
  for (int32_t y = 0; y < PICTURE_H; ++y)
    for (int32_t x = 0; x < PICTURE_W; ++x) {
      const bool edge = x == 0 || y == 0 || x == PICTURE_W - 1 || y == PICTURE_H - 1;
      if (y < rows || edge) img.at(x, y) = full.at(x, y);
      if (n < BUILD_STEPS && y >= rows - 2 && y < rows) img.at(x, y) = AMBER.at(0.8);
    }
  return img;
}

// A place's highlight: a ring round its point. The area map draws it at
// (x - 34, y - 10) for a label on the right, else at (x + 58, y - 10),
// which the anchor turns into the point.
void add_highlight(ShapeSetWriter& set, const PLACE_ART& p) {
  constexpr int32_t SIZE = 19, MIDDLE = 9;
  IndexedImage img = blank_image(SIZE, SIZE, CLEAR);
  fill_disc(img, MIDDLE + 0.5, MIDDLE + 0.5, 9, AMBER.at(0.9));
  fill_disc(img, MIDDLE + 0.5, MIDDLE + 0.5, 6.5, CLEAR);
  const int32_t draw_x = p.side == 0 ? -34 : 58, draw_y = -10;
  set.add_shape(img, CLEAR, MIDDLE - (PAD_X - draw_x), MIDDLE - (PAD_Y - draw_y));
}

IndexedImage marker(int32_t size, const Ramp& ramp, bool hollow) {
  IndexedImage img = blank_image(size, size, CLEAR);
  const double c = size / 2.0;
  fill_disc(img, c, c, c, ramp.at(0.9));
  if (hollow) fill_disc(img, c, c, c - 2.5, CLEAR);
  return img;
}

tools::Bytes marks_set() {
  ShapeSetWriter set;
  IndexedImage frame = pad_screen_area(-1, 1.0);
  draw_pad_panel(frame, 140, 84, 504, 330);
  set.add_shape(frame, CLEAR, 0, 0);                            // 0 the frame, at (60, 23)
  set.add_shape(marker(9, AMBER, false), CLEAR, 4, 4);          // 1 a place
  set.add_shape(marker(11, RED, false), CLEAR, 5, 5);           // 2 the current place
  set.add_shape(marker(21, BLUE, true), CLEAR, 10, 10);         // 3 the selection
  return set.finish();
}

tools::Bytes picture_set(int32_t map) {
  ShapeSetWriter set;
  const IndexedImage full = full_picture(map);
  for (int32_t n = 0; n <= BUILD_STEPS; ++n) set.add_shape(build_up(full, n), CLEAR, 0, 0);
  for (const PLACE_ART& p : MAP_PLACES[map]) add_highlight(set, p);
  return set.finish();
}

}  // namespace

std::optional<tools::Bytes> pad_map_shape_set(const std::string& name) {
  if (name == "map-marks") return marks_set();
  const std::string prefix = "map-";
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const int32_t map = name.back() - '0';
  if (map < 0 || map >= MAP_COUNT) return std::nullopt;
  return picture_set(map);
}

}  // namespace ves::demo
