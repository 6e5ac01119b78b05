// The demo bulletin board's and public records' pictures. BBS_: the notice
// board panel, the cards and their overlays, the header and its animation, the
// rolled page's bars, the buttons, the mission, wingman and hold pictures and
// the wingmen's portraits. RECD: the records panel, its loading lamp, buttons
// and animations, and each entry's picture (faces, company emblems,
// painted worlds). Colours follow the booth palette of
// demo_booth_art.cpp: 13 black, 14 night, 16-31 grey, 32-191 ten hue ramps,
// 192-254 the panel's own gradient.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/scenes/demo_scene_paint.h"

namespace ves::demo {

namespace {

using tools::Bytes;
using tools::IndexedImage;
using tools::ShapeSetWriter;

constexpr double PI = 3.141592653589793;
constexpr uint8_t CLEAR = 0, OPAQUE = 255;
constexpr uint8_t UI_BLACK = 13, UI_NIGHT = 14, GREY = 16, OWN = 192;
enum HUE : int { RED = 2, ORANGE, AMBER, LIME, GREEN, TEAL, BLUE, CYAN, MINT, VIOLET };
constexpr uint8_t ramp(int r, int level) { return uint8_t(16 * r + std::clamp(level, 0, 15)); }
constexpr int RECORDS_SETS = 10;

IndexedImage image_of(int32_t w, int32_t h, const std::function<uint8_t(int32_t, int32_t)>& colour) {
  IndexedImage img = blank_image(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.at(x, y) = colour(x, y);
  return img;
}

// Where the cards lie on the screen (the source's DAT1 and hotspots follow):
// around the header, which stands on the panel at (220, 96) over the
// middle of the page's bar.
constexpr int32_t CARD = 122;
struct CARD_SPOT {
  int32_t x, y;
};
constexpr CARD_SPOT CARD_SPOTS[9] = {{30, 60},   {170, 170}, {488, 60},  {30, 196}, {348, 170},
                                     {488, 196}, {30, 332},  {259, 306}, {488, 332}};
constexpr int32_t LEAVE_X = 45,
                  LEAVE_Y = 27;  // in the title bar, clear of the page
constexpr int32_t HEADER_X = 220, HEADER_Y = 96, PAGE_X = 85, BAR_Y = 140, ROLL_Y = 152;
constexpr int32_t BAR_KEPT_X0 = 227,
                  BAR_KEPT_X1 = 414;  // the bar's middle the board keeps
constexpr int32_t PICTURE_W = 88,
                  PICTURE_H = 46;  // at (x + 3, y + 32) of a card
constexpr int32_t HEADER_W = 200, HEADER_H = 44;
constexpr int32_t PAGE_W = 470;
constexpr int32_t BUTTON = 50;

IndexedImage header(int lit, int glow);
IndexedImage page_bar(int32_t h, int hue);

// --- the panel --------------------------------------------------------------

// Draws img2 onto img at (x, y), its colour 0 left out.
void overlay(IndexedImage& img, const IndexedImage& part, int32_t x, int32_t y, int32_t from_x, int32_t to_x) {
  for (int32_t py = 0; py < part.height; ++py)
    for (int32_t px = from_x; px <= to_x && px < part.width; ++px)
      if (part.at(px, py) != CLEAR) img.at(x + px, y + py) = part.at(px, py);
}

IndexedImage board_picture() {
  IndexedImage img = image_of(640, 480, [](int32_t x, int32_t y) -> uint8_t {
    if (x < 4 || y < 4 || x > 635 || y > 475) return UI_BLACK;
    if (x < 7 || y < 7 || x > 632 || y > 472) return ramp(AMBER, 7);
    // Cork-like speckle under a soft vertical gradient.
    const uint32_t h = uint32_t(x * 73856093u) ^ uint32_t(y * 19349663u);
    return uint8_t(OWN + 10 + y * 24 / 480 + ((h >> 7) % 9 == 0 ? 4 : 0));
  });
  fill_rect(img, 20, 8, 619, 46, OWN + 3);
  frame_rect(img, 20, 8, 619, 46, ramp(AMBER, 6));
  for (const CARD_SPOT& c : CARD_SPOTS) {
    fill_rect(img, c.x - 3, c.y - 3, c.x + CARD + 2, c.y + CARD + 2, UI_NIGHT);
    frame_rect(img, c.x - 3, c.y - 3, c.x + CARD + 2, c.y + CARD + 2, ramp(AMBER, 4));
  }
  // The header on its stand: the part of the page's bar that the closing
  // leaves in place.
  overlay(img, page_bar(12, AMBER), PAGE_X, BAR_Y, BAR_KEPT_X0 - PAGE_X, BAR_KEPT_X1 - PAGE_X);
  overlay(img, page_bar(8, AMBER), PAGE_X, ROLL_Y, BAR_KEPT_X0 - PAGE_X, BAR_KEPT_X1 - PAGE_X);
  overlay(img, header(0, -1), HEADER_X, HEADER_Y, 0, HEADER_W - 1);
  fill_disc(img, LEAVE_X, LEAVE_Y, 29, UI_NIGHT);
  return img;
}

// --- cards and overlays -----------------------------------------------------

IndexedImage card_background() {
  return image_of(CARD, CARD, [](int32_t x, int32_t y) -> uint8_t {
    const int32_t edge = std::min({x, y, CARD - 1 - x, CARD - 1 - y});
    if (edge < 2) return ramp(AMBER, 9);
    if (y < 26) return ramp(BLUE, 3);
    if (x >= 2 && x <= 92 && y >= 31 && y <= 79) return UI_NIGHT;
    return uint8_t(GREY + 3 + (y / 4) % 2);
  });
}

// A ring over a card's edge: its resting (34) and its chosen (36) look.
IndexedImage card_ring(uint8_t colour) {
  return image_of(CARD, CARD, [&](int32_t x, int32_t y) -> uint8_t {
    return std::min({x, y, CARD - 1 - x, CARD - 1 - y}) < 2 ? colour : CLEAR;
  });
}

// The card buttons' frames: a ring over the 123 x 123 spot the board
// restores when a card leaves (from a pixel up and left of the card), the
// colour of the seat at rest, lit when hovered and pressed.
IndexedImage card_highlight(uint8_t colour) {
  constexpr int32_t S = CARD + 1;
  return image_of(S, S, [&](int32_t x, int32_t y) -> uint8_t {
    return std::min({x, y, S - 1 - x, S - 1 - y}) == 0 ? colour : CLEAR;
  });
}

// --- header and page bars ---------------------------------------------------

// The header plaque with lit lamps 0-lit (of 10).
IndexedImage header(int lit, int glow) {
  return image_of(HEADER_W, HEADER_H, [&](int32_t x, int32_t y) -> uint8_t {
    const int32_t edge = std::min({x, y, HEADER_W - 1 - x, HEADER_H - 1 - y});
    if (edge < 2) return ramp(AMBER, 10);
    for (int k = 0; k < 10; ++k) {
      const double cx = 19 + 18 * k;
      if (std::hypot(x - cx, y - 30) < 5) return k < lit ? ramp(AMBER, 15) : ramp(AMBER, 3);
    }
    if (glow >= 0 && std::abs(x - glow) < 10) return ramp(CYAN, 12);
    return y < 16 ? ramp(BLUE, 4) : uint8_t(GREY + 5);
  });
}

// 31 the page's top bar; 32 its rolled lower edge.
IndexedImage page_bar(int32_t h, int hue) {
  return image_of(PAGE_W, h, [&](int32_t, int32_t y) -> uint8_t {
    const double t = std::sin(PI * (y + 0.5) / h);
    return ramp(hue, 3 + int(11 * t));
  });
}

// Round buttons (accept, back, leave): frame n of 3.
IndexedImage round_button(int n) {
  return image_of(BUTTON, BUTTON, [&](int32_t x, int32_t y) -> uint8_t {
    const double r = std::hypot(x - 24.5, y - 24.5);
    if (r > 24) return CLEAR;
    if (r > 20) return n == 2 ? ramp(AMBER, 14) : ramp(CYAN, 6 + 4 * n);
    return ramp(BLUE, 3 + 3 * n + int(4 * (1 - r / 20)));
  });
}

// Half of a scroll button: the up arrow (top) or the down arrow (bottom).
IndexedImage arrow_button(bool up, int n) {
  return image_of(BUTTON, BUTTON / 2, [&](int32_t x, int32_t y) -> uint8_t {
    const int32_t edge = std::min({x, y, BUTTON - 1 - x, BUTTON / 2 - 1 - y});
    if (edge < 2) return n == 2 ? ramp(AMBER, 14) : ramp(CYAN, 6 + 4 * n);
    const int32_t tip = up ? y - 5 : 19 - y;
    if (tip >= 0 && std::abs(x - 24) <= tip && tip <= 14) return ramp(AMBER, 9 + 3 * n);
    return ramp(BLUE, 2 + 2 * n);
  });
}

// --- pictures ---------------------------------------------------------------

// Mission picture p of 12 (88 x 46): a theme on a starry field.
IndexedImage mission_picture(int p) {
  IndexedImage img = image_of(PICTURE_W, PICTURE_H, [&](int32_t x, int32_t y) -> uint8_t {
    const uint32_t h = uint32_t(x * 2654435761u) ^ uint32_t((y + p) * 40503u);
    return (h >> 9) % 37 == 0 ? ramp(CYAN, 12) : ramp(BLUE, 1 + (y * 3 / PICTURE_H));
  });
  const int hue = RED + p % 10;
  switch (p % 4) {
    case 0:  // a planet
      fill_disc(img, 44, 30, 18, ramp(hue, 6));
      fill_disc(img, 39, 25, 10, ramp(hue, 10));
      break;
    case 1:  // a ship's arrow
      fill_polygon(img, std::vector<Point>{{10, 23}, {70, 10}, {80, 23}, {70, 36}}, ramp(hue, 9));
      break;
    case 2:  // a crate
      fill_rect(img, 28, 12, 60, 38, ramp(hue, 7));
      frame_rect(img, 28, 12, 60, 38, ramp(hue, 12));
      draw_line(img, {28, 12}, {60, 38}, ramp(hue, 12));
      break;
    default:  // crosshairs
      for (int k = 0; k < 360; ++k) {
        const double a = k * PI / 180;
        img.at(int32_t(44 + 16 * std::cos(a)), int32_t(23 + 16 * std::sin(a))) = ramp(hue, 12);
      }
      draw_line(img, {44, 2}, {44, 44}, ramp(hue, 12));
      draw_line(img, {20, 23}, {68, 23}, ramp(hue, 12));
  }
  return img;
}

// Wingman n's face in a w x h box: skin, hair and a collar of his own hue.
IndexedImage face(int n, int32_t w, int32_t h) {
  const int hue = RED + (n * 3) % 10, hair = RED + (n * 7 + 4) % 10;
  const double cx = w / 2.0, cy = h * 0.45, rx = w * 0.26, ry = h * 0.32;
  return image_of(w, h, [&](int32_t x, int32_t y) -> uint8_t {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry, r = std::hypot(dx, dy);
    if (y > h * 0.78 && std::abs(x - cx) < w * (0.2 + 0.5 * (y - h * 0.78) / h)) return ramp(hue, 7);
    if (r < 1.0) {
      if (dy < -0.45 + 0.15 * std::sin(n + dx * 3)) return ramp(hair, 4 + n % 5);
      if (std::abs(dy + 0.05) < 0.09 && std::abs(std::abs(dx) - 0.38) < 0.12) return UI_BLACK;
      if (std::abs(dy - 0.5) < 0.05 && std::abs(dx) < 0.3) return ramp(RED, 6);
      return ramp(ORANGE, 9 + int(4 * (1 - r)));
    }
    if (r < 1.12 && dy < 0.2) return ramp(hair, 3 + n % 5);
    return ramp(BLUE, 2 + (x + y + n) / 12 % 3);
  });
}

IndexedImage hold_card(int h) {
  return image_of(PICTURE_W, PICTURE_H, [&](int32_t x, int32_t y) -> uint8_t {
    const int32_t cells = 3 + h;
    if (y < 8 || y > 38 || x < 4 || x > 83) return ramp(BLUE, 2);
    if ((x - 4) % (80 / cells) == 0 || y == 8 || y == 38) return ramp(AMBER, 12);
    return ramp(AMBER, 4 + h);
  });
}

// Hold h seen from the side: a towed pod with h + 3 bays.
IndexedImage hold_picture(int h) {
  constexpr int32_t W = 200, H = 110;
  IndexedImage img = image_of(
      W, H, [](int32_t x, int32_t y) -> uint8_t { return ((x * 7 + y * 13) % 97 == 0) ? ramp(CYAN, 11) : UI_NIGHT; });
  const int32_t bays = 3 + h, top = 30, bottom = 80, left = 20, right = 180;
  fill_rect(img, left, top, right, bottom, ramp(AMBER, 5 + h));
  for (int32_t b = 1; b < bays; ++b) {
    const int32_t x = left + (right - left) * b / bays;
    draw_line(img, {double(x), double(top)}, {double(x), double(bottom)}, ramp(AMBER, 13));
  }
  frame_rect(img, left, top, right, bottom, ramp(AMBER, 14));
  draw_line(img, {0, 55}, {double(left), 55},
            uint8_t(GREY + 12));  // the tow line
  return img;
}

// Header animation: 118-125 the lamps lighting (entry 113 + j, j 5-12), 126
// all lit, 127-135 a glow sweeping across (82 + j, j 45-53).
void add_header_animation(ShapeSetWriter& set) {
  for (int j = 5; j <= 12; ++j) set.add_shape(header(j - 2, -1), CLEAR, 0, 0);
  set.add_shape(header(10, -1), CLEAR, 0, 0);
  for (int j = 45; j <= 53; ++j) set.add_shape(header(10, 10 + (j - 45) * 22), CLEAR, 0, 0);
}

void pad_to(ShapeSetWriter& set, int entry) {
  while (set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0) < entry - 1) {
  }
}

Bytes bbs_set() {
  ShapeSetWriter set;
  set.add_shape(board_picture(), OPAQUE, 0, 0);
  set.add_palette(booth_panel_palette({20, 12, 6}, {44, 32, 20}));
  add_panel_transitions(set);                                                                 // 2-27
  set.add_shape(card_highlight(UI_NIGHT), CLEAR, 1, 1);                                       // 28 a card at rest
  set.add_shape(card_highlight(ramp(CYAN, 12)), CLEAR, 1, 1);                                 // 29 hovered
  set.add_shape(card_highlight(ramp(AMBER, 15)), CLEAR, 1, 1);                                // 30 pressed
  set.add_shape(page_bar(12, AMBER), OPAQUE, 0, 0);                                           // 31
  set.add_shape(page_bar(8, AMBER), OPAQUE, 0, 0);                                            // 32
  set.add_shape(card_background(), OPAQUE, 0, 0);                                             // 33
  set.add_shape(card_ring(ramp(AMBER, 9)), CLEAR, 0, 0);                                      // 34
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);                                       // 35
  set.add_shape(card_ring(ramp(CYAN, 13)), CLEAR, 0, 0);                                      // 36
  for (int n = 0; n < 3; ++n) set.add_shape(round_button(n), CLEAR, BUTTON / 2, BUTTON / 2);  // 37-39
  for (int n = 0; n < 3; ++n) set.add_shape(arrow_button(true, n), CLEAR, 0, 0);              // 40-42
  for (int n = 0; n < 3; ++n) set.add_shape(arrow_button(false, n), CLEAR, 0, -BUTTON / 2);   // 43-45
  set.add_shape(header(0, -1), CLEAR, 0, 0);                                                  // 46
  for (int p = 0; p < 12; ++p) set.add_shape(mission_picture(p), OPAQUE, 0, 0);               // 47-58
  for (int n = 0; n < 26; ++n) set.add_shape(face(n, PICTURE_W, PICTURE_H), OPAQUE, 0, 0);    // 59-84
  for (int h = 0; h < 6; ++h) set.add_shape(hold_card(h), OPAQUE, 0, 0);                      // 85-90
  for (int n = 0; n < 26; ++n) set.add_shape(face(n, 110, 120), OPAQUE, 0, 0);                // 91-116
  pad_to(set, 118);
  add_header_animation(set);                                                 // 118-135
  for (int h = 0; h < 6; ++h) set.add_shape(hold_picture(h), OPAQUE, 0, 0);  // 136-141
  return set.finish();
}

// --- RECD: the public records ---------------------------------------------

constexpr int32_t RECORD_PICTURE = 150;  // drawn at (370, 125), anchored 75 left of it
constexpr int32_t RECORD_PICTURE_SHIFT = 75;
constexpr int32_t ANIMATION = 72;
constexpr int32_t SMALL_BUTTON = 30;

IndexedImage records_picture() {
  IndexedImage img = image_of(640, 480, [](int32_t x, int32_t y) -> uint8_t {
    if (x < 4 || y < 4 || x > 635 || y > 475) return UI_BLACK;
    if (x < 7 || y < 7 || x > 632 || y > 472) return ramp(TEAL, 8);
    return uint8_t(OWN + 8 + y * 20 / 480 + ((x + 2 * y) % 11 == 0 ? 2 : 0));
  });
  fill_rect(img, 20, 8, 619, 46, OWN + 3);
  frame_rect(img, 20, 8, 619, 46, ramp(TEAL, 6));
  auto inset = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    fill_rect(img, x0, y0, x1, y1, UI_NIGHT);
    frame_rect(img, x0, y0, x1, y1, ramp(TEAL, 5));
  };
  inset(62, 97, 338, 183);    // the title list
  inset(347, 102, 429, 184);  // the animation
  inset(441, 121, 598, 278);  // the picture
  inset(60, 196, 432, 334);   // the fields
  inset(62, 337, 603, 443);   // the description
  for (int32_t y : {100, 141, 360, 401}) fill_rect(img, 28, y, 28 + SMALL_BUTTON + 1, y + 38, UI_NIGHT);
  fill_rect(img, 602, 399, 633, 438, UI_NIGHT);
  return img;
}

