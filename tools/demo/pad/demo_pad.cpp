// pad.iff of the demo install, written from tools/demo/sources/pad.txt with
// the assets of demo_pad_art.cpp and demo_pad_sound.cpp and the DejaVu
// fonts at the heights the source names.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/pad/demo_pad.h"
#include "tools/writers/game/pad_writer.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::tools::CHUNK_ASSET;
using ves::tools::PAD_CHUNK_KIND;

constexpr int32_t FONT_INK_LEVELS = 4;  // palette entries 1-4

// Turns a name from pad.txt into chunk bytes. A branch that finds nothing falls through to the
// shared error at the end, so each failure returns nullopt with the error set.
std::optional<CHUNK_ASSET> demo_asset(PAD_CHUNK_KIND kind, const std::string& name, std::string* error) {
  if (kind == PAD_CHUNK_KIND::SHAPES) {
    // Map names such as "map-3" resolve here too, since pad_shape_set hands names it does not
    // match to pad_map_shape_set.
    if (auto set = ves::demo::pad_shape_set(name)) return CHUNK_ASSET{std::move(*set), false};
  } else if (kind == PAD_CHUNK_KIND::BANK && name == "pad") {
    return CHUNK_ASSET{ves::demo::pad_sound_bank(), false};
  } else if (kind == PAD_CHUNK_KIND::FONT) {
    // The name is the pixel height: "22" gives 22, while text without a leading number gives 0 and
    // is refused below.
    const int height = std::atoi(name.c_str());
    if (height > 0) return CHUNK_ASSET{ves::tools::demo_font(height, false, FONT_INK_LEVELS), false};
  }
  *error = "no demo asset of that name";
  return std::nullopt;
}

void write_pad(const ves::demo::Paths& paths) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/pad.txt";
  const auto bytes = ves::tools::read_file(path);
  // Set beforehand because a failed read skips write_pad_source, leaving this text for the message
  // below.
  std::string error = "cannot read";
  const auto file =
      bytes ? ves::tools::write_pad_source(std::string(bytes->begin(), bytes->end()), demo_asset, &error) : std::nullopt;
  if (!file) {
    std::fprintf(stderr, "make_demo: %s: %s\n", path.c_str(), error.c_str());
    std::exit(1);
  }
  ves::tools::write_file(paths.install + "/pad.iff", *file);
}

}  // namespace

DEMO_STEP(pad, "pad", write_pad);
