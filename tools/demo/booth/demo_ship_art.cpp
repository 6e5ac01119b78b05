// The ship dealer's and the repair screen's pictures, and set A of the
// three ship screens (see demo_ship_art.h). Ship pictures are the flight's
// models of the ship types (object types 19-36 draw models 1-18) rendered by
// the 3D kit on ramps of the booth palette. Where things sit follows the
// screens' fixed points; the source's hotspots and buttons follow this.
#include "tools/demo/booth/demo_ship_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "game/booth/ship_types.h"
#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/booth/demo_model_picture.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/scenes/demo_scene_paint.h"
#include "tools/demo/space/demo_mesh.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace ship_art {

// Draws a sunken field; x1 and y1 are inside the box. The dark top and left edges go on before the
// light bottom and right ones, so the light edges win the two corners they share.
void inset_box(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  fill_rect(img, x0, y0, x1, y1, UI_NIGHT);
  fill_rect(img, x0, y0, x1, y0, UI_BLACK);
  fill_rect(img, x0, y0, x0, y1, UI_BLACK);
  fill_rect(img, x0, y1, x1, y1, GREY + 9);
  fill_rect(img, x1, y0, x1, y1, GREY + 9);
}

// Draws a button's rim, 3 pixels thick, and leaves the middle clear for the caller to fill or draw
// on. Higher n brightens both shades up to their caps: n 0 gives levels 7 and 2, n 3 gives 13 and
// 5. From n 4 on the light and dark sides change places, which makes the button look pushed in.
// Callers that have three frames pass 0, 2 and 4 to end on that look.
IndexedImage bezel_frame(int32_t w, int32_t h, int n, int hue) {
  const int lit = std::min(7 + 2 * n, 15), dark = std::min(2 + n, 9);
  const bool pressed = n >= 4;
  IndexedImage img = blank_image(w, h, CLEAR);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Distance to the nearest edge: 3 or more is the open middle. The second test cuts a 2 x 2
      // notch out of each corner to round it.
      const int32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge >= 3 || ((x < 2 || x > w - 3) && (y < 2 || y > h - 3))) continue;
      const bool top_left = x < 3 || y < 3;
      img.at(x, y) = ramp(hue, top_left != pressed ? lit : dark);
    }
  return img;
}

IndexedImage panel_plate() {
  IndexedImage img = blank_image(640, 480, 0);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      // The shade runs from OWN + 8 at the top to OWN + 29 at the bottom, and the grain adds 2, so
      // the plate uses entries up to OWN + 31.
      uint8_t c = uint8_t(OWN + 8 + y * 22 / 480 + ((x / 5 + y / 4) % 9 == 0 ? 2 : 0));
      // The black test comes second and overrides the orange one: the outer 4 pixels end up black
      // and the 3 inside them orange.
      if (x < 7 || y < 7 || x > 632 || y > 472) c = ramp(ORANGE, 8);
      if (x < 4 || y < 4 || x > 635 || y > 475) c = UI_BLACK;
      img.at(x, y) = c;
    }
  fill_rect(img, 20, 8, 619, 46, OWN + 4);
  frame_rect(img, 20, 8, 619, 46, ramp(ORANGE, 7));
  return img;
}

}  // namespace ship_art

