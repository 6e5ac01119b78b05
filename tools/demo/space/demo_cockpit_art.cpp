// The demo's cockpit art in the space shapes, drawn here on the space
// palette. Each shape's anchor is the point the cockpit draws it at:
//   1 and 22      shade rows: the cockpit's 21 rows and the gunsight's 5
//                 (its crosshair lit red while the sight is on the target)
//   58            the lead reticle: a diamond round the point to aim at
//   60-194        the type icons (59 + TYPE): a silhouette by class and
//                 the type's number
//   195-200       crosshair, throttle and speed marks, the mouse marks
//   201-208       the eight lamps; 213 the radar's frame; 214-219 the
//                 missile warning's blink; 220-245 the damage bars (full
//                 to empty); 246-248 the top plate, the afterburner's flame
//                 and the bottom plate
//   250-281       the slides' frames, eight each (7 open): damage, comms,
//                 the weapon and target panels, missiles
//   282-283       the radar's plan and sphere discs
//   284-348       weapon icons (missiles unarmed and armed, guns off and
//                 on, countermeasures plain and selected), the selection
//                 marks 316-317, and the weapons' pictures
//   355-402       shield and armour quadrants, six frames each (full to
//                 gone); 403-410 the ship slides' frames, 411 and 416 the
//                 own and target ship, 412-415 and 417-420 their hit flashes
#include "tools/demo/space/demo_cockpit_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ves::demo {

namespace {

using tools::IndexedImage;

constexpr uint8_t GREY_DARK = 6, GREY = 14, GREY_LIGHT = 24, WHITE = 31;
constexpr uint8_t GREEN = 32, BLUE = 48, AMBER = 64, RED = 96, STEEL = 112, NAVY = 144, CYAN = 192;

IndexedImage image(int32_t w, int32_t h, uint8_t fill = 0) {
  IndexedImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(size_t(w) * size_t(h), fill);
  return img;
}

void put(IndexedImage& img, int32_t x, int32_t y, uint8_t c) {
  if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = c;
}

void fill(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) put(img, x, y, c);
}

void box(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t light, uint8_t dark) {
  fill(img, x0, y0, x1, y0, light);
  fill(img, x0, y0, x0, y1, light);
  fill(img, x0, y1, x1, y1, dark);
  fill(img, x1, y0, x1, y1, dark);
}

void line(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
  const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int32_t i = 0; i <= n; ++i)
    put(img, x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
}

// An ellipse's outline (or its inside) centred in the image.
void ellipse(IndexedImage& img, double rx, double ry, uint8_t c, bool solid) {
  const double cx = (img.width - 1) / 2.0, cy = (img.height - 1) / 2.0;
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
      if (solid ? d <= 1.0 : std::fabs(d - 1.0) < 1.2 / std::min(rx, ry)) img.at(x, y) = c;
    }
}

// Digits 3 x 5 for the icons' numbers.
constexpr uint16_t DIGITS[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

void number(IndexedImage& img, int32_t x, int32_t y, int32_t value, uint8_t c) {
  const std::string text = std::to_string(value);
  for (char ch : text) {
    const uint16_t bits = DIGITS[ch - '0'];
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t k = 0; k < 3; ++k)
        if (bits & (1 << (14 - r * 3 - k))) put(img, x + k, y + r, c);
    x += 4;
  }
}

// A ship seen from above, nose up, in the box.
void ship_outline(IndexedImage& img, int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t c) {
  const int32_t cx = x0 + w / 2;
  line(img, cx, y0, x0, y0 + h - 1, c);
  line(img, cx, y0, x0 + w - 1, y0 + h - 1, c);
  line(img, x0, y0 + h - 1, x0 + w - 1, y0 + h - 1, c);
  line(img, cx, y0 + 2, cx, y0 + h - 2, uint8_t(c - 4));
}

