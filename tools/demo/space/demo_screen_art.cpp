// The demo's art of the flight's screens in the space shapes, drawn here on
// the space palette, each anchored at its top left corner unless said:
//   30-32     the help page's key caps, 22, 46 and 86 wide and 12 high:
//             the key's label is drawn over them
//   52        the pointer: an arrow whose tip is the draw point, within the
//             28 x 28 the screens save under it
//   211, 212  the buttons, 28 x 15: lit (amber) and unlit (dark); 211 is
//             also the bullet of a loading line
#include "tools/demo/space/demo_screen_art.h"

namespace ves::demo {

namespace {

using tools::IndexedImage;

constexpr uint8_t GREY_DARK = 6, GREY = 14, GREY_LIGHT = 24, WHITE = 31;
constexpr uint8_t AMBER = 64;  // 64-79, brightest at the top

IndexedImage image(int32_t w, int32_t h, uint8_t fill = 0) {
  IndexedImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(size_t(w) * size_t(h), fill);
  return img;
}

// A bevelled button: light top and left edges, dark bottom and right, its
// face lit amber with a bright core or unlit in a dull grey.
IndexedImage button(bool lit) {
  IndexedImage img = image(28, 15, lit ? uint8_t(AMBER + 9) : GREY_DARK);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      if (y == 0 || x == 0) img.at(x, y) = lit ? uint8_t(AMBER + 15) : GREY;
      else if (y == img.height - 1 || x == img.width - 1) img.at(x, y) = lit ? uint8_t(AMBER + 3) : uint8_t(2);
      else if (lit && x >= 6 && x <= 21 && y >= 5 && y <= 9) img.at(x, y) = AMBER + 14;
    }
  return img;
}

// A key cap: a raised dark key, lighter at its top and left, under a white
// label.
IndexedImage key_cap(int32_t width) {
  IndexedImage img = image(width, 12, GREY_DARK);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      if (y == 0 || x == 0) img.at(x, y) = GREY_LIGHT;
      else if (y == img.height - 1 || x == img.width - 1) img.at(x, y) = 2;
    }
  return img;
}

// An arrow, white edged and filled light grey, its tip at the top left.
IndexedImage pointer() {
  static const char* const rows[] = {
      "1...........", "11..........", "141.........", "1441........", "14441.......", "144441......",
      "1444441.....", "14444441....", "144444441...", "1444444441..", "14444411111.", "1441441.....",
      "141.1441....", "11..1441....", "1....1441...", ".....1441...", "......11....",
  };
  IndexedImage img = image(12, 17);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      if (rows[y][x] == '1') img.at(x, y) = WHITE;
      if (rows[y][x] == '4') img.at(x, y) = GREY_LIGHT;
    }
  return img;
}

}  // namespace

bool add_screen_shape(tools::ShapeSetWriter& set, int32_t n) {
  IndexedImage img;
  static constexpr int32_t CAP_WIDTHS[3] = {22, 46, 86};
  if (n >= 30 && n <= 32) img = key_cap(CAP_WIDTHS[n - 30]);
  else if (n == 52) img = pointer();
  else if (n == 211 || n == 212) img = button(n == 211);
  else return false;
  set.add_shape(img, 0, 0, 0);
  return true;
}

}  // namespace ves::demo
