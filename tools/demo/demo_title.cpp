// The title picture: the game's name over a starfield, a world rising at the
// lower left, a panel with the ten slot rows where the screen's boxes have
// them and three buttons under it. Palette:
//   0        black
//   1-4      the text ink, dark to light (glyph values 1-4 through the
//            screen's normal map); the dim map finds its darker colours
//            among the greys
//   5-36     greys
//   37-100   the night sky, dark to light
//   101-108  stars
//   109-140  gold (the name)
//   141-172  ocean (the world)
//   173-176  panel: fill, row line, edge, button fill
#include "tools/demo/demo_title.h"

#include "tools/demo/demo_draw.h"
#include "tools/demo/demo_paint.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

namespace {

using tools::IndexedImage;

constexpr uint8_t INK = 1;
constexpr Ramp GREYS{5, 32}, SKY{37, 64}, STARS{101, 8}, GOLD{109, 32}, OCEAN{141, 32};
constexpr uint8_t PANEL = 173, ROW_LINE = 174, EDGE = 175, BUTTON = 176;

// The panel and the buttons in screen coordinates, around the screen's boxes
// (slot rows at y 192 + 23 n, buttons at x 287, 400 and 512, y 436).
constexpr int32_t PANEL_LEFT = 264, PANEL_TOP = 184, PANEL_RIGHT = 632, PANEL_BOTTOM = 424;
constexpr int32_t ROW_TOP = 192, ROW_STEP = 23, ROWS = 10;
constexpr int32_t BUTTON_LEFT[3] = {287, 400, 512};
constexpr int32_t BUTTON_TOP = 436, BUTTON_W = 104, BUTTON_H = 23;

tools::Palette6 title_palette() {
  tools::Palette6 p{};
  for (int i = 0; i < 4; ++i) set_colour(p, INK + i, 33 + 10 * i, 36 + 9 * i, 42 + 7 * i);
  for (int i = 0; i < GREYS.count; ++i) set_colour(p, GREYS.first + i, 2 * i, 2 * i, 2 * i + 1);
  for (int i = 0; i < SKY.count; ++i) set_colour(p, SKY.first + i, i / 10, i / 6, 4 + i / 3);
  for (int i = 0; i < STARS.count; ++i) set_colour(p, STARS.first + i, 26 + 5 * i, 26 + 5 * i, 30 + 4 * i);
  set_ramp(p, GOLD, 60, 44, 14);
  set_ramp(p, OCEAN, 12, 30, 58);
  set_colour(p, PANEL, 3, 5, 12);
  set_colour(p, ROW_LINE, 8, 12, 22);
  set_colour(p, EDGE, 24, 34, 52);
  set_colour(p, BUTTON, 8, 12, 26);
  return p;
}

void frame_box(IndexedImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t fill) {
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      img.at(x, y) = (y == top || y == bottom || x == left || x == right) ? EDGE : fill;
}

IndexedImage title_picture() {
  IndexedImage img = blank_image(640, 480, 0);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) img.at(x, y) = SKY.at(0.05 + 0.35 * y / 480.0);
  scatter_stars(img, 4242, 420, STARS);
  paint_sphere(img, 120, 420, 150, OCEAN, 2, 77);

  const tools::Bytes name_font = tools::demo_font(64, true);
  const tools::Bytes line_font = tools::demo_font(24);
  // The name in four light golds, the line under it in the text ink.
  draw_text(img, 320, 34, name_font, "VESSARION", true, uint8_t(GOLD.first + GOLD.count - 8));
  draw_text(img, 320, 112, line_font, "The Gloamfall", true, INK);

  frame_box(img, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, PANEL);
  for (int32_t row = 1; row < ROWS; ++row)
    for (int32_t x = PANEL_LEFT + 6; x <= PANEL_RIGHT - 6; ++x) img.at(x, ROW_TOP + ROW_STEP * row) = ROW_LINE;
  for (int32_t left : BUTTON_LEFT) frame_box(img, left, BUTTON_TOP, left + BUTTON_W, BUTTON_TOP + BUTTON_H, BUTTON);
  return img;
}

// An arrow: outline in a dark grey, filled with the lightest ink; its tip is
// the draw point.
IndexedImage pointer() {
  static const char* const rows[] = {
      "1.........", "11........", "141.......", "1441......", "14441.....", "144441....", "1444441...",
      "14444441..", "144444441.", "1444411111", "141441....", "11.1441...", "1...1441..", "....1441..",
      ".....111..",
  };
  IndexedImage img = blank_image(10, 15, 0);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      const char c = rows[y][x];
      if (c == '1') img.at(x, y) = GREYS.first + 4;
      if (c == '4') img.at(x, y) = INK + 3;
    }
  return img;
}

}  // namespace

tools::Bytes title_shapes() {
  tools::ShapeSetWriter set;
  set.add_palette(title_palette());
  set.add_shape(title_picture(), 0, 0, 0);
  set.add_shape(pointer(), 0, 0, 0);
  return set.finish();
}

}  // namespace ves::demo
