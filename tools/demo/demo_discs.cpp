// The demo discs: each disc directory's cd.dat, and INSERT.SHP in the
// install directory: shape 0 the full-screen background, entry 1 the
// palette, shape n + 1 the prompt for disc n.
#include <cmath>
#include <string>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_draw.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

using ves::tools::IndexedImage;
using ves::tools::Palette6;

// Palette: 0 black, 1-64 a night-blue ramp, 65-68 text ink (dark to light
// amber), 70 panel fill, 71 panel edge, 72-75 star greys.
constexpr uint8_t RAMP = 1, INK = 65, PANEL = 70, EDGE = 71, STAR = 72;

// Entries are set as three consecutive six-bit components. The blue ramp ends at 7, 12, 59 and the
// last star grey at 63, 63, 61, so all stay within 63. Entries not set here remain black.
Palette6 insert_palette() {
  Palette6 p{};
  auto set = [&](int i, int r, int g, int b) {
    p[size_t(i) * 3] = uint8_t(r);
    p[size_t(i) * 3 + 1] = uint8_t(g);
    p[size_t(i) * 3 + 2] = uint8_t(b);
  };
  for (int i = 0; i < 64; ++i) set(RAMP + i, i / 8, i / 5, 12 + i * 3 / 4);
  set(INK, 20, 12, 2);
  set(INK + 1, 36, 24, 6);
  set(INK + 2, 52, 38, 10);
  set(INK + 3, 63, 52, 20);
  set(PANEL, 4, 6, 14);
  set(EDGE, 30, 40, 56);
  for (int i = 0; i < 4; ++i) set(STAR + i, 30 + i * 11, 30 + i * 11, 34 + i * 9);
  return p;
}

IndexedImage image(int w, int h, uint8_t fill) {
  IndexedImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(size_t(w) * size_t(h), fill);
  return img;
}

// Later drawing covers earlier: the gradient, the stars, the title and then the prompt's frame,
// which hides any star that fell inside it. The gradient runs from entry 64 at the top row down to
// entry 1 at the bottom.
IndexedImage background(const ves::tools::Bytes& title_font) {
  IndexedImage img = image(640, 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) img.at(x, y) = uint8_t(RAMP + (479 - y) * 63 / 479);
  uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same stars in every build. The low
    // eight bits are dropped because they repeat quickly in this kind of generator.
    seed = seed * 1103515245u + 12345u;
    int x = int((seed >> 8) % 640);
    seed = seed * 1103515245u + 12345u;
    // Stars stay above row 400, leaving the lowest 80 rows plain.
    int y = int((seed >> 8) % 400);
    img.at(x, y) = uint8_t(STAR + (seed >> 20) % 4);
  }
  ves::demo::draw_text(img, 320, 120, title_font, "VESSARION", true, INK);
  // The frame the disc prompt sits in (drawn at 251, 283).
  for (int y = 273; y < 353; ++y)
    for (int x = 231; x < 409; ++x)
      img.at(x, y) = (y == 273 || y == 352 || x == 231 || x == 408) ? EDGE : PANEL;
  return img;
}

// Filled with the frame's own panel colour so that it merges with it. At 251, 283 its 138 x 60
// pixels leave a margin of 20 at the sides and 10 above and below; a change of size or place has
// to be matched in the background's frame.
IndexedImage disc_prompt(int disc, const ves::tools::Bytes& font) {
  IndexedImage img = image(138, 60, PANEL);
  ves::demo::draw_text(img, 69, 6, font, "Please insert", true, INK);
  ves::demo::draw_text(img, 69, 32, font, "disc " + std::to_string(disc), true, INK);
  return img;
}

void write_discs(const ves::demo::Paths& paths) {
  // Each cd.dat is a single character, '1' to '3', with no line end.
  for (int i = 0; i < 3; ++i)
    ves::tools::write_file(paths.disc[i] + "/cd.dat", std::string(1, char('1' + i)));

  ves::tools::Bytes title = ves::tools::demo_font(40, true);
  ves::tools::Bytes text = ves::tools::demo_font(20);
  ves::tools::ShapeSetWriter set;
  // The order of the add calls fixes the entry numbers, so anything new belongs after the prompts.
  set.add_shape(background(title), 255, 0, 0);
  set.add_palette(insert_palette());
  for (int disc = 1; disc <= 3; ++disc) set.add_shape(disc_prompt(disc, text), 255, 0, 0);
  ves::tools::write_file(paths.install + "/INSERT.SHP", set.finish());
}

}  // namespace

DEMO_STEP(discs, "discs", write_discs);