// The loading lamp, frame n of 4: a bar filling.
IndexedImage loading(int n) {
  return image_of(120, 16, [&](int32_t x, int32_t y) -> uint8_t {
    if (std::min({x, y, 119 - x, 15 - y}) < 2) return ramp(TEAL, 10);
    return x < 30 * (n + 1) ? ramp(CYAN, 8 + 2 * n) : UI_NIGHT;
  });
}

// A small upright button, frame n of 3: the list's and the description's
// arrows (up or down), or the leave button's cross.
enum SMALL_KIND { SMALL_UP, SMALL_DOWN, SMALL_LEAVE };
IndexedImage small_button(SMALL_KIND kind, int n) {
  return image_of(SMALL_BUTTON, 38, [&](int32_t x, int32_t y) -> uint8_t {
    if (std::min({x, y, SMALL_BUTTON - 1 - x, 37 - y}) < 2) return n == 2 ? ramp(AMBER, 14) : ramp(CYAN, 6 + 4 * n);
    if (kind == SMALL_LEAVE) {
      const int32_t u = x - 14, v = y - 18;
      if (std::abs(u) <= 8 && std::abs(v) <= 8 && (std::abs(u - v) <= 1 || std::abs(u + v) <= 1))
        return ramp(RED, 9 + 3 * n);
      return ramp(BLUE, 2 + 2 * n);
    }
    const int32_t tip = kind == SMALL_UP ? y - 10 : 27 - y;
    if (tip >= 0 && tip <= 14 && std::abs(x - 14) <= tip / 2 + 1) return ramp(AMBER, 9 + 3 * n);
    return ramp(BLUE, 2 + 2 * n);
  });
}