// The icon of type t: a silhouette of its class and its number.
IndexedImage type_icon(int32_t t) {
  IndexedImage img = image(48, 32);
  box(img, 0, 0, 47, 31, GREY_LIGHT, GREY_DARK);
  if (t <= 9) {
    ellipse(img, 10, 10, uint8_t(BLUE + 10), true);
  } else if (t <= 18) {
    fill(img, 14, 8, 33, 23, STEEL + 8);
    box(img, 14, 8, 33, 23, STEEL + 14, STEEL + 3);
  } else if (t >= 43 && t <= 56) {
    line(img, 10, 16, 38, 16, AMBER + 14);
    line(img, 34, 12, 38, 16, AMBER + 14);
    line(img, 34, 20, 38, 16, AMBER + 14);
  } else if (t >= 57 && t <= 79) {
    for (int32_t k = 0; k < 6; ++k) put(img, 12 + k * 5, 10 + (k * 7) % 12, uint8_t(RED + 12));
  } else {
    ship_outline(img, 14, 5, 20, 20, uint8_t((t >= 90 && t <= 111 ? RED : GREEN) + 14));
  }
  number(img, 3, 25, t, WHITE);
  return img;
}

// A slide's frame n of 8: the panel's outline grows from its middle row
// until frame 7 shows it whole with its title rule; the scene shows
// through.
IndexedImage slide_frame(int32_t frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t w = right - left + 1, h = bottom - top + 1;
  IndexedImage img = image(w, h);
  const int32_t shown = std::max(2, h * (frame + 1) / 8);
  const int32_t y0 = (h - shown) / 2, y1 = y0 + shown - 1;
  box(img, 0, y0, w - 1, y1, uint8_t(NAVY + 12), uint8_t(NAVY + 6));
  box(img, 1, y0 + 1, w - 2, y1 - 1, uint8_t(NAVY + 5), uint8_t(NAVY + 3));
  if (frame == 7) fill(img, 3, y0 + 16, w - 4, y0 + 16, uint8_t(NAVY + 8));
  return img;
}

struct SLIDE_SET {
  int32_t m_Base;
  int32_t m_Left, m_Top, m_Right, m_Bottom;  // from the anchor
};
constexpr SLIDE_SET SLIDE_SETS[] = {
    {250, -66, -46, 75, 48},  // damage at (562, 429)
    {258, -59, -165, 59, 80},  // comms at (61, 167)
    {266, -58, -66, 52, 75},   // guns, countermeasures and target
    {274, -58, -63, 52, 60},   // missiles at (586, 65)
    {403, 0, 0, 113, 86},      // own ship at (387, 384), target at (141, 384)
};

// A weapon icon: a frame with a mark of the kind, lit or dim.
IndexedImage weapon_icon(int32_t w, int32_t h, int32_t kind, bool lit, uint8_t ramp) {
  IndexedImage img = image(w, h);
  const uint8_t c = uint8_t(ramp + (lit ? 14 : 5));
  box(img, 0, 0, w - 1, h - 1, c, uint8_t(ramp + 2));
  fill(img, w / 2 - 1, 3, w / 2, h - 10, c);
  number(img, (w - 3) / 2, h - 7, kind, lit ? WHITE : GREY);
  return img;
}

IndexedImage weapon_picture(int32_t w, int32_t h, int32_t kind, uint8_t ramp) {
  IndexedImage img = image(w, h);
  const int32_t cy = h / 2;
  fill(img, 4, cy - 2, w - 14, cy + 2, uint8_t(ramp + 10));
  line(img, w - 14, cy - 2, w - 4, cy, uint8_t(ramp + 15));
  line(img, w - 14, cy + 2, w - 4, cy, uint8_t(ramp + 15));
  for (int32_t k = 0; k <= kind % 4; ++k) fill(img, 8 + 6 * k, cy - 4 - k, 10 + 6 * k, cy + 4 + k, uint8_t(ramp + 6));
  return img;
}

// A quadrant's frame f (0 full, 5 gone): a bar that shortens and reddens.
IndexedImage quadrant(bool across, int32_t length, int32_t thickness, int32_t f, uint8_t ramp) {
  const int32_t left = length * (6 - f) / 6;
  IndexedImage img = across ? image(length, thickness) : image(thickness, length);
  const uint8_t c = f >= 4 ? uint8_t(RED + 13) : uint8_t(ramp + 15 - 2 * f);
  const int32_t start = (length - left) / 2;
  for (int32_t i = start; i < start + left; ++i)
    for (int32_t j = 0; j < thickness; ++j) img.at(across ? i : j, across ? j : i) = c;
  return img;
}

