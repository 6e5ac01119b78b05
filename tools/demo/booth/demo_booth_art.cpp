// The demo booth's pictures, drawn here: the terminal's logo (LOG1), the
// opening tiles (LOG2), the standard shapes (STD_: button shadow, menu
// backgrounds, cursor and glow), the menu (MENU) and the commodity
// exchange's panel (COMM).
//
// Every booth palette shares entries 0-191, so that the standard shapes and
// the tiles look the same under any of them: 1-4 the text ink (colour map 0
// draws glyph values 1-4 as these), 5-15 interface colours, 16-31 a grey
// ramp and 32-191 ten ramps of 16 colours, dark to bright (the text colour
// maps 16-35 draw in their tops). Entries 192-254 are each picture's own;
// 255 stays unused, the transparent colour of opaque pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/booth/demo_ship_art.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/scenes/demo_scene_paint.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace {

using tools::Bytes;
using tools::IndexedImage;
using tools::Palette6;
using tools::ShapeSetWriter;

constexpr double PI = 3.141592653589793;
constexpr uint8_t CLEAR = 0;     // transparent in cut-out shapes
constexpr uint8_t OPAQUE = 255;  // transparent in pictures (never drawn)

// Interface colours.
constexpr uint8_t UI_DARK_TEAL = 5, UI_PALE = 9, UI_WHITE = 10;
constexpr uint8_t UI_BLACK = 13, UI_NIGHT = 14;
constexpr uint8_t GREY = 16;  // 16-31
// The ramps, by the number the colour maps give them (2-11); level 0-15.
enum RAMP : int { RED = 2, ORANGE, AMBER, LIME, GREEN, TEAL, BLUE, CYAN, MINT, VIOLET };
constexpr uint8_t ramp(int r, int level) { return uint8_t(16 * r + std::clamp(level, 0, 15)); }
constexpr uint8_t OWN = 192;  // 192-254: the picture's own colours
constexpr int OWN_COUNT = 63;

void put(Palette6& p, int i, double r, double g, double b) {
  p[size_t(3 * i)] = uint8_t(std::clamp(std::lround(r), 0L, 63L));
  p[size_t(3 * i + 1)] = uint8_t(std::clamp(std::lround(g), 0L, 63L));
  p[size_t(3 * i + 2)] = uint8_t(std::clamp(std::lround(b), 0L, 63L));
}

// The shared entries, and the picture's own as a gradient from one colour
// to another.
Palette6 booth_palette(std::array<double, 3> from, std::array<double, 3> to) {
  Palette6 p{};
  const double ink[4][3] = {{20, 22, 26}, {34, 36, 42}, {48, 50, 56}, {63, 63, 63}};
  for (int i = 0; i < 4; ++i) put(p, 1 + i, ink[i][0], ink[i][1], ink[i][2]);
  const double ui[11][3] = {{0, 10, 14}, {0, 24, 30}, {0, 40, 48}, {10, 56, 63}, {40, 63, 63}, {63, 63, 63},
                            {63, 48, 0}, {63, 32, 0}, {4, 5, 8},   {9, 11, 16},  {63, 63, 48}};
  for (int i = 0; i < 11; ++i) put(p, 5 + i, ui[i][0], ui[i][1], ui[i][2]);
  for (int k = 0; k < 16; ++k) put(p, GREY + k, 2 + k * 4, 2 + k * 4, 3 + k * 4);
  const double hues[10][3] = {{63, 12, 8},  {63, 32, 6},  {63, 50, 12}, {44, 60, 10}, {12, 58, 16},
                              {8, 50, 44},  {14, 26, 63}, {10, 54, 63}, {30, 63, 36}, {44, 20, 63}};
  for (int r = 0; r < 10; ++r)
    for (int level = 0; level < 16; ++level) {
      const double t = 0.12 + 0.88 * level / 15.0, white = level > 12 ? (level - 12) * 5.0 : 0.0;
      put(p, 32 + 16 * r + level, hues[r][0] * t + white, hues[r][1] * t + white, hues[r][2] * t + white);
    }
  for (int i = 0; i < OWN_COUNT; ++i) {
    const double t = double(i) / (OWN_COUNT - 1);
    put(p, OWN + i, from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, from[2] + (to[2] - from[2]) * t);
  }
  return p;
}

