// The demo news booth's and test booth's pictures. NEWS: the panel with the
// dark reading area, the shutter housing at its right and the bar's dock at
// its left, the shutter's blades and the gap they open, the news page, the
// sliding bar and the two buttons. SPEC: the service panel with a row of
// value boxes and step buttons, its lamp and the leave button. Where things
// sit follows the screens' fixed points; the source's hotspots and buttons
// follow this.
#include <algorithm>
#include <cmath>

#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/booth/demo_ship_art.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/scenes/demo_scene_paint.h"

namespace ves::demo {

namespace {

using namespace ship_art;
using tools::Bytes;
using tools::ShapeSetWriter;

constexpr int32_t BUTTON_W = 100, BUTTON_H = 26, BUTTON_FRAMES = 5;

// Fills a set with clear 1 x 1 shapes up to (not including) entry n.
void pad_to(ShapeSetWriter& set, int n) {
  while (set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0) < n - 1) {
  }
}

void add_bezels(ShapeSetWriter& set, int32_t w, int32_t h, int hue) {
  for (int n = 0; n < BUTTON_FRAMES; ++n) set.add_shape(bezel_frame(w, h, 2 * n, hue), CLEAR, 0, 0);
}

// --- NEWS ---------------------------------------------------------------------

// The reading area the bar uncovers, the shutter housing inside its right
// part and the dock where the bar rests.
constexpr int32_t AREA_X0 = 85, AREA_Y0 = 99, AREA_X1 = 588, AREA_Y1 = 470;
constexpr int32_t SHUTTER_X0 = 495, SHUTTER_X1 = 574, SHUTTER_Y0 = 101, SHUTTER_Y1 = 470;
constexpr int32_t DOCK_X0 = 45, SHUTTER_W = 80, TOP_BLADE_H = 39, GAP_H = 5, BOTTOM_BLADE_H = 41;
constexpr int32_t PAGE_W = 464, PAGE_H = 330, BAR_W = 40, BAR_H = 370;

// Closed shutter slats: alternating bands, a seam every 8 rows.
uint8_t slat(int32_t y) { return y % 8 == 0 ? ramp(TEAL, 2) : ramp(TEAL, 5 + (y % 8) / 3); }

IndexedImage news_picture() {
  IndexedImage img = panel_plate();
  inset_box(img, AREA_X0 - 2, AREA_Y0 - 2, AREA_X1 + 1, AREA_Y1 + 1);
  for (int32_t y = AREA_Y0; y <= AREA_Y1; ++y)
    for (int32_t x = AREA_X0; x <= AREA_X1 - 1; ++x) img.at(x, y) = ((x + y) % 16 == 0) ? GREY + 2 : UI_NIGHT;
  for (int32_t y = SHUTTER_Y0; y <= SHUTTER_Y1; ++y)
    for (int32_t x = SHUTTER_X0; x <= SHUTTER_X1; ++x) img.at(x, y) = slat(y);
  frame_rect(img, SHUTTER_X0 - 1, SHUTTER_Y0 - 1, SHUTTER_X1 + 1, SHUTTER_Y1, ramp(AMBER, 6));
  fill_rect(img, DOCK_X0, AREA_Y0, AREA_X0 - 3, AREA_Y1, UI_BLACK);
  frame_rect(img, DOCK_X0 - 1, AREA_Y0 - 1, AREA_X0 - 2, AREA_Y1 + 1, ramp(TEAL, 6));
  // The button wells under the leave and page buttons.
  for (int32_t x : {40, 500}) fill_rect(img, x + 3, 56 + 3, x + BUTTON_W - 4, 56 + BUTTON_H - 4, OWN + 3);
  return img;
}

// A shutter blade: slats with a bright lip on the edge that meets the other
// blade and a grip in the middle.
IndexedImage blade(int32_t h, bool lip_below) {
  IndexedImage img = blank_image(SHUTTER_W, h, CLEAR);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < SHUTTER_W; ++x) img.at(x, y) = ramp(TEAL, 7 + (y % 8) / 3);
  const int32_t lip = lip_below ? h - 3 : 0;
  fill_rect(img, 0, lip, SHUTTER_W - 1, lip + 2, ramp(AMBER, 12));
  fill_rect(img, 30, lip_below ? h - 10 : 5, 49, lip_below ? h - 6 : 9, ramp(AMBER, 8));
  return img;
}

// The open housing behind the blades: dark with two guide rails.
IndexedImage shutter_gap() {
  IndexedImage img = blank_image(SHUTTER_W, GAP_H, UI_BLACK);
  fill_rect(img, 0, 0, 1, GAP_H - 1, ramp(TEAL, 4));
  fill_rect(img, SHUTTER_W - 2, 0, SHUTTER_W - 1, GAP_H - 1, ramp(TEAL, 4));
  return img;
}

// The news page: a dark sheet for the light text ink, with the masthead
// rule, a rule under the headline and a faint diagonal grain.
IndexedImage news_page() {
  IndexedImage img = blank_image(PAGE_W, PAGE_H, OWN + 4);
  for (int32_t y = 0; y < PAGE_H; ++y)
    for (int32_t x = 0; x < PAGE_W; ++x)
      if ((x + 2 * y) % 37 == 0) img.at(x, y) = OWN + 7;
  frame_rect(img, 0, 0, PAGE_W - 1, PAGE_H - 1, GREY + 8);
  fill_rect(img, 8, 6, PAGE_W - 9, 9, ramp(RED, 7));
  fill_rect(img, 8, 64, PAGE_W - 9, 64, GREY + 6);
  return img;
}

