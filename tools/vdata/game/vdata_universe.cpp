// vdata universe [--json] FILE: the market rows and news items of a
// univ.iff, read as the game reads them, printed in the writer's source form
// (tools/writers/game/univ_writer.h): one "row" line per location, one "item"
// line per news item. With --news BOOTH, each item is followed by its
// headline, sub-headline and body from the booth.iff's NEWS form (TXT2
// strings 4N to 4N + 2), as comment lines.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/universe/univ_records.h"
#include "tools/common/table_source.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/news_text.h"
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

constexpr IFF_ID ID_TXT2 = ves::make_id("TXT2");
constexpr const char* NEWS_PARTS[3] = {"headline", "sub_headline", "body"};

using NewsTexts = std::vector<std::array<std::string, 3>>;

// The three strings of each item from the booth file's NEWS TXT2, escapes as
// words; false after the reason when the form or chunk is missing.
bool read_news_texts(const char* booth, size_t items, NewsTexts* texts) {
  IFF_FILE f;
  if (!ves::tools::open_listing_file(f, "universe", booth)) return false;
  if (!f.iff_find_form(ID_BOOT, iff_form_from_start()) || !f.iff_find_form(ID_NEWS, iff_form_from_start()) ||
      !f.iff_find_chunk(ID_TXT2, iff_chunk_from_start())) {
    std::fprintf(stderr, "vdata universe: %s: no FORM NEWS with a TXT2 chunk\n", booth);
    return false;
  }
  // Decoding the string past the last checks the table as a whole.
  mem_free(iff_read_huffman_string(&f, UINT32_MAX));
  const int64_t at = f.m_Logical;
  f.m_Logical = at + 4;
  const uint32_t count = f.iff_read_u32();
  f.m_Logical = at;
  texts->resize(items);
  for (size_t n = 0; n < items; ++n)
    for (uint32_t k = 0; k < 3; ++k) {
      if (4 * n + k >= count) continue;
      char* text = iff_read_huffman_string(&f, uint32_t(4 * n + k));
      (*texts)[n][k] = ves::tools::news_text_words(text);
      mem_free(text);
    }
  f.iff_close();
  if (f.m_ArchiveMode) f.iff_close_archive();
  return true;
}

// The source with each item line followed by its texts as comments.
std::string listing_with_news(const ves::tools::UnivSource& u, const NewsTexts& texts) {
  const std::string source = ves::tools::format_univ_source(u);
  std::string out;
  size_t item = 0;
  for (size_t at = 0; at < source.size();) {
    const size_t end = source.find('\n', at);
    const std::string line = source.substr(at, end - at);
    at = end == std::string::npos ? source.size() : end + 1;
    out += line + "\n";
    if (line.rfind("item ", 0) != 0 || item >= texts.size()) continue;
    for (int k = 0; k < 3; ++k) out += "#   " + std::string(NEWS_PARTS[k]) + ": " + texts[item][size_t(k)] + "\n";
    ++item;
  }
  return out;
}

std::string listing_json(const char* name, const ves::tools::UnivSource& u, const NewsTexts& texts) {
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
    if (n < texts.size())
      for (int k = 0; k < 3; ++k)
        out += "\"" + std::string(NEWS_PARTS[k]) + "\": " + ves::tools::json_string(texts[n][size_t(k)]) + ", ";
    goods_json(out, item.m_Goods);
    out += "}";
  }
  return out + "]}\n";
}

int run(int argc, char** argv) {
  bool json = false;
  const char* booth = nullptr;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && !std::strcmp(argv[i], "--news") && i + 1 < argc)
      booth = argv[++i];
    else
      args.push_back(argv[i]);
  }
  const char* name = ves::tools::listing_args(int(args.size()), args.data(), &json);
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
  NewsTexts texts;
  if (booth && !read_news_texts(booth, u.items.size(), &texts)) return 1;
  if (json)
    std::fputs(listing_json(name, u, texts).c_str(), stdout);
  else
    std::fputs(listing_with_news(u, texts).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(universe, "universe", "[--json] [--news BOOTH] FILE", run);
