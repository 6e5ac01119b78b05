// The demo pad's pictures: the device's casing round the screen area, its
// rise onto the screen, the screen lighting up, the page backgrounds with
// the tabs and the exit ring, the message box, and the standard shapes
// (buttons, switches, the screen's rounded corners, the direction lamp and
// the pointer).
#include <algorithm>
#include <cmath>

#include "tools/demo/demo_draw.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/pad/demo_pad.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace {

using tools::IndexedImage;
using tools::ShapeSetWriter;

using namespace pad_art;

constexpr uint8_t INK = 1;  // 1-4: the fonts' ink levels, 4 the pad's text colour

// The screen area (screen coordinates) and the exit ring's centre.
constexpr int32_t AREA_X = 60, AREA_Y = 23, AREA_W = 532, AREA_H = 375;
constexpr double RING_X = 591, RING_Y = 397, RING_INNER = 81, RING_OUTER = 109;
// The casing.
constexpr double CASE_X0 = 30, CASE_Y0 = 4, CASE_X1 = 621, CASE_Y1 = 438, CASE_RADIUS = 34;
// The tabs in screen coordinates: x0, y0, x1, y1.
constexpr int32_t TABS[4][4] = {{303, 23, 353, 63}, {60, 188, 100, 238}, {556, 188, 596, 238}, {303, 361, 353, 401}};
// The lamp's centre on the casing, and its picture's origin.
constexpr double LAMP_X = 606, LAMP_Y = 420;
constexpr int32_t LAMP_ORIGIN_X = 492, LAMP_ORIGIN_Y = 309;

tools::Palette6 pad_palette() {
  tools::Palette6 p{};
  // Ink from the screen's dark to full: the fonts' four levels.
  const int dark[3] = {4, 12, 10}, ink[3] = {44, 63, 54};
  for (int k = 1; k <= 4; ++k) {
    auto mix = [&](int c) { return dark[c] + (ink[c] - dark[c]) * k / 4; };
    set_colour(p, INK + k - 1, mix(0), mix(1), mix(2));
  }
  set_colour(p, 2, 63, 63, 63);
  set_ramp(p, CASING, 22, 26, 34);
  set_ramp(p, SCREEN, 8, 34, 30);
  set_ramp(p, AMBER, 63, 44, 10);
  set_ramp(p, RED, 60, 12, 10);
  set_ramp(p, BLUE, 16, 28, 63);
  set_ramp(p, GREY, 44, 44, 44);
  return p;
}

bool inside_rounded(double x, double y, double x0, double y0, double x1, double y1, double r) {
  const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Paints over the image whose top left lies at (ox, oy) on the screen.
template <class PAINT>
void paint(IndexedImage& img, int32_t ox, int32_t oy, PAINT colour_at) {
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      const int c = colour_at(double(x + ox) + 0.5, double(y + oy) + 0.5);
      if (c >= 0) img.at(x, y) = uint8_t(c);
    }
}

// The exit ring at a brightness 0-1; -1 outside it.
int ring_colour(double x, double y, double level) {
  const double d = std::hypot(x - RING_X, y - RING_Y);
  if (d < RING_INNER || d > RING_OUTER || x > RING_X || y > RING_Y) return -1;
  const double edge = std::min(d - RING_INNER, RING_OUTER - d) / ((RING_OUTER - RING_INNER) / 2);
  return RED.at(level * (0.45 + 0.4 * edge));
}

// The screen's glow with a faint grid.
int screen_colour(double x, double y, double level) {
  const bool grid = int(x - AREA_X) % 24 == 0 || int(y - AREA_Y) % 24 == 0;
  const double glow = 0.22 - 0.1 * std::hypot(x - 326, y - 210) / 330;
  return SCREEN.at(level * (glow + (grid ? 0.06 : 0)));
}

