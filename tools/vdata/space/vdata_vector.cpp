// vdata vector [--json] NAME: a vector shape (lock) or bracket table
// (in-range, out-of-range, nav) the program is built with, in the vector
// shape source form with each command's words.
// vdata vector NAME FILE.png --t T: the shape (or table) drawn at the centre
// of a 640x480 paletted picture in the demo's space palette, by the game's
// interpreter and draw_line, with the parameter T (0.0-1.0).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "space/cockpit/vector_shapes.h"
#include "tools/common/png_image.h"
#include "tools/common/table_source.h"
#include "tools/demo/space/demo_space_palette.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/space/vector_shape_writer.h"

namespace {

using ves::tools::append_format;

// The named shapes; a table has no words but its segments and colour.
struct NAMED_SHAPE {
  const char* name;
  const int32_t* words;
  int32_t count;
  const BRACKET_SEGMENT* table;
  int32_t colour;
};
const NAMED_SHAPE SHAPES[] = {
    {"lock", LOCK_SHAPE, LOCK_SHAPE_WORDS, nullptr, 0},
    {"in-range", nullptr, 0, IN_RANGE_BRACKETS, 111},
    {"out-of-range", nullptr, 0, OUT_OF_RANGE_BRACKETS, 47},
    {"nav", nullptr, 0, NAV_BRACKETS, 79},
};

int usage() {
  std::fprintf(stderr, "usage: vdata vector [--json] lock|in-range|out-of-range|nav\n"
                       "       vdata vector NAME FILE.png --t T\n");
  return 2;
}

const NAMED_SHAPE* find(const char* name) {
  for (const NAMED_SHAPE& s : SHAPES)
    if (!std::strcmp(name, s.name)) return &s;
  std::fprintf(stderr, "vdata vector: no shape %s\n", name);
  return nullptr;
}

void list_json(const NAMED_SHAPE& s) {
  std::string out;
  append_format(out, "{\"name\": \"%s\"", s.name);
  if (s.table) {
    out += ", \"segments\": [";
    for (int32_t k = 0; k < BRACKET_SEGMENTS; ++k)
      append_format(out, "%s[%d, %d, %d, %d]", k ? ", " : "", s.table[k].m_X0, s.table[k].m_Y0, s.table[k].m_X1,
                    s.table[k].m_Y1);
  } else {
    append_format(out, ", \"commands\": %d, \"words\": [", ves::tools::count_vector_commands(s.words, s.count));
    for (int32_t k = 0; k < s.count; ++k) append_format(out, "%s%d", k ? ", " : "", s.words[k]);
  }
  std::printf("%s]}\n", out.c_str());
}

int draw(const NAMED_SHAPE& s, const char* png, float t) {
  std::vector<uint8_t> pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
  screen_bitmap = GFX_BITMAP{pixels.data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  const int32_t x = SCREEN_WIDTH / 2, y = SCREEN_HEIGHT / 2;
  if (s.table) draw_brackets(s.table, x, y, s.colour);
  else draw_vector_shape(s.words, s.count, x, y, t);
  std::fflush(stdout);
  const ves::tools::IndexedImage image{SCREEN_WIDTH, SCREEN_HEIGHT, pixels};
  std::string error;
  if (ves::tools::write_png_indexed(png, image, ves::demo::space_palette(), &error)) return 0;
  std::fprintf(stderr, "vdata vector: %s: %s\n", png, error.c_str());
  return 1;
}

int run(int argc, char** argv) {
  if (argc == 5 && !std::strcmp(argv[3], "--t")) {
    char* end = nullptr;
    const float t = std::strtof(argv[4], &end);
    if (*end || !(t >= 0.0f && t <= 1.0f)) return usage();
    const NAMED_SHAPE* s = find(argv[1]);
    return s ? draw(*s, argv[2], t) : 1;
  }
  const bool json = argc == 3 && !std::strcmp(argv[1], "--json");
  if (argc != 2 && !json) return usage();
  const NAMED_SHAPE* s = find(argv[argc - 1]);
  if (!s) return 1;
  if (json) {
    list_json(*s);
  } else if (s->table) {
    std::printf("brackets %s\n%s", s->name, ves::tools::format_bracket_table(s->table).c_str());
  } else {
    std::printf("shape %s\n%s", s->name, ves::tools::format_vector_shape(s->words, s->count).c_str());
  }
  return 0;
}

}  // namespace

VDATA_COMMAND(vector, "vector", "[--json] NAME | NAME FILE.png --t T", run);
