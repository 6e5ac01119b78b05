// vdata texts [--json] NAME: a numbered text table (plain or "Def!") in the
// source form of tools/writers/game/text_table_writer.h, loaded and checked as the
// game loads it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "game/flow/texts/text_table.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  IFF_FILE f;
  if (!ves::tools::open_listing_chunk(f, "texts", name)) return 2;
  OFFSET_TEXT_TABLE* table = load_text_table(&f);
  std::vector<std::string> texts;
  for (uint32_t n = 0; n < text_table_count(table); ++n) texts.emplace_back(text_table_entry(table, int32_t(n)));
  free_text_table(table);
  if (!json) {
    std::fputs(ves::tools::format_text_source(texts).c_str(), stdout);
    return 0;
  }
  std::printf("{\"name\": %s, \"count\": %zu, \"texts\": [", ves::tools::json_string(name).c_str(), texts.size());
  for (size_t n = 0; n < texts.size(); ++n)
    std::printf("%s%s", n ? ", " : "", ves::tools::json_string(texts[n]).c_str());
  std::printf("]}\n");
  return 0;
}

}  // namespace

VDATA_COMMAND(texts, "texts", "[--json] NAME", run);