namespace {

using namespace ship_art;
using tools::Bytes;
using tools::ShapeSetWriter;

// --- set A: SHIP SHP1 -------------------------------------------------------

// Button sequences of set A (first, then up to the click frame).
constexpr int32_t LEAVE_W = 100, LEAVE_H = 26;   // 26-30
constexpr int32_t WIDE_W = 80, WIDE_H = 40;      // 31-35: pay, buy or sell
constexpr int32_t SMALL_W = 90, SMALL_H = 26;    // 36-40: categories, repair all
constexpr int32_t ARROW_W = 28, ARROW_H = 30;    // 42-47 up, 50-55 down
constexpr int32_t INFO_W = 30, INFO_H = 30;      // 58-65

// An arrow button: a bezel around a triangle pointing up or down; dim for
// the inactive frame.
IndexedImage arrow_button(int n, bool up, bool inactive) {
  IndexedImage img = bezel_frame(ARROW_W, ARROW_H, inactive ? 0 : n, inactive ? TEAL : BLUE);
  // Up puts the tip at y 8 and the base at 20; down puts the tip at 21 and the base at 9.
  const double cx = ARROW_W / 2.0, tip = up ? 8 : ARROW_H - 9, base = up ? ARROW_H - 10 : 9;
  // The ink stops brightening at n 3 (level 14), so the click frame, n 4, differs from the one
  // before it by its swapped bezel.
  fill_polygon(img, std::vector<Point>{{cx, tip}, {cx + 7, base}, {cx - 7, base}},
               inactive ? uint8_t(GREY + 5) : ramp(CYAN, 8 + std::min(n, 3) * 2));
  return img;
}

// The information button: frames 58-60 (with the description shown) a left
// arrow, 61-65 a round "i".
IndexedImage info_button(int k) {
  // The first three frames step the bezel by 2 to reach the pressed look at k 2; the other five
  // step by 1 and reach it at k 7.
  const bool back = k < 3;
  IndexedImage img = bezel_frame(INFO_W, INFO_H, back ? k * 2 : k - 3, back ? TEAL : BLUE);
  const uint8_t ink = ramp(AMBER, 9 + (back ? k : k - 3));
  if (back) {
    fill_polygon(img, std::vector<Point>{{8, 15}, {20, 8}, {20, 22}}, ink);
  } else {
    fill_disc(img, 15, 9, 2.2, ink);
    fill_rect(img, 13, 13, 16, 22, ink);
  }
  return img;
}

// A shape's number is its place in the order of these calls, so adding or dropping one shifts the
// numbers after it. The 1 x 1 clear shapes hold unused numbers.
Bytes ship_set() {
  ShapeSetWriter set;
  add_panel_transitions(set);  // 0-25
  for (int n = 0; n < 5; ++n) set.add_shape(bezel_frame(LEAVE_W, LEAVE_H, n, BLUE), CLEAR, 0, 0);
  for (int n = 0; n < 5; ++n) set.add_shape(bezel_frame(WIDE_W, WIDE_H, n, ORANGE), CLEAR, 0, 0);
  for (int n = 0; n < 5; ++n) set.add_shape(bezel_frame(SMALL_W, SMALL_H, n, BLUE), CLEAR, 0, 0);
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);  // 41
  for (int n = 0; n < 5; ++n) set.add_shape(arrow_button(n, true, false), CLEAR, 0, 0);  // 42-46
  // The inactive frame follows the click frames for the up arrow but comes before them for the
  // down arrow, at 50.
  set.add_shape(arrow_button(0, true, true), CLEAR, 0, 0);                                // 47
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  set.add_shape(arrow_button(0, false, true), CLEAR, 0, 0);                                // 50
  for (int n = 0; n < 5; ++n) set.add_shape(arrow_button(n, false, false), CLEAR, 0, 0);  // 51-55
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  for (int k = 0; k < 8; ++k) set.add_shape(info_button(k), CLEAR, 0, 0);  // 58-65
  return set.finish();
}

// --- the ship pictures ------------------------------------------------------

// The flight's model of ship type t, at its finest level.
tools::ModelSource ship_model(int32_t t) { return demo_model(1 + t, 0); }

// Hull materials on a grey or blue ramp by type, trim on red.
uint8_t ship_ramp(int32_t t, const std::string& material) {
  // The length test comes first because size() is unsigned: a name shorter than the suffix would
  // wrap round to a huge start position. A name that is just the suffix counts as hull.
  if (material.size() > 5 && material.compare(material.size() - 5, 5, "-TRIM") == 0) return ramp(RED, 0);
  return t % 2 ? uint8_t(GREY) : ramp(BLUE, 0);
}

IndexedImage ship_picture(int32_t t, int32_t w, int32_t h, const ModelView& view) {
  return model_picture(ship_model(t), w, h, view, [t](const std::string& m) { return ship_ramp(t, m); });
}

// The dealer's turning picture: 17 frames over a half turn.
constexpr int32_t TURN_W = 215, TURN_H = 172, TURN_FRAMES = 17;

// Dividing by TURN_FRAMES - 1 includes both ends: frame 0 is at -90 degrees, frame 8 at 0 and
// frame 16 at 90, in steps of 11.25.
Bytes ship_turn_set(int32_t t) {
  ShapeSetWriter set;
  for (int k = 0; k < TURN_FRAMES; ++k)
    set.add_shape(ship_picture(t, TURN_W, TURN_H, {180.0 * k / (TURN_FRAMES - 1) - 90.0, 25.0, 92.0}), CLEAR, 0, 0);
  return set.finish();
}

// The equipment shop's view from above, nose up, centred on its mount
// points' origin.
constexpr int32_t TOP_W = 242, TOP_H = 236;