// A tab with its icon: 0 status (a ring), 1 ship (an arrow), 2 cargo (a
// crate), 3 options (a dial).
void draw_tab(IndexedImage& img, int32_t tab, bool lit) {
  const int32_t* b = TABS[tab];
  const Ramp& ramp = lit ? AMBER : CASING;
  paint(img, AREA_X, AREA_Y, [&](double x, double y) {
    if (!inside_rounded(x, y, b[0], b[1], b[2], b[3], 6)) return -1;
    const bool rim = !inside_rounded(x, y, b[0] + 2, b[1] + 2, b[2] - 2, b[3] - 2, 5);
    return int(ramp.at(rim ? 0.9 : 0.45));
  });
  const double cx = (b[0] + b[2]) / 2.0 - AREA_X, cy = (b[1] + b[3]) / 2.0 - AREA_Y;
  const uint8_t icon = lit ? AMBER.at(1.0) : GREY.at(0.8);
  switch (tab) {
    case 0:
      fill_disc(img, cx, cy, 10, icon);
      fill_disc(img, cx, cy, 6, ramp.at(0.45));
      break;
    case 1:
      fill_polygon(img, {{cx, cy - 12}, {cx + 9, cy + 10}, {cx, cy + 5}, {cx - 9, cy + 10}}, icon);
      break;
    case 2:
      fill_polygon(img, {{cx - 10, cy - 8}, {cx + 10, cy - 8}, {cx + 10, cy + 9}, {cx - 10, cy + 9}}, icon);
      draw_line(img, {cx - 10, cy}, {cx + 10, cy}, ramp.at(0.45));
      break;
    default:
      fill_disc(img, cx, cy, 9, icon);
      for (int k = 0; k < 8; ++k)
        fill_disc(img, cx + 12 * std::cos(k * 0.785), cy + 12 * std::sin(k * 0.785), 2.2, icon);
      fill_disc(img, cx, cy, 3, ramp.at(0.45));
  }
}

}  // namespace

void draw_pad_panel(IndexedImage& img, double x0, double y0, double x1, double y1) {
  paint(img, AREA_X, AREA_Y, [&](double x, double y) {
    if (!inside_rounded(x, y, x0, y0, x1, y1, 5)) return -1;
    return inside_rounded(x, y, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 4) ? int(SCREEN.at(0.3)) : int(SCREEN.at(0.62));
  });
}

IndexedImage pad_screen_area(int32_t own, double level) {
  IndexedImage img = blank_image(AREA_W, AREA_H, SCREEN.first);
  paint(img, AREA_X, AREA_Y, [&](double x, double y) {
    const int r = ring_colour(x, y, 1.0);
    return r >= 0 ? r : screen_colour(x, y, level);
  });
  for (int32_t t = 0; t < 4; ++t) draw_tab(img, t, t == own);
  return img;
}

namespace {

// Faint strips under rows of a list: count rows of the given step from y0,
// x0-x1 (screen coordinates).
void row_strips(IndexedImage& img, double x0, double x1, double y0, double step, int32_t count) {
  for (int32_t r = 0; r < count; r += 2) {
    const double top = y0 + r * step;
    paint(img, AREA_X, AREA_Y, [&](double x, double y) {
      return x >= x0 && x <= x1 && y >= top && y < top + step ? int(SCREEN.at(0.36)) : -1;
    });
  }
}

// Page backgrounds: the panels the page's texts stand in.
IndexedImage page(int32_t which) {
  IndexedImage img = pad_screen_area(which == 5 ? 3 : which, 1.0);
  switch (which) {
    case 0:  // status: objective, worth, rank
      draw_pad_panel(img, 100, 80, 370, 330);
      draw_pad_panel(img, 380, 80, 550, 180);
      draw_pad_panel(img, 380, 195, 550, 305);
      break;
    case 1:  // ship: items, systems
      draw_pad_panel(img, 100, 80, 330, 330);
      draw_pad_panel(img, 335, 80, 550, 270);
      draw_pad_panel(img, 335, 280, 550, 330);
      break;
    case 2:  // cargo: goods, hold
      draw_pad_panel(img, 100, 80, 550, 268);
      draw_pad_panel(img, 100, 272, 550, 330);
      break;
    case 3:  // options: eleven rows of 18 from y 124
      draw_pad_panel(img, 170, 112, 470, 326);
      row_strips(img, 176, 464, 120, 18, 11);
      break;
    default:  // the slot list: ten rows of 23 from y 104, the button below
      draw_pad_panel(img, 140, 96, 480, 334);
      row_strips(img, 146, 474, 102, 23, 10);
      draw_pad_panel(img, 270, 338, 390, 364);
  }
  return img;
}

// The casing round the screen area, the screen dark.
IndexedImage base_picture() {
  IndexedImage img = blank_image(640, 480, 0);
  paint(img, 0, 0, [](double x, double y) {
    if (!inside_rounded(x, y, CASE_X0, CASE_Y0, CASE_X1, CASE_Y1, CASE_RADIUS)) return -1;
    if (x >= AREA_X - 3 && x <= AREA_X + AREA_W + 2 && y >= AREA_Y - 3 && y <= AREA_Y + AREA_H + 2)
      return int(CASING.at(0.15));
    const double light = 0.55 - 0.25 * (y - CASE_Y0) / (CASE_Y1 - CASE_Y0) - 0.1 * (x - CASE_X0) / (CASE_X1 - CASE_X0);
    const bool rim = !inside_rounded(x, y, CASE_X0 + 3, CASE_Y0 + 3, CASE_X1 - 3, CASE_Y1 - 3, CASE_RADIUS - 3);
    const bool grill = y > 410 && y < 430 && x > 90 && x < 300 && int(x) % 6 < 2;
    return int(CASING.at(rim ? light + 0.3 : grill ? 0.1 : light));
  });
  fill_disc(img, LAMP_X, LAMP_Y, 9, CASING.at(0.08));
  const IndexedImage area = pad_screen_area(-1, 0.35);
  for (int32_t y = 0; y < AREA_H; ++y)
    for (int32_t x = 0; x < AREA_W; ++x) img.at(AREA_X + x, AREA_Y + y) = area.at(x, y);
  return img;
}

// The picture shrunk about the screen's centre to a scale, black round it.
IndexedImage shrunk(const IndexedImage& full, double scale) {
  IndexedImage img = blank_image(640, 480, 0);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const int32_t sx = int32_t(320 + (x - 320) / scale), sy = int32_t(240 + (y - 240) / scale + 260 * (1 - scale));
      if (sx >= 0 && sy >= 0 && sx < 640 && sy < 480) img.at(x, y) = full.at(sx, sy);
    }
  return img;
}

