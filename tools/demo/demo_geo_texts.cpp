/*
 * Turns the names in the universe and object type sources into numbered text lines, so that each
 * name is kept in one place only. Each source is read, parsed and then appended line by line to
 * one string. A source that cannot be read or parsed ends the build.
 */
#include "tools/demo/demo_geo_texts.h"

#include <cstdio>
#include <cstdlib>

#include "tools/common/file_bytes.h"
#include "tools/writers/game/object_type_writer.h"
#include "tools/writers/game/universe_writer.h"

namespace ves::demo {

namespace {

std::string source_text(const char* name) {
  const std::string path = std::string(VES_DEMO_SOURCES) + "/" + name;
  const auto bytes = ves::tools::read_file(path);
  if (!bytes) {
    std::fprintf(stderr, "make_demo: %s: cannot read\n", path.c_str());
    std::exit(1);
  }
  return std::string(bytes->begin(), bytes->end());
}

// Being noreturn, it lets callers use the parsed result straight after their check.
[[noreturn]] void refuse(const char* name, const std::string& error) {
  std::fprintf(stderr, "make_demo: %s/%s: %s\n", VES_DEMO_SOURCES, name, error.c_str());
  std::exit(1);
}

// An unnamed entry gets no line, and its number stays unused.
void add(std::string& out, int32_t n, const std::string& name) {
  if (name.empty()) return;
  out += std::to_string(n) + ": ";
  for (char c : name) {
    // A backslash is doubled, so A\B is written as A\\B.
    if (c == '\\') out += '\\';
    out += c;
  }
  out += "\n";
}

}  // namespace

std::string geography_texts() {
  std::string error, out;
  const auto u = ves::tools::parse_universe_source(source_text("universe.txt"), &error);
  if (!u) refuse("universe.txt", error);
  for (int32_t p = 0; p < PLANET_COUNT; ++p) add(out, ves::tools::PLANET_NAME_TEXT + p, u->planet_names[size_t(p)]);
  for (int32_t b = 0; b < BASE_COUNT; ++b) add(out, ves::tools::BASE_NAME_TEXT + b, u->base_names[size_t(b)]);
  const auto t = ves::tools::parse_object_type_source(source_text("object_types.txt"), &error);
  if (!t) refuse("object_types.txt", error);
  // Object types carry their own text numbers, unlike planets and bases, which count up from a
  // first one.
  for (int32_t n = 0; n < OBJECT_TYPE_COUNT; ++n) add(out, t->types[size_t(n)].m_NameText, t->names[size_t(n)]);
  return out;
}

}  // namespace ves::demo