Bytes ship_top_set(int32_t t) {
  ShapeSetWriter set;
  IndexedImage img = ship_picture(t, TOP_W, TOP_H, {0.0, 90.0, 112.0});
  // Pixels the model left at 0 become a grid with a line every 20 pixels, since this picture is
  // stored opaque and has no clear background.
  for (int32_t y = 0; y < TOP_H; ++y)
    for (int32_t x = 0; x < TOP_W; ++x)
      if (img.at(x, y) == 0) img.at(x, y) = (x % 20 == 0 || y % 20 == 0) ? uint8_t(OWN + 6) : UI_NIGHT;
  frame_rect(img, 0, 0, TOP_W - 1, TOP_H - 1, ramp(TEAL, 6));
  set.add_shape(img, OPAQUE, 0, 0);
  return set.finish();
}

// --- BUY_: the dealer -------------------------------------------------------

constexpr int32_t ICON_W = 90, ICON_H = 34;
constexpr int32_t BAR_W = 74, BAR_H = 9, BAR_STEPS = 10;
constexpr int32_t BUY_W = 80, BUY_H = 26, STEP_W = 40;

const tools::Palette6& buy_palette() {
  static const tools::Palette6 p = booth_panel_palette({6, 3, 1}, {48, 40, 30});
  return p;
}

IndexedImage buy_picture() {
  IndexedImage img = panel_plate();
  inset_box(img, 40, 100, 360, 170);
  inset_box(img, 40, 230, 360, 445);
  inset_box(img, 370, 100, 600, 280);
  inset_box(img, 375, 290, 595, 440);
  // Seven wells, y 330 to 420, the size of a strength_bar, so that a bar drawn at a well's corner
  // covers it exactly.
  for (int32_t y = 330; y <= 420; y += 15) fill_rect(img, 515, y, 515 + BAR_W - 1, y + BAR_H - 1, UI_BLACK);
  return img;
}

// A bar of v + 1 lit steps of 10.
IndexedImage strength_bar(int v) {
  IndexedImage img = blank_image(BAR_W, BAR_H, UI_BLACK);
  for (int k = 0; k < BAR_STEPS; ++k) {
    // The colour goes by the step's position and not by v: four green, three amber, three orange.
    // v 0 still lights one step and v 9 lights all ten.
    const uint8_t c = k <= v ? ramp(k < 4 ? GREEN : k < 7 ? AMBER : ORANGE, 12) : uint8_t(GREY + 3);
    // Steps are 5 pixels wide and 7 apart: step 0 covers x 2 to 6, step 9 covers 65 to 69.
    fill_rect(img, 1 + 7 * k + 1, 1, 1 + 7 * k + 5, BAR_H - 2, c);
  }
  return img;
}

IndexedImage step_button(int n, bool up) {
  IndexedImage img = bezel_frame(STEP_W, BUY_H, n, BLUE);
  const double cx = STEP_W / 2.0, tip = up ? 7 : BUY_H - 8, base = up ? BUY_H - 8 : 7;
  fill_polygon(img, std::vector<Point>{{cx, tip}, {cx + 7, base}, {cx - 7, base}}, ramp(CYAN, 8 + n));
  return img;
}

// The palette is entry 0 here and the picture entry 1, the other way round from repair_set. The
// numbers after the ships hold only while SHIP_TYPE_COUNT is 18.
Bytes buy_set() {
  ShapeSetWriter set;
  set.add_palette(buy_palette());
  set.add_shape(buy_picture(), OPAQUE, 0, 0);
  for (int32_t t = 0; t < SHIP_TYPE_COUNT; ++t)
    set.add_shape(ship_picture(t, ICON_W, ICON_H, {-60.0, 30.0, 16.0}), CLEAR, 0, 0);  // 2-19
  for (int v = 0; v < BAR_STEPS; ++v) set.add_shape(strength_bar(v), CLEAR, 0, 0);     // 20-29
  for (int n = 0; n < 3; ++n) set.add_shape(bezel_frame(100, 26, 2 * n, BLUE), CLEAR, 0, 0);       // 30-32 leave
  for (int n = 0; n < 3; ++n) set.add_shape(bezel_frame(BUY_W, BUY_H, 2 * n, ORANGE), CLEAR, 0, 0);  // 33-35 buy
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);                                              // 36
  IndexedImage inactive = bezel_frame(BUY_W, BUY_H, 0, TEAL);
  // Fills exactly the middle that the 3-pixel bezel leaves clear.
  fill_rect(inactive, 3, 3, BUY_W - 4, BUY_H - 4, UI_NIGHT);
  set.add_shape(inactive, CLEAR, 0, 0);                                             // 37
  for (int n = 0; n < 3; ++n) set.add_shape(step_button(2 * n, true), CLEAR, 0, 0);   // 38-40
  for (int n = 0; n < 3; ++n) set.add_shape(step_button(2 * n, false), CLEAR, 0, 0);  // 41-43
  return set.finish();
}