// The sliding bar: a rounded metal rod with lamps down its middle.
IndexedImage news_bar() {
  IndexedImage img = blank_image(BAR_W, BAR_H, CLEAR);
  for (int32_t y = 0; y < BAR_H; ++y)
    for (int32_t x = 0; x < BAR_W; ++x) {
      const double t = std::fabs(x - (BAR_W - 1) / 2.0) / (BAR_W / 2.0);
      img.at(x, y) = uint8_t(GREY + std::clamp(int(14 - 11 * t * t), 0, 15));
    }
  for (int32_t y = 20; y < BAR_H - 10; y += 30) fill_disc(img, BAR_W / 2.0, y, 4, ramp(AMBER, 13));
  frame_rect(img, 0, 0, BAR_W - 1, BAR_H - 1, UI_BLACK);
  return img;
}

const tools::Palette6& news_palette() {
  static const tools::Palette6 p = booth_panel_palette({4, 6, 10}, {56, 56, 50});
  return p;
}

Bytes news_set() {
  ShapeSetWriter set;
  set.add_shape(news_picture(), OPAQUE, 0, 0);  // 0
  set.add_palette(news_palette());              // 1
  add_panel_transitions(set);                   // 2-27
  pad_to(set, 31);
  set.add_shape(blade(TOP_BLADE_H, true), OPAQUE, 0, 0);      // 31
  set.add_shape(shutter_gap(), OPAQUE, 0, 0);                 // 32
  set.add_shape(blade(BOTTOM_BLADE_H, false), OPAQUE, 0, 0);  // 33
  set.add_shape(news_page(), OPAQUE, 0, 0);                   // 34
  set.add_shape(news_bar(), CLEAR, 0, 0);                     // 35
  set.add_shape(bezel_frame(BUTTON_W, BUTTON_H, 0, TEAL), CLEAR, 0, 0);  // 36: the page button idle
  add_bezels(set, BUTTON_W, BUTTON_H, BLUE);  // 37-41 leave
  add_bezels(set, BUTTON_W, BUTTON_H, BLUE);  // 42-46 page
  return set.finish();
}

// --- SPEC -----------------------------------------------------------------------

// The value rows (the screen draws each right-aligned at x 220), their step
// buttons and the lamp of id 1.
constexpr int32_t ROWS_Y[7] = {100, 120, 160, 180, 200, 240, 260};
constexpr int32_t VALUE_X0 = 40, VALUE_X1 = 226, STEP_W = 28, STEP_H = 18, LAMP = 22;

// A step button frame: a bezel around a plus or a minus.
IndexedImage step_button(int n, bool up) {
  IndexedImage img = bezel_frame(STEP_W, STEP_H, 2 * n, up ? GREEN : RED);
  const uint8_t ink = ramp(up ? GREEN : RED, 8 + 2 * n);
  fill_rect(img, 8, 8, 19, 9, ink);
  if (up) fill_rect(img, 13, 4, 14, 13, ink);
  return img;
}

IndexedImage lamp(int n) {
  IndexedImage img = blank_image(LAMP, LAMP, CLEAR);
  fill_disc(img, LAMP / 2.0 - 0.5, LAMP / 2.0 - 0.5, LAMP / 2.0 - 1, UI_BLACK);
  fill_disc(img, LAMP / 2.0 - 0.5, LAMP / 2.0 - 0.5, LAMP / 2.0 - 3, ramp(AMBER, 4 + 3 * n));
  return img;
}

IndexedImage spec_picture() {
  IndexedImage img = panel_plate();
  inset_box(img, 28, 84, 612, 290);
  for (int32_t y : ROWS_Y) inset_box(img, VALUE_X0, y - 2, VALUE_X1, y + STEP_H - 1);
  inset_box(img, 28, 310, 500, 430);
  for (int32_t y = 312; y < 429; y += 6) fill_rect(img, 30, y, 498, y, OWN + 6);
  fill_rect(img, 40 + 3, 448 + 3, 40 + BUTTON_W - 4, 448 + BUTTON_H - 4, OWN + 3);
  return img;
}

const tools::Palette6& spec_palette() {
  static const tools::Palette6 p = booth_panel_palette({6, 4, 2}, {50, 40, 30});
  return p;
}

Bytes spec_set() {
  ShapeSetWriter set;
  set.add_shape(spec_picture(), OPAQUE, 0, 0);  // 0
  set.add_palette(spec_palette());              // 1
  add_panel_transitions(set);                   // 2-27
  pad_to(set, 30);
  add_bezels(set, BUTTON_W, BUTTON_H, BLUE);                                           // 30-34 leave
  for (int n = 0; n < BUTTON_FRAMES; ++n) set.add_shape(step_button(n, true), CLEAR, 0, 0);   // 35-39 up
  for (int n = 0; n < BUTTON_FRAMES; ++n) set.add_shape(step_button(n, false), CLEAR, 0, 0);  // 40-44 down
  for (int n = 0; n < BUTTON_FRAMES; ++n) set.add_shape(lamp(n), CLEAR, 0, 0);                // 45-49 lamp
  return set.finish();
}

}  // namespace

std::optional<Bytes> news_shape_set(const std::string& name) {
  if (name == "news") return news_set();
  if (name == "spec") return spec_set();
  return std::nullopt;
}

}  // namespace ves::demo
