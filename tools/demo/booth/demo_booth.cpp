// booth.iff of the demo install, written from tools/demo/sources/booth.txt with the
// assets of demo_booth_art.cpp and demo_booth_sound.cpp and the DejaVu fonts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/demo_data.h"
#include "tools/writers/game/booth_writer.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::tools::BOOTH_ASSET;
using ves::tools::BOOTH_CHUNK_KIND;

constexpr int32_t FONT_INK_LEVELS = 4;

std::optional<BOOTH_ASSET> demo_asset(BOOTH_CHUNK_KIND kind, const std::string& name, std::string* error) {
  if (kind == BOOTH_CHUNK_KIND::SHAPES || kind == BOOTH_CHUNK_KIND::TURNING) {
    if (auto set = ves::demo::booth_shape_set(name)) return BOOTH_ASSET{std::move(*set), false};
  } else if (kind == BOOTH_CHUNK_KIND::BANK && name == "booth") {
    return BOOTH_ASSET{ves::demo::booth_sound_bank(), false};
  } else if (kind == BOOTH_CHUNK_KIND::FONT) {
    const int height = std::atoi(name.c_str());
    if (height > 0) return BOOTH_ASSET{ves::tools::demo_font(height, false, FONT_INK_LEVELS), false};
  }
  *error = "no demo asset of that name";
  return std::nullopt;
}

void write_booth(const ves::demo::Paths& paths) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/booth.txt";
  const auto source = ves::tools::read_file(path);
  std::string error = "cannot read";
  const auto file = source ? ves::tools::write_booth_source(std::string(source->begin(), source->end()), demo_asset,
                                                            &error)
                           : std::nullopt;
  if (!file) {
    std::fprintf(stderr, "make_demo: %s: %s\n", path.c_str(), error.c_str());
    std::exit(1);
  }
  ves::tools::write_file(paths.install + "/booth.iff", *file);
}

}  // namespace

DEMO_STEP(booth, "booth", write_booth);