const Palette6& logo_palette() {
  static const Palette6 p = booth_palette({1, 0, 5}, {26, 18, 46});
  return p;
}
const Palette6& comm_palette() {
  static const Palette6 p = booth_palette({3, 5, 9}, {40, 46, 54});
  return p;
}

IndexedImage image_of(int32_t w, int32_t h, const std::function<uint8_t(int32_t, int32_t)>& colour) {
  IndexedImage img = blank_image(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.at(x, y) = colour(x, y);
  return img;
}

// A sunken box: dark inside, a shadowed top-left edge and a lit bottom-right.
void inset(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  fill_rect(img, x0, y0, x1, y1, UI_NIGHT);
  fill_rect(img, x0, y0, x1, y0, UI_BLACK);
  fill_rect(img, x0, y0, x0, y1, UI_BLACK);
  fill_rect(img, x0, y1, x1, y1, GREY + 9);
  fill_rect(img, x1, y0, x1, y1, GREY + 9);
}

// A full-screen tile animation frame: the same tile at each of the 16 points.
constexpr int32_t TILE_W = 160, TILE_H = 120;

// --- LOG1: the logo ---------------------------------------------------------

constexpr int32_t LOGO_X = 40, LOGO_Y = 25, LOGO_W = 560, LOGO_H = 340;
constexpr int32_t EMBLEM_X = 320, EMBLEM_Y = 195;  // on the screen
constexpr int32_t TEXT_BAND_TOP = 390, TEXT_BAND_BOTTOM = 452;

uint8_t logo_background(int32_t x, int32_t y) {
  if (x < 6 || y < 6 || x > 633 || y > 473) return UI_BLACK;
  if (x == 10 || y == 10 || x == 629 || y == 469) return ramp(CYAN, 6);
  if (y == TEXT_BAND_TOP - 2 || y == TEXT_BAND_BOTTOM + 2) return ramp(CYAN, 9);
  if (y >= TEXT_BAND_TOP && y <= TEXT_BAND_BOTTOM) return UI_BLACK;
  if (x % 40 == 0 || y % 40 == 0) return uint8_t(OWN + 20 + y * 30 / 480);
  return uint8_t(OWN + y * 40 / 480);
}

// The emblem at sweep p (0-1): a ring drawn clockwise from the top, an inner
// ring the other way, six lamps, and a chevron. 0 where it draws nothing.
uint8_t emblem(double dx, double dy, double p) {
  const double r = std::hypot(dx, dy);
  double a = std::atan2(dx, -dy) / (2 * PI);  // 0 at the top, clockwise
  if (a < 0) a += 1;
  if (std::fabs(r - 130) < 3.5 && a <= p) return ramp(CYAN, 9 + int(6 * p));
  for (int k = 0; k < 6; ++k) {
    const double la = k / 6.0, lx = 130 * std::sin(2 * PI * la), ly = -130 * std::cos(2 * PI * la);
    if (std::hypot(dx - lx, dy - ly) < 7 && p >= la) return ramp(AMBER, 15);
  }
  const double inner = std::clamp((p - 0.3) / 0.7, 0.0, 1.0);
  if (std::fabs(r - 104) < 1.5 && 1 - a <= inner) return ramp(BLUE, 12);
  // The chevron: two strokes from the upper corners to the point below.
  const double reach = std::clamp((p - 0.4) / 0.6, 0.0, 1.0);
  for (int side = -1; side <= 1; side += 2) {
    const double ax = 62.0 * side, ay = -52, bx = 0, by = 64;
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    const double t = ((dx - ax) * vx + (dy - ay) * vy) / len2;
    if (t < 0 || t > reach) continue;
    const double d = std::hypot(dx - (ax + t * vx), dy - (ay + t * vy));
    if (d < 9) return ramp(AMBER, d < 4 ? 15 : 11);
  }
  return 0;
}

// Logo frame t of 31: the emblem sweeping in; closing frame t: it folds
// flat into a line that shrinks away.
IndexedImage logo_frame(int t, bool closing) {
  const double q = t / 30.0;
  return image_of(LOGO_W, LOGO_H, [&](int32_t x, int32_t y) {
    const int32_t sx = x + LOGO_X, sy = y + LOGO_Y;
    const double dx = sx - EMBLEM_X, dy = sy - EMBLEM_Y;
    uint8_t c = 0;
    if (!closing) {
      c = emblem(dx, dy, q);
    } else {
      const double scale = std::max(1.0 - 1.25 * q, 0.0);
      if (scale > 0.02) c = emblem(dx, dy / scale, 1.0);
      const double half = 280 * std::clamp(1.6 - 1.6 * q, 0.0, 1.0);
      if (q > 0.3 && std::fabs(dy) < 1.5 && std::fabs(dx) < half) c = UI_WHITE;
    }
    return c ? c : logo_background(sx, sy);
  });
}

Bytes logo_set() {
  ShapeSetWriter set;
  set.add_palette(logo_palette());
  set.add_shape(image_of(640, 480, logo_background), OPAQUE, 0, 0);
  for (int t = 0; t <= 30; ++t) set.add_shape(logo_frame(t, false), OPAQUE, 0, 0);
  for (int t = 0; t <= 30; ++t) set.add_shape(logo_frame(t, true), OPAQUE, 0, 0);
  return set.finish();
}

// --- LOG2: the opening tiles ------------------------------------------------

// Frames 0-8: a dark cell that shrinks from the whole tile (0) to nothing
// (8); frames 9-16: the whole tile, its grid lighting up.
IndexedImage opening_tile(int k) {
  if (k <= 8) {
    IndexedImage img = blank_image(TILE_W, TILE_H, CLEAR);
    const int32_t w = TILE_W * (8 - k) / 16, h = TILE_H * (8 - k) / 16;
    if (w > 0 && h > 0) {
      fill_rect(img, TILE_W / 2 - w, TILE_H / 2 - h, TILE_W / 2 + w - 1, TILE_H / 2 + h - 1, UI_BLACK);
      frame_rect(img, TILE_W / 2 - w, TILE_H / 2 - h, TILE_W / 2 + w - 1, TILE_H / 2 + h - 1, ramp(CYAN, 7));
    }
    return img;
  }
  const int m = k - 9;
  return image_of(TILE_W, TILE_H, [&](int32_t x, int32_t y) -> uint8_t {
    if (x % 20 == 0 || y % 20 == 0) return ramp(CYAN, 3 + m);
    if ((x + y) / 8 % 20 == m * 2) return ramp(BLUE, 4 + m);
    return UI_BLACK;
  });
}

Bytes tiles_set() {
  ShapeSetWriter set;
  for (int k = 0; k <= 16; ++k) set.add_shape(opening_tile(k), CLEAR, 0, 0);
  return set.finish();
}

// --- STD_: the standard shapes ----------------------------------------------

IndexedImage menu_background(int accent) {
  return image_of(640, 480, [&](int32_t x, int32_t y) -> uint8_t {
    if (x < 6 || y < 6 || x > 633 || y > 473) return UI_BLACK;
    if (x % 64 == 0 || y % 48 == 0) return ramp(accent, 3);
    return uint8_t(GREY + 1 + (y / 60 + x / 160) % 3);
  });
}

// The arrow: colour 2 the fill, 1 the outline; the tip at (0, 0).
constexpr const char* ARROW[] = {
    "1..............", "11.............", "121............", "1221...........", "12221..........",
    "122221.........", "1222221........", "12222221.......", "122222221......", "1222222221.....",
    "12222222221....", "122222222221...", "1222222111111..", "12221221.......", "12211221.......",
    "121..1221......", "11...1221......", "1.....1221.....", "......1221.....", ".......1221....",
    ".......111.....",
};

IndexedImage cursor_frame(int f) {
  const int rows = int(sizeof ARROW / sizeof ARROW[0]);
  IndexedImage img = blank_image(15, rows, CLEAR);
  const int pulse = int(std::lround(4 + 4 * std::sin(2 * PI * f / 10.0)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 15; ++x) {
      const char c = ARROW[y][x];
      if (c == '1') img.at(x, y) = UI_BLACK;
      if (c == '2') img.at(x, y) = y < 4 + pulse ? ramp(CYAN, 15) : UI_WHITE;
    }
  return img;
}

// A glow around the arrow's body: shade rows 1-6, brightest inside, its
// radius breathing with the frame; within the 81-pixel square the cursor
// saves.
IndexedImage glow_frame(int f) {
  constexpr int32_t SIZE = 44, CX = 14, CY = 18;
  const double radius = 22 + 4 * std::sin(2 * PI * f / 10.0);
  return image_of(SIZE, SIZE, [&](int32_t x, int32_t y) -> uint8_t {
    const double d = std::hypot(x - CX, y - CY);
    return d >= radius ? 0 : uint8_t(std::clamp(1 + int(6 * (1 - d / radius)), 1, 6));
  });
}

Bytes standard_set() {
  ShapeSetWriter set;
  set.add_shape(image_of(50, 60,
                         [](int32_t x, int32_t y) -> uint8_t {
                           return std::hypot((x - 24.5) / 25, (y - 29.5) / 30) < 1 ? 1 : 0;
                         }),
                CLEAR, 0, 0);
  set.add_shape(blank_image(8, 8, UI_PALE), CLEAR, 0, 0);
  for (int accent : {BLUE, TEAL, VIOLET}) set.add_shape(menu_background(accent), OPAQUE, 0, 0);
  for (int f = 0; f < 10; ++f) set.add_shape(cursor_frame(f), CLEAR, 0, 0);
  for (int f = 0; f < 10; ++f) set.add_shape(glow_frame(f), CLEAR, 0, 0);
  return set.finish();
}

// --- COMM: the commodity exchange's panel -----------------------------------

// Button bezels (the captions are labels on the panel, inside them; buy and
// sell have theirs from the exchange, centred on x 400 and 490 over rows 280
// and 295).
constexpr int32_t BIG_W = 100, BIG_H = 26;    // leave, hold
constexpr int32_t SMALL_W = 76, SMALL_H = 24;  // the seven categories
constexpr int32_t TRADE_W = 80, TRADE_H = 42;  // buy, sell
constexpr int32_t CATEGORY_X = 44, CATEGORY_STEP = 80, CATEGORY_Y = 54;
constexpr int32_t BOTTOM_Y = 448;
constexpr int32_t BOTTOM_X[2] = {40, 180};
constexpr int32_t TRADE_Y = 270;
constexpr int32_t TRADE_X[2] = {360, 450};

// Frame n of 5 (0 at rest, 2 hovered, 4 clicked): a ring 3 pixels wide,
// the same pixels in every frame so that each frame covers the last.
IndexedImage bezel(int32_t w, int32_t h, int n) {
  const uint8_t lit[5] = {ramp(BLUE, 8), ramp(BLUE, 11), ramp(CYAN, 14), ramp(AMBER, 11), ramp(AMBER, 15)};
  const uint8_t dark[5] = {ramp(BLUE, 3), ramp(BLUE, 5), ramp(CYAN, 7), ramp(AMBER, 5), ramp(AMBER, 8)};
  const bool pressed = n >= 3;
  return image_of(w, h, [&](int32_t x, int32_t y) -> uint8_t {
    const int32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
    if (edge >= 3) return CLEAR;
    if ((x < 2 || x > w - 3) && (y < 2 || y > h - 3)) return CLEAR;  // rounded corners
    const bool top_left = x < 3 || y < 3;
    return (top_left != pressed) ? lit[n] : dark[n];
  });
}

// The panel picture: a steel plate, the title bar, the category row, the
// inset areas the exchange draws into, and the bottom row of buttons.
IndexedImage comm_picture() {
  IndexedImage img = image_of(640, 480, [](int32_t x, int32_t y) -> uint8_t {
    if (x < 4 || y < 4 || x > 635 || y > 475) return UI_BLACK;
    if (x < 7 || y < 7 || x > 632 || y > 472) return ramp(TEAL, 9);
    return uint8_t(OWN + 8 + (y * 22 / 480) + ((x / 4 + y / 3) % 7 == 0 ? 2 : 0));
  });
  fill_rect(img, 20, 12, 619, 46, OWN + 4);
  frame_rect(img, 20, 12, 619, 46, ramp(AMBER, 6));
  inset(img, 40, 82, 600, 442);
  inset(img, 52, 105, 236, 280);
  frame_rect(img, 245, 95, 595, 217, ramp(TEAL, 5));  // below the rent's line
  inset(img, 245, 218, 595, 257);                      // the hold slots from row 220
  fill_rect(img, 245, 266, 595, 314, UI_DARK_TEAL);
  inset(img, 45, 335, 598, 438);
  for (int32_t row = 0; row < 5; row += 2) fill_rect(img, 47, 340 + 20 * row, 596, 359 + 20 * row, OWN + 2);
  for (int32_t k = 0; k < 7; ++k)
    fill_rect(img, CATEGORY_X + CATEGORY_STEP * k + 3, CATEGORY_Y + 3, CATEGORY_X + CATEGORY_STEP * k + SMALL_W - 4,
              CATEGORY_Y + SMALL_H - 4, OWN + 3);
  for (int32_t x : BOTTOM_X) fill_rect(img, x + 3, BOTTOM_Y + 3, x + BIG_W - 4, BOTTOM_Y + BIG_H - 4, OWN + 3);
  for (int32_t x : TRADE_X) fill_rect(img, x + 3, TRADE_Y + 3, x + TRADE_W - 4, TRADE_Y + TRADE_H - 4, OWN + 3);
  return img;
}

// The travelling background, frame i of 9: a grid brightening under a band
// that scans down.
IndexedImage comm_background(int i) {
  return image_of(TILE_W, TILE_H, [&](int32_t x, int32_t y) -> uint8_t {
    if (std::abs(y - i * 15) < 3) return ramp(CYAN, 6 + i);
    if (x % 32 == 0 || y % 24 == 0) return ramp(BLUE, 2 + i);
    return uint8_t(OWN + 2 + i / 3);
  });
}

// The overlay, frame j of 8: blinds that open from covering each band of 15
// rows (j = 0) to a line (j = 7).
IndexedImage comm_overlay(int j) {
  return image_of(TILE_W, TILE_H, [&](int32_t, int32_t y) -> uint8_t {
    const int32_t covered = std::max(15 * (8 - j) / 8, 1);
    const int32_t row = y % 15;
    if (row >= covered) return CLEAR;
    return row == covered - 1 ? ramp(TEAL, 8) : uint8_t(OWN + 6);
  });
}

// The sprite, frame i of 9: a ring with four lamps turning around it,
// growing as it travels; its hot spot is the centre of its 80 x 80 box.
IndexedImage comm_sprite(int i) {
  const double radius = 14 + 2.5 * i, turn = i * PI / 9;
  return image_of(80, 80, [&](int32_t x, int32_t y) -> uint8_t {
    const double dx = x - 39.5, dy = y - 39.5, r = std::hypot(dx, dy);
    for (int k = 0; k < 4; ++k) {
      const double a = turn + k * PI / 2;
      if (std::hypot(dx - radius * std::cos(a), dy - radius * std::sin(a)) < 4) return ramp(AMBER, 15);
    }
    if (std::fabs(r - radius) < 2) return ramp(CYAN, 10 + i / 2);
    if (r < radius * 0.4) return ramp(CYAN, 15);
    return CLEAR;
  });
}

void add_exchange_shapes(ShapeSetWriter& set);

Bytes comm_set() {
  ShapeSetWriter set;
  set.add_shape(comm_picture(), OPAQUE, 0, 0);
  set.add_palette(comm_palette());
  for (int i = 0; i < 9; ++i) set.add_shape(comm_background(i), OPAQUE, 0, 0);
  for (int j = 0; j < 8; ++j) set.add_shape(comm_overlay(j), CLEAR, 0, 0);
  for (int i = 0; i < 9; ++i) set.add_shape(comm_sprite(i), CLEAR, 0, 0);
  for (int n = 0; n < 5; ++n) set.add_shape(bezel(BIG_W, BIG_H, n), CLEAR, 0, 0);
  for (int n = 0; n < 5; ++n) set.add_shape(bezel(SMALL_W, SMALL_H, n), CLEAR, 0, 0);
  for (int n = 0; n < 5; ++n) set.add_shape(bezel(TRADE_W, TRADE_H, n), CLEAR, 0, 0);
  add_exchange_shapes(set);
  return set.finish();
}

// The exchange's hold slot boxes (60 empty, 61-63 at rest, hovered, chosen),
// the goods' pictures (67-101: a crate marked by its category's hue and
// item), the holds' (102-107) and blank entries between.
constexpr int32_t SLOT_W = 24, SLOT_H = 32;
constexpr int32_t GOODS_W = 176, GOODS_H = 168;

IndexedImage slot_box(uint8_t edge, uint8_t fill) {
  return image_of(SLOT_W, SLOT_H, [&](int32_t x, int32_t y) -> uint8_t {
    const int32_t d = std::min({x, y, SLOT_W - 1 - x, SLOT_H - 1 - y});
    return d < 2 ? edge : fill;
  });
}

IndexedImage goods_picture(int c) {
  const int hue = RED + c / 5 % 10, item = c % 5;
  return image_of(GOODS_W, GOODS_H, [&](int32_t x, int32_t y) -> uint8_t {
    const double dx = x - GOODS_W / 2.0, dy = y - GOODS_H / 2.0;
    const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    const double edge = 50 + 12 * std::cos((3 + item) * a);
    if (r < edge) return ramp(hue, 6 + int(9 * (1 - r / edge)));
    if (r < edge + 3) return ramp(hue, 3);
    return uint8_t(OWN + 1);
  });
}

IndexedImage hold_picture(int h) {
  return image_of(88, 40, [&](int32_t x, int32_t y) -> uint8_t {
    if (x < 2 || y < 2 || x > 85 || y > 37) return ramp(AMBER, 8);
    return (x / (14 - h)) % 2 ? uint8_t(GREY + 4 + h) : ramp(AMBER, 3 + h);
  });
}

void add_exchange_shapes(ShapeSetWriter& set) {
  while (set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0) < 59) {
  }
  set.add_shape(slot_box(ramp(TEAL, 4), UI_NIGHT), OPAQUE, 0, 0);
  set.add_shape(slot_box(ramp(BLUE, 8), ramp(BLUE, 2)), OPAQUE, 0, 0);
  set.add_shape(slot_box(ramp(CYAN, 12), ramp(BLUE, 4)), OPAQUE, 0, 0);
  set.add_shape(slot_box(ramp(AMBER, 14), ramp(AMBER, 5)), OPAQUE, 0, 0);
  for (int n = 64; n <= 66; ++n) set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  for (int c = 0; c < 35; ++c) set.add_shape(goods_picture(c), OPAQUE, 0, 0);
  for (int h = 0; h < 6; ++h) set.add_shape(hold_picture(h), OPAQUE, 0, 0);
}

// --- MENU: the terminal's menu ------------------------------------------------

constexpr int32_t ENTRY_SIZE = 64;

// Wipe frame n of 8: bars closing from the tile's middle (0 open, 7 nearly
// shut).
IndexedImage menu_wipe(int n) {
  return image_of(TILE_W, TILE_H, [&](int32_t, int32_t y) -> uint8_t {
    const int32_t half = TILE_H / 2 * (8 - n) / 8;
    return std::abs(y - TILE_H / 2) < half ? uint8_t(UI_BLACK) : CLEAR;
  });
}

IndexedImage menu_tile() {
  return image_of(TILE_W, TILE_H, [](int32_t x, int32_t y) -> uint8_t {
    if (x % 40 == 0 || y % 40 == 0) return ramp(BLUE, 3);
    return uint8_t(GREY + 1 + (x + y) / 60 % 2);
  });
}

// The entry button, brighter with each hover frame.
IndexedImage menu_button(int level) {
  return image_of(ENTRY_SIZE, ENTRY_SIZE, [&](int32_t x, int32_t y) -> uint8_t {
    const double r = std::hypot(x - 31.5, y - 31.5);
    if (r > 31) return CLEAR;
    if (r > 27) return ramp(CYAN, 6 + 2 * level);
    if (r > 24) return UI_BLACK;
    return ramp(BLUE, 3 + 2 * level + int(4 * (1 - r / 24)));
  });
}

// Flourish frame f of 9: a bright arc running around the button.
IndexedImage menu_flourish(int f) {
  IndexedImage img = menu_button(0);
  const double at = 2 * PI * f / 9;
  for (int32_t y = 0; y < ENTRY_SIZE; ++y)
    for (int32_t x = 0; x < ENTRY_SIZE; ++x) {
      const double r = std::hypot(x - 31.5, y - 31.5), a = std::atan2(y - 31.5, x - 31.5);
      const double d = std::remainder(a - at, 2 * PI);
      if (r > 27 && r <= 31 && std::fabs(d) < 0.6) img.at(x, y) = ramp(AMBER, 15);
    }
  return img;
}

// The records page draws it at (144, 20): the planet sits below the page's
// title, which the labels draw from row 24.
constexpr int32_t PLANET_DROP = 60;

IndexedImage planet_picture(int location) {
  const int hue = RED + location;
  return image_of(120, 120 + PLANET_DROP, [&](int32_t x, int32_t y) -> uint8_t {
    y -= PLANET_DROP;
    if (y < 0) return CLEAR;
    const double r = std::hypot(x - 59.5, y - 59.5);
    if (r > 56) return CLEAR;
    const double light = std::clamp(1 - std::hypot(x - 40.0, y - 40.0) / 100, 0.0, 1.0);
    return ramp(hue, 2 + int(12 * light) + ((y + location * 7) / 12 % 3 == 0 ? 1 : 0));
  });
}

Bytes menu_set() {
  ShapeSetWriter set;
  for (int n = 0; n < 8; ++n) set.add_shape(menu_wipe(n), CLEAR, 0, 0);
  set.add_shape(menu_tile(), OPAQUE, 0, 0);
  for (int level = 0; level <= 4; ++level) set.add_shape(menu_button(level), CLEAR, ENTRY_SIZE / 2, ENTRY_SIZE / 2);
  for (int n = 14; n <= 15; ++n) set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  for (int f = 0; f < 9; ++f) set.add_shape(menu_flourish(f), CLEAR, ENTRY_SIZE / 2, ENTRY_SIZE / 2);
  for (int l = 0; l < 8; ++l) set.add_shape(planet_picture(l), CLEAR, 0, 0);
  return set.finish();
}

}  // namespace

Palette6 booth_panel_palette(std::array<double, 3> from, std::array<double, 3> to) { return booth_palette(from, to); }

void add_panel_transitions(ShapeSetWriter& set) {
  for (int i = 0; i < 9; ++i) set.add_shape(comm_background(i), OPAQUE, 0, 0);
  for (int j = 0; j < 8; ++j) set.add_shape(comm_overlay(j), CLEAR, 0, 0);
  for (int i = 0; i < 9; ++i) set.add_shape(comm_sprite(i), CLEAR, 0, 0);
}

std::optional<Bytes> booth_shape_set(const std::string& name) {
  if (auto set = ship_shape_set(name)) return set;
  if (auto set = board_shape_set(name)) return set;
  if (auto set = news_shape_set(name)) return set;
  if (name == "menu") return menu_set();
  if (name == "logo") return logo_set();
  if (name == "tiles") return tiles_set();
  if (name == "standard") return standard_set();
  if (name == "comm") return comm_set();
  return std::nullopt;
}

}  // namespace ves::demo