// The shade rows: `count` rows of the table, rows 1-4 lit by `tint`
// instead when it is not 0.
tools::Bytes shade_rows(const tools::Bytes& table, int32_t count, uint8_t tint) {
  tools::Bytes rows(table.begin(), table.begin() + 256 * count);
  if (tint)
    for (int32_t p = 1; p < std::min(count, 5); ++p)
      for (int32_t d = 0; d < 256; ++d) rows[size_t(p) * 256 + size_t(d)] = table[size_t(tint + p * 3) * 256 + size_t(d)];
  return rows;
}

}  // namespace

bool add_cockpit_shape(tools::ShapeSetWriter& set, int32_t n, const tools::Bytes& shade_table) {
  if (n == 1) return set.add_encoded(shade_rows(shade_table, 21, 0)), true;
  if (n == 22) return set.add_encoded(shade_rows(shade_table, 5, RED)), true;
  if (n >= 60 && n <= 194) return set.add_shape(type_icon(n - 59), 0, 0, 0), true;
  for (const SLIDE_SET& s : SLIDE_SETS)
    if (n >= s.m_Base && n < s.m_Base + 8)
      return set.add_shape(slide_frame(n - s.m_Base, s.m_Left, s.m_Top, s.m_Right, s.m_Bottom), 0, -s.m_Left, -s.m_Top),
             true;
  IndexedImage img;
  int32_t ax = 0, ay = 0;
  if (n == 58) {  // the lead reticle
    img = image(13, 13);
    const uint8_t c = AMBER + 14;
    line(img, 6, 0, 12, 6, c);
    line(img, 12, 6, 6, 12, c);
    line(img, 6, 12, 0, 6, c);
    line(img, 0, 6, 6, 0, c);
    put(img, 6, 6, c);
    ax = ay = 6;
  } else if (n == 195) {  // the crosshair, lit over the scene; its centre takes the sight's tint
    img = image(21, 21);
    for (int32_t k = 0; k < 21; ++k)
      if (k < 7 || k > 13) img.at(k, 10) = img.at(10, k) = 18;
    img.at(10, 10) = 4;
    ax = ay = 10;
  } else if (n == 196 || n == 197) {  // the throttle and speed marks, pointing left
    img = image(7, 7);
    for (int32_t y = 0; y < 7; ++y) fill(img, std::abs(y - 3), y, 6, y, n == 196 ? uint8_t(GREEN + 12) : uint8_t(AMBER + 12));
    ay = 3;
  } else if (n == 198) {
    img = image(5, 9);
    fill(img, 2, 0, 2, 8, CYAN + 12);
    ax = 2;
  } else if (n == 199 || n == 200) {  // the mouse's scales
    img = n == 199 ? image(51, 3) : image(3, 51);
    for (int32_t k = 0; k < 51; k += 5) n == 199 ? fill(img, k, 0, k, 2, 9) : fill(img, 0, k, 2, k, 9);
  } else if (n >= 201 && n <= 208) {  // the lamps
    static constexpr uint8_t LAMPS[8] = {GREEN, RED, AMBER, BLUE, RED, CYAN, BLUE, AMBER};
    img = image(24, 10);
    const uint8_t c = LAMPS[n - 201];
    fill(img, 1, 1, 22, 8, uint8_t(c + 13));
    box(img, 0, 0, 23, 9, uint8_t(c + 15), uint8_t(c + 6));
    number(img, 10, 2, n - 201, GREY_DARK);
  } else if (n == 213) {  // the radar's frame around the range bar
    img = image(87, 12);
    box(img, 0, 0, 86, 11, GREY_LIGHT, GREY_DARK);
  } else if (n >= 214 && n <= 219) {  // the missile warning, blinking
    img = image(60, 14);
    const uint8_t c = uint8_t(RED + 4 + 2 * (n - 214));
    fill(img, 0, 0, 59, 13, c);
    box(img, 0, 0, 59, 13, WHITE, GREY_DARK);
    for (int32_t k = 0; k < 3; ++k) line(img, 10 + 16 * k, 3, 14 + 16 * k, 10, WHITE);
  } else if (n >= 220 && n <= 245) {  // a system's bar: 220 whole, 245 empty
    const int32_t length = 2 * (245 - n);
    img = image(52, 7);
    box(img, 0, 0, 51, 6, GREY, GREY_DARK);
    if (length > 0) fill(img, 1, 1, length, 5, length > 30 ? uint8_t(GREEN + 12) : length > 14 ? uint8_t(AMBER + 12) : uint8_t(RED + 12));
  } else if (n == 246) {  // the top plate around the bars and the speed
    img = image(160, 46);
    box(img, 0, 0, 159, 45, GREY_LIGHT, GREY_DARK);
    box(img, 2, 17, 157, 27, GREY, GREY_DARK);
    box(img, 2, 33, 157, 43, GREY, GREY_DARK);
  } else if (n == 247) {  // the afterburner's flame
    img = image(6, 5);
    fill(img, 0, 1, 5, 3, AMBER + 15);
    fill(img, 3, 0, 5, 4, RED + 14);
  } else if (n == 248) {  // the bottom plate around the gun heat
    img = image(124, 10);
    box(img, 0, 0, 123, 9, GREY_LIGHT, GREY_DARK);
  } else if (n == 282 || n == 283) {  // the radar's discs, lit over the scene
    img = n == 282 ? image(125, 85) : image(85, 85);
    ellipse(img, img.width / 2.0 - 1, img.height / 2.0 - 1, 3, false);
    for (int32_t x = 0; x < img.width; x += 2) put(img, x, img.height / 2, 2);
    for (int32_t y = 0; y < img.height; y += 2) put(img, img.width / 2, y, 2);
  } else if (n >= 284 && n <= 301) {  // missile icons, unarmed and armed
    img = weapon_icon(12, 36, (n - 284) % 9, n >= 293, AMBER);
  } else if (n >= 302 && n <= 315) {  // gun icons, off and on
    img = weapon_icon(20, 46, (n - 302) % 7, n >= 309, GREEN);
  } else if (n == 316 || n == 317) {  // the selection marks, pointing at the icon
    img = image(10, 8);
    for (int32_t y = 0; y < 8; ++y) {
      const int32_t r = n == 316 ? 7 - y : y;
      fill(img, 5 - r * 5 / 8, y, 4 + r * 5 / 8, y, WHITE);
    }
  } else if (n >= 318 && n <= 327) {  // countermeasures, plain and selected
    img = weapon_icon(22, 24, n >= 323 ? n - 306 : n - 301, n >= 323, CYAN);
  } else if (n >= 328 && n <= 336) {
    img = weapon_picture(90, 20, n - 328, AMBER);
  } else if (n >= 337 && n <= 343) {
    img = weapon_picture(90, 36, n - 337, GREEN);
  } else if (n >= 344 && n <= 348) {
    img = weapon_picture(60, 12, n - 344, CYAN);
  } else if (n >= 355 && n <= 402) {  // quadrants: rear, right, left, front; shields then armour
    const int32_t q = (n - 355) / 6 % 4, f = (n - 355) % 6;
    const bool shield = n < 379, across = q == 0 || q == 3;
    img = shield ? quadrant(across, across ? 48 : 44, 4, f, BLUE) : quadrant(across, across ? 36 : 30, 3, f, GREEN);
  } else if (n == 411 || n == 416) {  // the own and the target ship
    img = image(40, 40);
    ship_outline(img, 2, 2, 36, 36, n == 411 ? uint8_t(GREEN + 14) : uint8_t(RED + 14));
  } else if ((n >= 412 && n <= 415) || (n >= 417 && n <= 420)) {  // a hit on a quadrant's side
    img = image(40, 40);
    const int32_t q = (n - 412) % 5;
    static constexpr int32_t SIDES[4][4] = {{4, 0, 35, 3}, {36, 4, 39, 35}, {4, 36, 35, 39}, {0, 4, 3, 35}};
    fill(img, SIDES[q][0], SIDES[q][1], SIDES[q][2], SIDES[q][3], WHITE);
  } else {
    return false;
  }
  set.add_shape(img, 0, ax, ay);
  return true;
}

}  // namespace ves::demo