// --- REPR: the repair panel -------------------------------------------------

constexpr int32_t TRACK_X0 = 250, TRACK_X1 = 504;
constexpr int32_t ROW_Y = 262, ROW_STEP = 28;
constexpr int32_t HANDLE = 20;
constexpr int32_t SWITCH_W = 90, SWITCH_H = 16;
constexpr int32_t DIALOG = 80;
constexpr int32_t GAUGE_W = 190, GAUGE_H = 70;

const tools::Palette6& repair_palette() {
  static const tools::Palette6 p = booth_panel_palette({2, 5, 4}, {34, 50, 44});
  return p;
}

IndexedImage repair_picture() {
  IndexedImage img = panel_plate();
  inset_box(img, 40, 100, 310, 150);
  inset_box(img, 350, 100, 600, 212);
  inset_box(img, 40, 240, 600, 445);
  for (int i = 0; i < 7; ++i) {
    const int32_t y = ROW_Y + ROW_STEP * i;
    // The tracks are 255 x 14, the size of repair_bar. The seventh row, at y 430, gets none, as
    // the switch well below takes its place.
    if (i < 6) fill_rect(img, TRACK_X0, y - 3, TRACK_X1, y + 10, UI_BLACK);
    fill_rect(img, 44, y + 14, 596, y + 14, GREY + 4);
  }
  fill_rect(img, 339, 422, 339 + SWITCH_W - 1, 422 + SWITCH_H - 1, UI_BLACK);
  return img;
}

IndexedImage handle(bool selected) {
  IndexedImage img = blank_image(HANDLE, HANDLE, CLEAR);
  fill_polygon(img, std::vector<Point>{{2, 0}, {17, 0}, {17, 13}, {10, 19}, {2, 13}}, selected ? ramp(AMBER, 14) : ramp(CYAN, 10));
  fill_rect(img, 9, 3, 10, 12, UI_BLACK);
  return img;
}

IndexedImage repair_bar() {
  IndexedImage img = blank_image(255, 14, CLEAR);
  // The bar has thirds of 85 columns, red, amber and green from left to right, while y % 4 gives
  // the rows between the green edge lines a ribbed look.
  for (int32_t x = 0; x < 255; ++x)
    for (int32_t y = 0; y < 14; ++y)
      img.at(x, y) = y == 0 || y == 13 ? ramp(GREEN, 5) : ramp(x < 85 ? RED : x < 170 ? AMBER : GREEN, 6 + y % 4);
  return img;
}

IndexedImage switch_track(bool on) {
  IndexedImage img = blank_image(SWITCH_W, SWITCH_H, UI_BLACK);
  frame_rect(img, 0, 0, SWITCH_W - 1, SWITCH_H - 1, ramp(TEAL, 6));
  if (on) fill_rect(img, 2, 2, SWITCH_W - 3, SWITCH_H - 3, ramp(GREEN, 8));
  else fill_rect(img, 2, 2, 26, SWITCH_H - 3, ramp(RED, 6));
  return img;
}

// The payment dialog's two buttons, yes over no, each at rest, hovered or
// pressed; shapes 14-16 hold the lower button alone.
IndexedImage dialog(int yes, int no, bool whole) {
  // yes and no index the hues, so they must stay within 0 to 2; a negative no leaves the lower
  // half clear. When whole is false, yes has no effect and the upper half stays clear.
  IndexedImage img = blank_image(DIALOG, DIALOG, CLEAR);
  const int hues[3] = {BLUE, CYAN, AMBER};
  if (whole) {
    IndexedImage top = bezel_frame(DIALOG, DIALOG / 2, yes * 2, hues[yes]);
    fill_rect(top, 3, 3, DIALOG - 4, DIALOG / 2 - 4, ramp(GREEN, 3 + yes));
    for (int32_t y = 0; y < DIALOG / 2; ++y)
      for (int32_t x = 0; x < DIALOG; ++x) img.at(x, y) = top.at(x, y);
  }
  if (no >= 0) {
    IndexedImage bottom = bezel_frame(DIALOG, DIALOG / 2, no * 2, hues[no]);
    fill_rect(bottom, 3, 3, DIALOG - 4, DIALOG / 2 - 4, ramp(RED, 3 + no));
    for (int32_t y = 0; y < DIALOG / 2; ++y)
      for (int32_t x = 0; x < DIALOG; ++x) img.at(x, y + DIALOG / 2) = bottom.at(x, y);
  }
  return img;
}

