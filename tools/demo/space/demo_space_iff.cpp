// The demo's space.iff, drawn here on the space palette (entry 0 of the
// space shapes, demo_space_palette.h):
//   space shapes  0 the palette; the loading screen's frame, 27 the top
//                 plate (behind the title), 29 the sides, 28 the bottom bar,
//                 21 the flight's shade table (raw rows); 349-354 and
//                 421-554 the flash frames (demo_space_flashes.h); the
//                 cockpit's art (demo_cockpit_art.cpp); the screens' pointer
//                 and buttons (demo_screen_art.cpp); the star field's, the
//                 flare's and the star map's (demo_map_art.cpp); every other
//                 entry an empty shape
//                 until the screen that draws it has its art
//   fonts         FNT1 the flight font (16 rows), FNT2 the small one (11
//                 rows): DejaVu Sans whose four ink levels are the grey
//                 ramp's 12, 20, 26 and 31, drawn as they stand through the
//                 flight's identity colour map
//   strategies    assembled from tools/demo/sources/strategies.txt
//   launch        TAKE: entry 0 the palette, 1-92 the way out of the launch
//                 tube, 320 x 240 frames placed in the middle of
//                 the screen when drawn at its top left corner
// Sounds: demo_space_sounds.cpp.
#include "tools/demo/space/demo_space_iff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/space/demo_cockpit_art.h"
#include "tools/demo/space/demo_map_art.h"
#include "tools/demo/space/demo_screen_art.h"
#include "tools/demo/space/demo_space_flashes.h"
#include "tools/demo/space/demo_space_palette.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/space/space_iff_writer.h"
#include "tools/writers/space/strategy_source.h"

namespace ves::demo {

namespace {

using tools::Bytes;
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

// A bevelled bar: light top and left edges, dark bottom and right, an amber
// line along its middle.
IndexedImage bar(int32_t w, int32_t h) {
  IndexedImage img = image(w, h, GREY);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (y == 0 || x == 0) img.at(x, y) = GREY_LIGHT;
      else if (y == h - 1 || x == w - 1) img.at(x, y) = GREY_DARK;
      else if ((w > h ? y : x) == (w > h ? h : w) / 2) img.at(x, y) = AMBER + 12;
    }
  return img;
}

// An empty shape: an inverted box and no rows.
Bytes empty_shape() {
  tools::ByteWriter w;
  w.le32(0).le32(0).le32(0).le32(0).le32(uint32_t(-1)).le32(uint32_t(-1));
  return w.take();
}

// 256 rows of 256 colours: row p, column d is the palette's colour nearest
// to colour d lit by colour p (their 6-bit components added, at most 63),
// so that a shaded shape brightens what lies under it and colour 0 leaves
// it as it is.
Bytes shade_table_rows(const tools::Palette6& palette) {
  Bytes rows(256 * 256);
  for (int p = 0; p < 256; ++p)
    for (int d = 0; d < 256; ++d) {
      int lit[3];
      for (int c = 0; c < 3; ++c) lit[c] = std::min(63, palette[size_t(d) * 3 + size_t(c)] + palette[size_t(p) * 3 + size_t(c)]);
      int best = 0, best_distance = 1 << 30;
      for (int k = 0; k < 256 && best_distance; ++k) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
          const int e = lit[c] - palette[size_t(k) * 3 + size_t(c)];
          distance += e * e;
        }
        if (distance < best_distance) best = k, best_distance = distance;
      }
      rows[size_t(p) * 256 + size_t(d)] = uint8_t(best);
    }
  return rows;
}

Bytes space_shapes() {
  tools::ShapeSetWriter set;
  set.add_palette(space_palette());
  const Bytes shade_table = shade_table_rows(space_palette());
  for (int n = 1; n < SPACE_SHAPE_COUNT; ++n) {
    switch (n) {
      case 27: {  // drawn at 20, 8: x 13-633, y 0-20
        IndexedImage plate = bar(621, 21);
        set.add_shape(plate, 0, 7, 8);
        break;
      }
      case 28:  // drawn at 20, 456: x 13-633, y 456-468
        set.add_shape(bar(621, 13), 0, 7, 0);
        break;
      case 29:  // drawn at 20, 21 and 627, 21: 14 wide, y 21-455
        set.add_shape(bar(14, 435), 0, 7, 0);
        break;
      case 21:
        set.add_encoded(shade_table);
        break;
      default:
        if (const auto flash = flash_frame(n))
          set.add_shape(flash->m_Image, 0, flash->m_AnchorX, flash->m_AnchorY);
        else if (!add_cockpit_shape(set, n, shade_table) && !add_screen_shape(set, n) && !add_map_shape(set, n))
          set.add_encoded(empty_shape());
    }
  }
  return set.finish();
}

