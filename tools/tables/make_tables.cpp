// make_tables: writes a compiled table's C++ file from its readable source.
//   make_tables universe SOURCE OUT.cpp
//   make_tables types SOURCE OUT.cpp
//   make_tables pilots SOURCE VOICES OUT.cpp  (every line member spoken)
//   make_tables offers SOURCE OUT.cpp
//   make_tables sales SOURCE OUT.cpp
//   make_tables mounts SOURCE OUT.cpp
//   make_tables vector SOURCE OUT.cpp
// A malformed source stops the build with the source's name, the line and
// the reason. The output is only rewritten when it changes.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/writers/game/board_table_writer.h"
#include "tools/writers/game/object_type_writer.h"
#include "tools/writers/game/sales_writer.h"
#include "tools/writers/game/universe_writer.h"
#include "tools/writers/sound/voice_source.h"
#include "tools/writers/space/mount_points_writer.h"
#include "tools/writers/space/vector_shape_writer.h"

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparison with the old output in
// main depends on. When the file cannot be opened, text is left as it was.
bool read_text(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const kinds[] = {"universe", "types", "pilots", "offers", "sales", "mounts", "vector"};
  bool known = false;
  // The argument count is tested before argv[1] is read, so a run without arguments gets as far as
  // the usage text. For pilots argc must be 5, for the other kinds 4.
  for (const char* k : kinds)
    known = known || (argc == (std::strcmp(k, "pilots") ? 4 : 5) && !std::strcmp(argv[1], k));
  if (!known) {
    std::fprintf(stderr, "usage: make_tables universe|types|offers|sales|mounts|vector SOURCE OUT.cpp\n       make_tables pilots SOURCE VOICES OUT.cpp\n");
    return 2;
  }
  std::string source, error, out;
  if (!read_text(argv[2], &source)) {
    std::fprintf(stderr, "make_tables: cannot read %s\n", argv[2]);
    return 1;
  }
  // In each branch out is filled only when the source parses; otherwise it stays empty and error
  // holds the reason, which the one check after the branches reports.
  if (!std::strcmp(argv[1], "universe")) {
    if (const auto u = ves::tools::parse_universe_source(source, &error)) out = ves::tools::write_universe_tables(*u);
  } else if (!std::strcmp(argv[1], "sales")) {
    if (const auto s = ves::tools::parse_sales_source(source, &error)) out = ves::tools::write_sales_tables(*s);
  } else if (!std::strcmp(argv[1], "types")) {
    if (const auto t = ves::tools::parse_object_type_source(source, &error))
      out = ves::tools::write_object_type_tables(*t);
  } else if (!std::strcmp(argv[1], "mounts")) {
    if (const auto m = ves::tools::parse_mount_point_source(source, &error))
      out = ves::tools::write_mount_point_tables(*m);
  } else if (!std::strcmp(argv[1], "vector")) {
    if (const auto v = ves::tools::parse_vector_shape_source(source, &error))
      out = ves::tools::write_vector_shape_tables(*v);
  } else if (!std::strcmp(argv[1], "pilots")) {
    std::string voices;
    if (!read_text(argv[3], &voices)) {
      std::fprintf(stderr, "make_tables: cannot read %s\n", argv[3]);
      return 1;
    }
    const auto p = ves::tools::parse_pilot_source(source, &error);
    // The voices are parsed only after a good pilot source, so an error from the pilots is not
    // overwritten.
    const auto v = p ? ves::tools::parse_voice_source(voices, &error) : std::nullopt;
    // Reported here because the shared check further down names argv[2], and this fault lies in
    // the file of argv[3].
    if (p && !v) {
      std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
      return 1;
    }
    if (v) {
      std::set<int32_t> spoken;
      for (const auto& line : v->pilots) spoken.insert(line.first);
      // An empty result means that the members passed the check; any other text becomes the error
      // and leaves out empty.
      error = ves::tools::check_pilot_members(*p, spoken);
      if (error.empty()) out = ves::tools::write_pilot_tables(*p);
    }
  } else {
    // The kind was checked at the start, so only offers can get here.
    if (const auto o = ves::tools::parse_offer_source(source, &error)) out = ves::tools::write_offer_tables(*o);
  }
  if (out.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  const char* out_path = argv[argc - 1];
  std::string old;
  // An unchanged file is not opened for writing and keeps its modification time, so a build that
  // goes by times has no reason to recompile it.
  if (read_text(out_path, &old) && old == out) return 0;
  std::ofstream file(out_path, std::ios::binary | std::ios::trunc);
  file << out;
  // Flushing pushes the buffered bytes out now, so a full disk shows up here and not unseen in the
  // destructor. A file that failed to open fails here too.
  if (!file.flush()) {
    std::fprintf(stderr, "make_tables: cannot write %s\n", out_path);
    return 1;
  }
  return 0;
}
