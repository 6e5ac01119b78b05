// vdata shapes NAME DIR [--raw] [--json] [--palette FILE|N]: renders every
// shape of a shape set (a .SHP file, or a chunk FILE@OFFSET, plain, "Def!"
// or LZ-packed) as DIR/N.png in the set's palette or a given one; with --raw
// also DIR/N.raw (the 8-bit pixels, 0 where the shape draws nothing) and
// DIR/shapes.json (each entry's kind and box). A raw data entry (such as a
// colour map) is listed with its size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/common/file_bytes.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/packed_data.h"
#include "tools/common/png_image.h"
#include "tools/vdata/vdata_command.h"

namespace {

using ves::tools::Bytes;
using ves::tools::IndexedImage;
using ves::tools::Palette6;

const char USAGE[] = "NAME DIR [--raw] [--json] [--palette FILE|N]";

// The set's bytes: inflated behind "Def!", LZ-unpacked when that gives a
// set, else as they are (and then checked as a set).
Bytes unpacked(Bytes bytes) {
  return ves::tools::unpacked_data(std::move(bytes), [](const Bytes& b) {
    return b.size() >= 4 && std::memcmp(b.data(), SHAPE_MAGIC, 4) == 0;
  });
}

// The box of a shape as the drawers read it.
struct Box {
  int32_t left, top, right, bottom;
};

Box box_of(const uint8_t* shape) {
  return {ves::read_le32s(shape + 8), ves::read_le32s(shape + 12), ves::read_le32s(shape + 16), ves::read_le32s(shape + 20)};
}

// Draws shape n into an image of its box; `drawn` marks the pixels it sets.
IndexedImage render(const SHAPE_FILE* set, int32_t n, const Box& box, std::vector<uint8_t>& drawn) {
  IndexedImage image, other;
  for (IndexedImage* im : {&image, &other}) {
    im->width = box.right - box.left + 1;
    im->height = box.bottom - box.top + 1;
    im->pixels.assign(size_t(im->width) * size_t(im->height), im == &image ? 0 : 255);
    GFX_BITMAP bitmap{im->pixels.data(), im->width - 1, im->height - 1};
    const CANVAS canvas{&bitmap, 0, 0, im->width - 1, im->height - 1};
    draw_shape(&canvas, set, n, -box.left, -box.top);
  }
  // A pixel the shape leaves alone keeps the two different backgrounds.
  drawn.resize(image.pixels.size());
  for (size_t i = 0; i < drawn.size(); ++i) drawn[i] = image.pixels[i] == other.pixels[i];
  return image;
}

bool is_number(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

int run_shapes(int argc, char** argv) {
  std::vector<std::string> args;
  bool raw = false, json = false;
  std::string palette_arg;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--raw") {
      raw = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--palette" && i + 1 < argc) {
      palette_arg = argv[++i];
    } else {
      args.push_back(a);
    }
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: vdata shapes %s\n", USAGE);
    return 2;
  }
  const std::string& name = args[0];
  const std::string dir = args[1];
  std::string error;
  auto loaded = ves::tools::load_data(name, &error);
  if (!loaded) {
    std::fprintf(stderr, "vdata shapes: %s\n", error.c_str());
    return 1;
  }
  const Bytes bytes = unpacked(std::move(*loaded));
  // A bad set ends as the game's load would; raw data entries are kept.
  ves::tools::data_memory();
  const SHAPE_FILE* set = shape_set_require(bytes.data(), bytes.size(), name.c_str(), "", SHAPE_SET_CHECK::KEEP_DATA);
  const int32_t count = int32_t(ves::read_le32(bytes.data() + 4));