// The screen area lighting up: 1 a line, 2 a band, 3 most of it, 4 lit.
IndexedImage lighting(int32_t step, const tools::Bytes& font) {
  IndexedImage img = pad_screen_area(-1, 0.35);
  if (step < 4) {
    const double half = step == 1 ? 1.5 : step == 2 ? 40 : 140;
    paint(img, AREA_X, AREA_Y, [&](double, double y) {
      const double d = std::fabs(y - (AREA_Y + AREA_H / 2.0));
      return d <= half ? int(SCREEN.at(0.9 - 0.5 * d / (half + 1))) : -1;
    });
    return img;
  }
  draw_text(img, AREA_W / 2, 150, font, "VESSARION", true, INK);
  draw_text(img, AREA_W / 2, 190, font, "personal data pad", true, INK);
  return img;
}

// The message box: 0 closed (the lit screen), 1-4 its panel opening.
IndexedImage message_box(int32_t step, const tools::Bytes& font) {
  IndexedImage img = lighting(4, font);
  if (step == 0) return img;
  const double grow = step / 4.0;
  const double cx = 326, cy = 200, hw = 220 * grow, hh = 140 * grow;
  draw_pad_panel(img, cx - hw, cy - hh, cx + hw, cy + hh + (step == 4 ? 0 : 0));
  return img;
}

// Direction lamp frame L: the light moved toward the grid cell of L.
IndexedImage lamp(int32_t frame) {
  static const int32_t GRID[5][5] = {
      {1, 2, 2, 2, 3}, {7, 4, 5, 6, 10}, {7, 8, 0, 9, 10}, {7, 11, 12, 13, 10}, {14, 15, 15, 15, 16},
  };
  double dx = 0, dy = 0;
  for (int r = 4; r >= 0; --r)
    for (int c = 4; c >= 0; --c)
      if (GRID[r][c] == frame) dx = (c - 2) * 2.5, dy = (r - 2) * 2.5;
  IndexedImage img = blank_image(int32_t(LAMP_X) + 12 - LAMP_ORIGIN_X, int32_t(LAMP_Y) + 12 - LAMP_ORIGIN_Y, CLEAR);
  const double cx = LAMP_X - LAMP_ORIGIN_X, cy = LAMP_Y - LAMP_ORIGIN_Y;
  fill_disc(img, cx, cy, 8, AMBER.at(0.3));
  fill_disc(img, cx + dx, cy + dy, 3.5, AMBER.at(1.0));
  return img;
}

// A rounded corner of the screen area: the casing outside a quarter circle
// of radius 20 round (cx, cy) (image coordinates).
IndexedImage corner(int32_t w, int32_t h, double cx, double cy, int sx, int sy) {
  IndexedImage img = blank_image(w, h, CLEAR);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const bool outside = (px - cx) * sx > 0 && (py - cy) * sy > 0 && std::hypot(px - cx, py - cy) > 20;
      if (outside) img.at(x, y) = CASING.at(0.15);
    }
  return img;
}