// Animation set s, frame f of 15: a lamp of the set's hue running around a
// ring, with a pulse at its centre.
IndexedImage animation(int s, int f) {
  const int hue = RED + s;
  const double at = 2 * PI * f / 15;
  return image_of(ANIMATION, ANIMATION, [&](int32_t x, int32_t y) -> uint8_t {
    const double dx = x - 35.5, dy = y - 35.5, r = std::hypot(dx, dy);
    const double d = std::fabs(std::remainder(std::atan2(dy, dx) - at * (s % 2 ? -1 : 1), 2 * PI));
    if (std::fabs(r - 26) < 3) return d < 0.5 ? ramp(hue, 15) : ramp(hue, 5);
    if (r < 6 + 4 * std::fabs(std::sin(at * (1 + s % 3)))) return ramp(hue, 12);
    for (int k = 0; k < 2 + s % 4; ++k) {
      const double a = at + 2 * PI * k / (2 + s % 4);
      if (std::hypot(dx - 15 * std::cos(a), dy - 15 * std::sin(a)) < 3) return ramp(hue, 10);
    }
    return UI_NIGHT;
  });
}

// A company's emblem: a polygon of its own corners and hue on a plate.
IndexedImage emblem(int i) {
  const int hue = RED + (i * 7) % 10, corners = 3 + i % 6;
  IndexedImage img = image_of(RECORD_PICTURE, RECORD_PICTURE, [&](int32_t x, int32_t y) -> uint8_t {
    return uint8_t(GREY + 2 + ((x / 10 + y / 10 + i) % 2));
  });
  std::vector<Point> outline;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * PI * k / corners + i * 0.3;
    outline.push_back({75 + 55 * std::cos(a), 75 + 55 * std::sin(a)});
  }
  fill_polygon(img, outline, ramp(hue, 8));
  fill_disc(img, 75, 75, 18 + i % 12, ramp(hue, 13));
  fill_disc(img, 75, 75, 8, ramp((hue + 3) % 10 + RED, 6));
  return img;
}