  // The palette: an entry, a file, the set's first palette, or greys.
  Palette6 palette{};
  std::string palette_source;
  int32_t palette_entry = -1;
  if (is_number(palette_arg)) {
    palette_entry = std::atoi(palette_arg.c_str());
    if (palette_entry >= count || shape_entry_kind(bytes.data(), bytes.size(), palette_entry) != SHAPE_ENTRY_KIND::PALETTE) {
      std::fprintf(stderr, "vdata shapes: entry %s of %s is no palette\n", palette_arg.c_str(), name.c_str());
      return 1;
    }
  } else if (!palette_arg.empty()) {
    auto file = ves::tools::read_file(palette_arg);
    if (!file || file->size() != palette.size()) {
      std::fprintf(stderr, "vdata shapes: %s is no 768-byte palette\n", palette_arg.c_str());
      return 1;
    }
    std::memcpy(palette.data(), file->data(), palette.size());
    palette_source = palette_arg;
  } else {
    for (int32_t n = 0; n < count && palette_entry < 0; ++n)
      if (shape_entry_kind(bytes.data(), bytes.size(), n) == SHAPE_ENTRY_KIND::PALETTE) palette_entry = n;
  }
  if (palette_entry >= 0) {
    std::memcpy(palette.data(), shape_palette(set, palette_entry), palette.size());
    palette_source = "entry " + std::to_string(palette_entry);
  } else if (palette_source.empty()) {
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i >> 2);
    palette_source = "greys";
  }

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string listing, entries;
  for (int32_t n = 0; n < count; ++n) {
    const SHAPE_ENTRY_KIND kind = shape_entry_kind(bytes.data(), bytes.size(), n);
    const uint8_t* data = shape_data(set, n);
    char line[256];
    if (kind == SHAPE_ENTRY_KIND::SHAPE) {
      const Box box = box_of(data);
      const uint32_t anchor = ves::read_le32(data + 4);
      std::vector<uint8_t> drawn;
      const IndexedImage image = render(set, n, box, drawn);
      const std::string file = std::to_string(n) + ".png";
      if (!ves::tools::write_png_rgba(dir + "/" + file, image, drawn, palette, &error) ||
          (raw && !ves::tools::write_file(dir + "/" + std::to_string(n) + ".raw", image.pixels))) {
        std::fprintf(stderr, "vdata shapes: %s\n", error.empty() ? ("cannot write into " + dir).c_str() : error.c_str());
        return 1;
      }
      std::snprintf(line, sizeof line, "%d shape %dx%d box %d,%d to %d,%d anchor %u,%u %s\n", n, image.width,
                    image.height, box.left, box.top, box.right, box.bottom, anchor >> 16, anchor & 0xFFFF, file.c_str());
      listing += line;
      std::snprintf(line, sizeof line,
                    "{\"index\": %d, \"kind\": \"shape\", \"width\": %d, \"height\": %d, \"left\": %d, \"top\": %d, "
                    "\"right\": %d, \"bottom\": %d, \"anchor_x\": %u, \"anchor_y\": %u, \"png\": \"%s\"}",
                    n, image.width, image.height, box.left, box.top, box.right, box.bottom, anchor >> 16,
                    anchor & 0xFFFF, file.c_str());
    } else if (kind == SHAPE_ENTRY_KIND::DATA) {
      const size_t size = shape_entry_extent(bytes.data(), bytes.size(), n);
      std::snprintf(line, sizeof line, "%d data %zu\n", n, size);
      listing += line;
      std::snprintf(line, sizeof line, "{\"index\": %d, \"kind\": \"data\", \"bytes\": %zu}", n, size);
    } else {
      const char* what = kind == SHAPE_ENTRY_KIND::PALETTE ? "palette" : "empty";
      std::snprintf(line, sizeof line, "%d %s\n", n, what);
      listing += line;
      std::snprintf(line, sizeof line, "{\"index\": %d, \"kind\": \"%s\"}", n, what);
    }
    entries += (n ? ",\n    " : "\n    ") + std::string(line);
  }
  const std::string document = "{\n  \"count\": " + std::to_string(count) +
                               ",\n  \"palette\": " + ves::tools::json_string(palette_source) +
                               ",\n  \"entries\": [" + entries + (count ? "\n  ]\n}\n" : "]\n}\n");
  if (raw && !ves::tools::write_file(dir + "/shapes.json", document)) {
    std::fprintf(stderr, "vdata shapes: cannot write into %s\n", dir.c_str());
    return 1;
  }
  std::fputs(json ? document.c_str() : ("palette: " + palette_source + "\n" + listing).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(shapes, "shapes", USAGE, run_shapes);
