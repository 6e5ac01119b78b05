// vdata universe [--json] FILE: the market rows and news items of a
// univ.iff, read as the game reads them, printed in the writer's source form
// (tools/writers/game/univ_writer.h): one "row" line per location, one "item"
// line per news item.
#include <cstdio>
#include <string>

#include "engine/data/iff_file.h"
#include "game/state/univ_records.h"
#include "tools/common/table_source.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/univ_writer.h"

namespace {

using ves::tools::append_format;

// The game's message, or a chunk that cannot be read; 1.
int refuse(const char* name, const std::string& why) {
  std::fprintf(stderr, "vdata universe: %s: %s\n", name, why.c_str());
  return 1;
}

// n records of SIZE bytes from the position; false when the file ends first.
template <size_t SIZE, class RECORD, class LIST>
bool read_records(IFF_FILE& f, RECORD* records, size_t n, LIST fields) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t bytes[SIZE];
    if (f.iff_read(bytes, int32_t(SIZE)) != int32_t(SIZE)) return false;
    ves::read_record(bytes, records[i], fields);
  }
  return true;
}

void goods_json(std::string& out, const UNIV_PERCENT (&goods)[COMMODITY_COUNT]) {
  out += "\"goods\": [";
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i)
    append_format(out, "%s{\"price\": %d, \"quantity\": %d}", i ? ", " : "", goods[i].m_Price, goods[i].m_Quantity);
  out += "]";
}

std::string listing_json(const char* name, const ves::tools::UnivSource& u) {
  std::string out = "{\"name\": " + ves::tools::json_string(name) + ", \"rows\": [";
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l) {
    append_format(out, "%s{\"location\": %d, ", l ? ", " : "", l);
    goods_json(out, u.rows[size_t(l)].m_Goods);
    out += "}";
  }
  out += "], \"items\": [";
  for (size_t n = 0; n < u.items.size(); ++n) {
    const NEWS_ITEM& item = u.items[n];
    append_format(out, "%s{\"item\": %zu, \"place\": %d, \"duration\": %d, ", n ? ", " : "", n, item.m_Place,
                  item.m_Duration);
    goods_json(out, item.m_Goods);
    out += "}";
  }
  return out + "]}\n";
}

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  IFF_FILE f;
  if (!ves::tools::open_listing_file(f, "universe", name)) return 2;
  if (!f.iff_find_form(ID_BOOT, iff_form_from_start())) return refuse(name, "Univ IFF - form ID_BOOT");
  if (!f.iff_find_form(ID_NEWS, iff_form_from_start())) return refuse(name, "Univ IFF - form ID_NEWS");
  if (!f.iff_find_chunk(ID_NEW1, iff_chunk_from_start())) return refuse(name, "Univ IFF - chunk ID_NEW1");
  if (const std::string p = new1_size_problem(f.m_ChunkSize); !p.empty()) return refuse(name, "chunk NEW1 " + p);
  ves::tools::UnivSource u;
  if (!read_records<NEW1_ROW_SIZE>(f, u.rows.data(), u.rows.size(), new1_row_fields))
    return refuse(name, "chunk NEW1 ends past the file");
  if (!f.iff_find_chunk(ID_NEW2, iff_chunk_from_start())) return refuse(name, "Univ IFF - chunk ID_NEW2");
  if (const std::string p = new2_size_problem(f.m_ChunkSize); !p.empty()) return refuse(name, "chunk NEW2 " + p);
  if (f.m_ChunkSize > f.iff_bytes_left()) return refuse(name, "chunk NEW2 ends past the file");
  u.items.resize(size_t(f.m_ChunkSize) / NEWS_ITEM_SIZE);
  if (!read_records<NEWS_ITEM_SIZE>(f, u.items.data(), u.items.size(), news_item_fields))
    return refuse(name, "chunk NEW2 ends past the file");
  f.iff_close();
  if (f.m_ArchiveMode) f.iff_close_archive();
  if (json)
    std::fputs(listing_json(name, u).c_str(), stdout);
  else
    std::fputs(ves::tools::format_univ_source(u).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(universe, "universe", "[--json] FILE", run);