// World i (0-17): a lit sphere with bands of its own hue on a starry field.
IndexedImage world(int i) {
  IndexedImage img = blank_image(RECORD_PICTURE, RECORD_PICTURE, UI_BLACK);
  scatter_stars(img, uint32_t(40 + i), 60, Ramp{uint8_t(GREY + 6), 10});
  paint_sphere(img, 75, 75, 52 + i % 4 * 4, Ramp{ramp(RED + (i * 3) % 10, 1), 15}, 2.0 + i % 3, uint32_t(11 * i + 5));
  return img;
}

// Entry i's picture of category k: faces for the wanted (0) and the pilots
// (1), emblems for the companies (2), worlds (3).
IndexedImage record_picture(int k, int i) {
  if (k == 2) return emblem(i);
  if (k == 3) return world(i);
  return face(k == 0 ? i * 5 + 3 : i * 3 + 40, RECORD_PICTURE, RECORD_PICTURE);
}

Bytes records_set() {
  ShapeSetWriter set;
  set.add_shape(records_picture(), OPAQUE, 0, 0);
  set.add_palette(booth_panel_palette({2, 8, 10}, {28, 42, 46}));
  add_panel_transitions(set);  // 2-27
  pad_to(set, 47);
  for (int n = 0; n < 4; ++n) set.add_shape(loading(n), OPAQUE, 0, 0);  // 47-50
  for (SMALL_KIND kind : {SMALL_LEAVE, SMALL_UP, SMALL_DOWN})
    for (int n = 0; n < 3; ++n) set.add_shape(small_button(kind, n), CLEAR, 0,
                                              0);  // 51-53 leave, 54-59 arrows
  pad_to(set, 63);
  for (int s = 0; s < RECORDS_SETS; ++s)
    for (int f = 0; f < 15; ++f) set.add_shape(animation(s, f), OPAQUE, 0, 0);  // 63-212
  return set.finish();
}

Bytes one_picture(int k, int i) {
  ShapeSetWriter set;
  set.add_shape(record_picture(k, i), OPAQUE, -RECORD_PICTURE_SHIFT, 0);
  return set.finish();
}

}  // namespace

std::optional<Bytes> board_shape_set(const std::string& name) {
  if (name == "bbs") return bbs_set();
  if (name == "records") return records_set();
  int k = 0, i = 0;
  char tail = 0;
  // "record-K-I": entry I's picture of category K.
  if (std::sscanf(name.c_str(), "record-%d-%d%c", &k, &i, &tail) == 2 && k >= 0 && k < 4 && i >= 0 && i < 100)
    return one_picture(k, i);
  return std::nullopt;
}

}  // namespace ves::demo
