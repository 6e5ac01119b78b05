// booth.iff of the demo install, written from tools/demo/sources/booth.txt with the
// assets of demo_booth_art.cpp and demo_booth_sound.cpp, the DejaVu fonts
// and the news strings of news.txt at the source's marker.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_univ.h"
#include "tools/writers/game/booth_writer.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::tools::BOOTH_ASSET;
using ves::tools::BOOTH_CHUNK_KIND;

constexpr int32_t FONT_INK_LEVELS = 4;

// Passed to write_booth_source as its lookup from a kind and name to an asset. Each match returns
// at once, and a miss in any branch falls to the bottom, where error is set.
std::optional<BOOTH_ASSET> demo_asset(BOOTH_CHUNK_KIND kind, const std::string& name, std::string* error) {
  if (kind == BOOTH_CHUNK_KIND::SHAPES || kind == BOOTH_CHUNK_KIND::TURNING) {
    if (auto set = ves::demo::booth_shape_set(name)) return BOOTH_ASSET{std::move(*set), false};
  } else if (kind == BOOTH_CHUNK_KIND::BANK && name == "booth") {
    return BOOTH_ASSET{ves::demo::booth_sound_bank(), false};
  } else if (kind == BOOTH_CHUNK_KIND::FONT) {
    // atoi gives 0 for a name that does not start with a number, so such a name falls through to
    // the error; "12" gives a font of height 12.
    const int height = std::atoi(name.c_str());
    if (height > 0) return BOOTH_ASSET{ves::tools::demo_font(height, false, FONT_INK_LEVELS), false};
  }
  *error = "no demo asset of that name";
  return std::nullopt;
}

// The news strings as "N: text" lines of a huffman block.
std::string news_lines() {
  const std::vector<std::string> strings = ves::demo::demo_news_strings();
  std::string out;
  for (size_t n = 0; n < strings.size(); ++n) {
    // Lines carry the string's index, so a skipped empty string leaves a gap: "a", "", "b" come
    // out as 0 and 2.
    if (strings[n].empty()) continue;
    out += "      " + std::to_string(n) + ": ";
    for (const char c : strings[n]) {
      // Where char is signed, a byte such as 0xE9 would be negative, fail the test above 127 and
      // print as FFFFFFE9.
      const auto b = static_cast<unsigned char>(c);
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += b == '\\' ? std::string("\\\\") : b > 127 ? std::string(hex) : std::string(1, c);
    }
    out += "\n";
  }
  return out;
}

void write_booth(const ves::demo::Paths& paths) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/booth.txt";
  const auto bytes = ves::tools::read_file(path);
  // Stands for a failed read, when write_booth_source is not called to replace it.
  std::string error = "cannot read";
  std::optional<std::string> source;
  if (bytes) {
    source = std::string(bytes->begin(), bytes->end());
    // Indent and newline belong to the marker because news_lines supplies both for each line. Only
    // the first marker is replaced; a source with none passes unchanged.
    const std::string marker = "      #@news\n";
    if (const size_t at = source->find(marker); at != std::string::npos) source->replace(at, marker.size(), news_lines());
  }
  const auto file = source ? ves::tools::write_booth_source(*source, demo_asset, &error) : std::nullopt;
  if (!file) {
    std::fprintf(stderr, "make_demo: %s: %s\n", path.c_str(), error.c_str());
    std::exit(1);
  }
  ves::tools::write_file(paths.install + "/booth.iff", *file);
}

}  // namespace

DEMO_STEP(booth, "booth", write_booth);
