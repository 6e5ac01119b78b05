// GAMEFLOW.IFF of the demo install: form INIT, whose chunks are listed once,
// in write_gameflow below; each capability adds the chunks it reads there.
//   MOUS  the pointer shapes (LZ): shape 0 an arrow in colours 1 and 2
//   BEND  the label brackets (LZ): shapes 0 and 1, drawn tinted
//   FNT1  the label and prompt font (LZ), FNT2 the small font (LZ); one ink
//         level, glyph value 1, which the game draws white
//   TEXT  the game texts ("Def!"), TXT3 the scene-object labels (plain), from
//         gameflow_texts.txt and gameflow_labels.txt beside this file; TEXT
//         also holds the names of universe.txt and object_types.txt
//   BITS  the flags a new game sets, VARS its gamevars, from
//         gameflow_start.txt beside this file
//   MSCR  the title screen ("Def!", demo_title.cpp), MFN1 its buttons' font,
//         MFN2 its slot rows' font
//   TXT2  the story texts (Huffman-coded), from gameflow_story.txt
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_geo_texts.h"
#include "tools/demo/demo_title.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/game/start_state_writer.h"
#include "tools/writers/game/text_table_writer.h"
#include "tools/writers/packing/huffman_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::IndexedImage;

IndexedImage image_from_rows(const char* const* rows, int height) {
  IndexedImage img;
  img.width = int32_t(std::string(rows[0]).size());
  img.height = height;
  img.pixels.assign(size_t(img.width) * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = rows[y][x] == '.' ? 0 : uint8_t(rows[y][x] - '0');
  return img;
}

// Colour 1 the outline (the scene's grey), 2 the fill (its white); the tip
// is the draw point.
Bytes cursor_shapes() {
  static const char* const arrow[] = {
      "1...........", "11..........", "121.........", "1221........", "12221.......",
      "122221......", "1222221.....", "12222221....", "122222221...", "1222222221..",
      "12222222221.", "122222111111", "1221221.....", "121.1221....", "11..1221....",
      "1....1221...", ".....1221...", "......1221..", "......111...",
  };
  ves::tools::ShapeSetWriter set;
  set.add_shape(image_from_rows(arrow, 19), 0, 0, 0);
  return set.finish();
}

// Two arcs, "(" and ")", 16 x 36, that frame a label band.
Bytes bracket_shapes() {
  ves::tools::ShapeSetWriter set;
  for (int side = 0; side < 2; ++side) {
    IndexedImage img;
    img.width = 16;
    img.height = 36;
    img.pixels.assign(16 * 36, 0);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 16; ++x) {
        const double dx = (side == 0 ? 16.0 - (x + 0.5) : x + 0.5), dy = y + 0.5 - 18.0;
        const double outer = (dx * dx) / (16.0 * 16.0) + (dy * dy) / (18.0 * 18.0);
        const double inner = (dx * dx) / (11.0 * 11.0) + (dy * dy) / (15.0 * 15.0);
        if (outer <= 1.0 && inner > 1.0) img.at(x, y) = 1;
      }
    set.add_shape(img, 0, 0, 0);
  }
  return set.finish();
}

// A readable source beside this file, with the lines of more after its own,
// parsed; a bad one stops the build naming it.
template <class PARSE>
auto parse_source(const std::string& source_name, PARSE parse, const std::string& more = "") {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/" + source_name;
  const auto source = ves::tools::read_file(path);
  std::string error;
  auto parsed = source ? parse(std::string(source->begin(), source->end()) + "\n" + more, &error) : std::nullopt;
  if (!parsed) {
    std::fprintf(stderr, "make_demo: %s: %s\n", path.c_str(), source ? error.c_str() : "cannot read");
    std::exit(1);
  }
  return *parsed;
}

Bytes text_table(const std::string& source_name, const std::string& more = "") {
  return ves::tools::write_text_table(parse_source(source_name, ves::tools::parse_text_source, more));
}

void write_gameflow(const ves::demo::Paths& paths) {
  ves::tools::IffWriter w;
  w.begin_form("INIT");
  w.chunk("MOUS", ves::tools::lz_pack(cursor_shapes()));
  w.chunk("BEND", ves::tools::lz_pack(bracket_shapes()));
  w.chunk("FNT1", ves::tools::lz_pack(ves::tools::demo_font(26, false, 1)));
  w.chunk("FNT2", ves::tools::lz_pack(ves::tools::demo_font(16, false, 1)));
  w.chunk("TEXT", ves::tools::deflate_chunk(text_table("gameflow_texts.txt", ves::demo::geography_texts())));
  w.chunk("TXT3", text_table("gameflow_labels.txt"));
  w.chunk("TXT2", *ves::tools::huffman_table(parse_source("gameflow_story.txt", ves::tools::parse_text_source)));
  w.chunk("MSCR", ves::tools::deflate_chunk(ves::demo::title_shapes()));
  w.chunk("MFN1", ves::tools::demo_font(20, true));
  w.chunk("MFN2", ves::tools::demo_font(18));
  const auto start = parse_source("gameflow_start.txt", ves::tools::parse_start_source);
  w.chunk("BITS", ves::tools::write_start_bits(start));
  w.chunk("VARS", ves::tools::write_start_vars(start));
  w.end_form();
  ves::tools::write_file(paths.install + "/GAMEFLOW.IFF", w.finish());
}

}  // namespace

DEMO_STEP(gameflow, "gameflow", write_gameflow);