IndexedImage round_button(int32_t size, const Ramp& ramp, double level) {
  IndexedImage img = blank_image(size, size, CLEAR);
  const double c = size / 2.0;
  fill_disc(img, c, c, c, ramp.at(level * 0.5));
  fill_disc(img, c - 1, c - 1, c - 2.5, ramp.at(level));
  fill_disc(img, c - 2.5, c - 2.5, 2, ramp.at(std::min(1.0, level + 0.3)));
  return img;
}

// The pointer: an arrow whose edge pulses with the frame.
IndexedImage pointer(int32_t frame) {
  IndexedImage img = blank_image(13, 19, CLEAR);
  const double pulse = 0.6 + 0.4 * std::sin(frame * 0.628);
  fill_polygon(img, {{0, 0}, {12, 12}, {7, 12}, {10, 18}, {8, 19}, {5, 13}, {0, 17}}, AMBER.at(pulse));
  fill_polygon(img, {{1.5, 3}, {9, 11}, {5, 11}, {1.5, 14}}, INK + 3);
  return img;
}

tools::Bytes flic_set(const tools::Bytes& font) {
  ShapeSetWriter set;
  set.add_palette(pad_palette());
  for (int32_t step = 1; step <= 4; ++step) set.add_shape(lighting(step, font), CLEAR, 0, 0);
  const IndexedImage base = base_picture();
  for (int32_t k = 0; k < 10; ++k) set.add_shape(shrunk(base, 0.25 + 0.075 * k), CLEAR, 0, 0);
  set.add_shape(base, CLEAR, 0, 0);
  // The ring lighting up in the corner, 16-22, drawn at (492, 309).
  for (int32_t k = 0; k < 7; ++k) {
    IndexedImage img = blank_image(100, 89, CLEAR);
    paint(img, 492, 309, [&](double x, double y) { return ring_colour(x, y, 0.4 + 0.1 * k); });
    set.add_shape(img, CLEAR, 0, 0);
  }
  return set.finish();
}

tools::Bytes standard_set() {
  ShapeSetWriter set;
  const IndexedImage dot = blank_image(1, 1, CLEAR);
  for (int n = 0; n < 4; ++n) set.add_shape(dot, CLEAR, 0, 0);
  IndexedImage pressed = blank_image(113, 114, CLEAR);
  paint(pressed, 479, 284, [](double x, double y) { return ring_colour(x, y, 1.6); });
  set.add_shape(pressed, CLEAR, 0, 0);                       // 4
  set.add_shape(round_button(16, AMBER, 0.85), CLEAR, 0, 0);  // 5
  set.add_shape(round_button(16, SCREEN, 1.0), CLEAR, 0, 0);  // 6
  set.add_shape(round_button(16, CASING, 0.4), CLEAR, 0, 0);  // 7
  set.add_shape(dot, CLEAR, 0, 0);                            // 8
  set.add_shape(corner(20, 20, 20, 20, -1, -1), CLEAR, 0, 0);  // 9 at (60, 23)
  set.add_shape(corner(20, 20, -1, 20, 1, -1), CLEAR, 0, 0);   // 10 at (572, 23)
  set.add_shape(corner(20, 25, 20, 4, -1, 1), CLEAR, 0, 0);    // 11 at (60, 373)
  for (int32_t l = 0; l <= 16; ++l) set.add_shape(lamp(l), CLEAR, 0, 0);
  for (int32_t f = 0; f < 10; ++f) set.add_shape(pointer(f), CLEAR, 0, 0);
  return set.finish();
}

tools::Bytes pages_set() {
  ShapeSetWriter set;
  // 0 cargo, 1 status, 2 ship, 3 options, 4 unused, 5 the slot list.
  for (int32_t which : {2, 0, 1, 3, 3, 5}) set.add_shape(page(which), CLEAR, 0, 0);
  return set.finish();
}

tools::Bytes message_set(const tools::Bytes& font) {
  ShapeSetWriter set;
  for (int32_t step = 0; step <= 4; ++step) set.add_shape(message_box(step, font), CLEAR, 0, 0);
  return set.finish();
}

}  // namespace

std::optional<tools::Bytes> pad_shape_set(const std::string& name) {
  static const tools::Bytes font = tools::demo_font(22, true, 4);
  if (name == "flic") return flic_set(font);
  if (name == "standard") return standard_set();
  if (name == "pages") return pages_set();
  if (name == "message") return message_set(font);
  return pad_map_shape_set(name);
}

}  // namespace ves::demo