// Gauge of system a at fill f (0-8 of eight segments; system 6: 0 off, 1 on).
IndexedImage gauge(int a, int f) {
  IndexedImage img = blank_image(GAUGE_W, GAUGE_H, UI_NIGHT);
  frame_rect(img, 0, 0, GAUGE_W - 1, GAUGE_H - 1, ramp(TEAL, 6));
  // Systems 0 to 5 take consecutive hues from RED on. System 6 returns early with a lamp, for
  // which any f but 0 means on.
  const int hue = RED + a;
  if (a == 6) {
    fill_disc(img, GAUGE_W / 2.0, GAUGE_H / 2.0, 22, f ? ramp(GREEN, 13) : ramp(RED, 5));
    fill_disc(img, GAUGE_W / 2.0, GAUGE_H / 2.0, 12, f ? ramp(GREEN, 15) : ramp(RED, 3));
    return img;
  }
  // Segments rise from 12 to 47 in h and share a baseline at y 62. The first f are lit, so f 0
  // lights none and f 8 all of them.
  for (int k = 0; k < 8; ++k) {
    const int32_t x0 = 12 + 21 * k, h = 12 + 5 * k;
    fill_rect(img, x0, GAUGE_H - 8 - h, x0 + 15, GAUGE_H - 8, k < f ? ramp(hue, 9 + k / 2) : uint8_t(GREY + 2));
  }
  return img;
}

Bytes repair_set() {
  ShapeSetWriter set;
  set.add_shape(repair_picture(), OPAQUE, 0, 0);
  set.add_palette(repair_palette());
  for (int n = 2; n <= 4; ++n) set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  set.add_shape(handle(false), CLEAR, 12, 10);  // 5
  set.add_shape(handle(true), CLEAR, 12, 10);   // 6
  set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0);
  set.add_shape(repair_bar(), CLEAR, 0, 0);            // 8
  set.add_shape(switch_track(true), CLEAR, 10, 4);     // 9
  set.add_shape(switch_track(false), CLEAR, 10, 4);    // 10
  for (int yes = 0; yes < 3; ++yes) set.add_shape(dialog(yes, 0, true), CLEAR, 0, 0);  // 11-13
  for (int no = 0; no < 3; ++no) set.add_shape(dialog(0, no, false), CLEAR, 0, 0);     // 14-16
  // Gauge a at fill f is shape 17 + 9 * a + f, so system 6 at fill 8 is 79. System 6 keeps nine
  // shapes, though fills 1 to 8 look the same, to hold that spacing.
  for (int a = 0; a < 7; ++a)
    for (int f = 0; f < 9; ++f) set.add_shape(gauge(a, f), OPAQUE, 0, 0);  // 17-79
  return set.finish();
}

// Returns -1 when the name does not start with the stem, which keeps 0 free as a valid ship type.
// atoi stops at the first character that is not a digit and gives 0 when no digits follow.
int32_t number_after(const std::string& name, const std::string& stem) {
  return name.compare(0, stem.size(), stem) == 0 ? std::atoi(name.c_str() + stem.size()) : -1;
}

}  // namespace

// Fixed names are tried first, then the numbered ship sets. A ship number out of range is not
// refused here but falls through to equip_chunk_set, which returns nullopt for names it does not
// match.
std::optional<Bytes> ship_shape_set(const std::string& name) {
  if (name == "ship") return ship_set();
  if (name == "buy") return buy_set();
  if (name == "repair") return repair_set();
  if (name == "equip") return equip_set();
  const int32_t turn = number_after(name, "ship_turn_"), top = number_after(name, "ship_top_");
  if (turn >= 0 && turn < SHIP_TYPE_COUNT) return ship_turn_set(turn);
  if (top >= 0 && top < SHIP_TYPE_COUNT) return ship_top_set(top);
  return equip_chunk_set(name);
}

}  // namespace ves::demo
