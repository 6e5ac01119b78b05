// vdata pilots [--json]: the pilot records the program is built with, in the
// pilot source form (a pilot line for each used record and its lines
// records), or as JSON: every record's twelve header words and its twelve
// categories' members.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/state/pilot_records.h"
#include "tools/common/table_source.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/board_table_writer.h"

namespace {

void print_json() {
  std::string out = "{\"pilots\": [";
  for (int32_t n = 0; n < PILOT_RECORD_COUNT; ++n) {
    const PILOT_RECORD& r = pilot_records[n];
    ves::tools::append_format(out, "%s{\"pilot\": %d, \"words\": [", n ? ", " : "", n);
    for (int32_t w = 0; w < PILOT_HEADER_WORDS; ++w) ves::tools::append_format(out, w ? ", %d" : "%d", r.m_Header[w]);
    out += "], \"lines\": [";
    for (int32_t k = 0; k < PILOT_LINE_CATEGORIES; ++k) {
      out += k ? ", [" : "[";
      const PILOT_LINES& l = r.m_Lines[k];
      for (int32_t m = 0; m < std::clamp<int32_t>(l.m_Count, 0, PILOT_LINES_PER_CATEGORY); ++m)
        ves::tools::append_format(out, m ? ", %d" : "%d", l.m_Member[m]);
      out += "]";
    }
    out += "]}";
  }
  std::printf("%s]}\n", out.c_str());
}

int run(int argc, char** argv) {
  const bool json = argc == 2 && !std::strcmp(argv[1], "--json");
  if (argc > 2 || (argc == 2 && !json)) {
    std::fprintf(stderr, "usage: vdata pilots [--json]\n");
    return 2;
  }
  if (json) {
    print_json();
    return 0;
  }
  ves::tools::PilotSource s;
  std::copy(std::begin(pilot_records), std::end(pilot_records), s.begin());
  std::fputs(ves::tools::format_pilot_source(s).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(pilots, "pilots", "[--json]", run);