// One frame of the way out of a square launch tube: the walls' rings rush
// by, and the tube's mouth, with the stars beyond, grows until it fills the
// picture.
IndexedImage launch_frame(int frame) {
  const double t = double(frame) / tools::LAUNCH_FRAME_COUNT;
  const double mouth = 6.0 * (1.0 - t) + 0.05;  // depth of the tube's end
  IndexedImage img = image(320, 240);
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const double dx = (x - 159.5) / 160.0, dy = (y - 119.5) / 120.0;
      const double depth = 0.25 / std::fmax(std::fmax(std::fabs(dx), std::fabs(dy)), 1e-6);
      uint8_t c;
      if (depth > mouth) {
        const uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
        c = h % 97 == 0 ? uint8_t(207 + h % 16) : 0;  // stars
      } else {
        // Nearer walls are brighter; every sixth ring is a band of lights.
        const int ring = int(std::floor(depth * 4.0 + t * 30.0));
        const int shade = std::clamp(int(15.0 * 0.3 / depth) - (ring & 1) * 2, 0, 15);
        c = ring % 6 == 0 ? uint8_t(AMBER + shade) : uint8_t(112 + shade);
      }
      img.at(x, y) = c;
    }
  return img;
}

Bytes launch_shapes() {
  tools::ShapeSetWriter set;
  set.add_palette(space_palette());
  // Colour 255 is never used in a frame: every pixel is drawn.
  for (int f = 1; f <= tools::LAUNCH_FRAME_COUNT; ++f) set.add_shape(launch_frame(f), 255, -160, -120);
  return set.finish();
}

// DejaVu Sans with its ink levels on the grey ramp.
Bytes space_font(int32_t height) {
  const std::string path = tools::find_system_font("DejaVuSans.ttf");
  auto glyphs = path.empty() ? std::nullopt : tools::render_font_glyphs(path, tools::FontRender{height, 4, 255});
  if (!glyphs) {
    std::fprintf(stderr, "make_demo: cannot read the font DejaVuSans.ttf (Debian package fonts-dejavu-core)\n");
    std::exit(1);
  }
  static const uint8_t INK[5] = {0, 12, 20, 26, WHITE};
  for (tools::FontGlyph& g : *glyphs)
    for (uint8_t& p : g.pixels) p = INK[std::min<int>(p, 4)];
  return tools::write_font(height, *glyphs);
}

std::vector<Bytes> demo_strategies() {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/strategies.txt";
  const auto text = tools::read_file(path);
  std::string error = "cannot read";
  const auto programs = text ? tools::assemble_strategies(std::string(text->begin(), text->end()), &error) : std::nullopt;
  if (!programs) {
    std::fprintf(stderr, "make_demo: %s: %s\n", path.c_str(), error.c_str());
    std::exit(1);
  }
  std::vector<Bytes> chunks;
  for (const tools::StrategyProgram& p : *programs) chunks.push_back(tools::strategy_chunk(p));
  return chunks;
}

void write_space_iff(const Paths& paths) {
  tools::SpaceIffSource source;
  source.shapes = space_shapes();
  source.small_sounds = space_sound_bank(true);
  source.large_sounds = space_sound_bank(false);
  source.font1 = space_font(16);
  source.font2 = space_font(11);
  source.strategies = demo_strategies();
  source.launch_shapes = launch_shapes();
  tools::write_file(paths.install + "/space.iff", tools::write_space_iff(source));
}

}  // namespace

}  // namespace ves::demo

DEMO_STEP(space_iff, "space_iff", ves::demo::write_space_iff);
