/*
 * Converts the location rows and news items of the universe between readable lines and an IFF
 * file. parse_univ_source sends each line to parse_row or parse_item, which share parse_goods for
 * the price and quantity pairs, and checks completeness once the lines are read. univ_problem
 * holds the limits of a finished table and guards both the parser's result and write_univ_file.
 * format_univ_source writes the shortened form that parse_goods expands again.
 */
#include "tools/writers/game/univ_writer.h"

#include <map>

#include "game/booth/exchange/commodity_trade.h"
#include "tools/common/table_source.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

namespace {

using GOODS = UNIV_PERCENT[COMMODITY_COUNT];

bool percent_pair(SourceCursor& c, UNIV_PERCENT* p) {
  return c.integer("price per cent", 0, UNIV_PERCENT_LIMIT, &p->m_Price) &&
         c.integer("quantity per cent", 0, UNIV_PERCENT_LIMIT, &p->m_Quantity);
}

// The pair for every commodity, then the category and good words.
bool parse_goods(SourceCursor& c, GOODS& goods) {
  // The leading pair fills the whole array first; the words after it then overwrite parts of it in
  // the order they are read.
  UNIV_PERCENT all;
  if (!percent_pair(c, &all)) return false;
  for (UNIV_PERCENT& g : goods) g = all;
  // Categories and goods are tracked apart, so a good may still override the category it belongs
  // to, while repeating the same category or the same good is refused.
  bool category_given[COMMODITY_CATEGORY_COUNT] = {};
  bool good_given[COMMODITY_COUNT] = {};
  while (!c.at_end()) {
    int32_t n = 0;
    UNIV_PERCENT p;
    if (c.accept("category")) {
      if (!c.integer("category", 0, COMMODITY_CATEGORY_COUNT - 1, &n) || !percent_pair(c, &p)) return false;
      if (category_given[n]) return c.fail("category " + std::to_string(n) + " given twice");
      category_given[n] = true;
      // A category is a run of neighbouring goods: with five to a category, category 2 sets goods
      // 10 to 14.
      for (int32_t i = 0; i < COMMODITY_CATEGORY_ITEMS; ++i) goods[n * COMMODITY_CATEGORY_ITEMS + i] = p;
    } else if (c.expect("good")) {
      if (!c.integer("good", 0, COMMODITY_COUNT - 1, &n) || !percent_pair(c, &p)) return false;
      if (good_given[n]) return c.fail("good " + std::to_string(n) + " given twice");
      good_given[n] = true;
      goods[n] = p;
    } else {
      return false;
    }
  }
  return true;
}

bool parse_row(SourceCursor& c, UnivSource& u, std::array<int, UNIV_ROW_COUNT>& seen) {
  int32_t l = 0;
  if (!c.integer("location", 0, UNIV_ROW_COUNT - 1, &l)) return false;
  // The array holds the line number that gave each row, with 0 for none, so it serves both the
  // duplicate test and the message.
  if (seen[size_t(l)])
    return c.fail("row " + std::to_string(l) + " given twice (first on line " + std::to_string(seen[size_t(l)]) + ")");
  seen[size_t(l)] = c.line();
  return parse_goods(c, u.rows[size_t(l)].m_Goods);
}

bool parse_item(SourceCursor& c, UnivSource& u, std::map<int32_t, int>& seen) {
  int32_t n = 0;
  if (!c.integer("item", 0, UNIV_ITEMS_MAX - 1, &n)) return false;
  if (const auto it = seen.find(n); it != seen.end())
    return c.fail("item " + std::to_string(n) + " given twice (first on line " + std::to_string(it->second) + ")");
  seen[n] = c.line();
  // Items may come in any order, so the list grows to the highest number so far. The reference
  // below is taken after the resize because growing can move the elements.
  if (u.items.size() <= size_t(n)) u.items.resize(size_t(n) + 1);
  NEWS_ITEM& item = u.items[size_t(n)];
  return c.expect("place") && c.integer("place", 0, UNIV_ROW_COUNT - 1, &item.m_Place) && c.expect("duration") &&
         c.integer("duration", 1, UNIV_DURATION_LIMIT, &item.m_Duration) && parse_goods(c, item.m_Goods);
}

// Gives the first value out of range as text, or an empty string. Tables can reach write_univ_file
// without passing through the parser, so its range checks are repeated here.
std::string goods_problem(const GOODS& goods) {
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i)
    for (const int32_t v : {goods[i].m_Price, goods[i].m_Quantity})
      if (v < 0 || v > UNIV_PERCENT_LIMIT)
        return "good " + std::to_string(i) + ": per cent " + std::to_string(v) + " outside 0-" +
               std::to_string(UNIV_PERCENT_LIMIT);
  return "";
}

void format_goods(std::string& out, const GOODS& goods) {
  // The pair most goods have, the earliest on a tie.
  int32_t common = 0, most = 0;
  // Counts for every good how many goods share its pair. The strict comparison below keeps the
  // earliest pair when counts are equal.
  for (int32_t i = 0; i < COMMODITY_COUNT; ++i) {
    int32_t n = 0;
    for (const UNIV_PERCENT& g : goods) n += g.m_Price == goods[i].m_Price && g.m_Quantity == goods[i].m_Quantity;
    if (n > most) {
      most = n;
      common = i;
    }
  }
  const UNIV_PERCENT& c = goods[common];
  append_format(out, " %d %d", c.m_Price, c.m_Quantity);
  const auto same = [](const UNIV_PERCENT& a, const UNIV_PERCENT& b) {
    return a.m_Price == b.m_Price && a.m_Quantity == b.m_Quantity;
  };
  for (int32_t k = 0; k < COMMODITY_CATEGORY_COUNT; ++k) {
    const UNIV_PERCENT* g = goods + k * COMMODITY_CATEGORY_ITEMS;
    // True when the five goods agree with each other but not with the leading pair. If the line
    // leads with 100 100 and goods 5 to 9 are all 120 80, this gives "category 1 120 80"; if only
    // good 7 differs, the loop below gives "good 7 120 80". A category gets one form or the other,
    // so no word overrides another.
    bool whole = !same(g[0], c);
    for (int32_t i = 1; i < COMMODITY_CATEGORY_ITEMS; ++i) whole = whole && same(g[i], g[0]);
    if (whole) {
      append_format(out, " category %d %d %d", k, g[0].m_Price, g[0].m_Quantity);
      continue;
    }
    for (int32_t i = 0; i < COMMODITY_CATEGORY_ITEMS; ++i)
      if (!same(g[i], c))
        append_format(out, " good %d %d %d", k * COMMODITY_CATEGORY_ITEMS + i, g[i].m_Price, g[i].m_Quantity);
  }
  out += "\n";
}

// A chunk of records laid out by their field list, SIZE bytes each.
template <size_t SIZE, class RECORDS, class LIST>
void write_records(IffWriter& w, const char* id, const RECORDS& records, LIST fields) {
  // SIZE must be the length that the field list lays out, since exactly that many bytes are added
  // for each record, with no count or padding between them.
  ByteWriter& out = w.begin_chunk(id);
  for (const auto& r : records) {
    uint8_t bytes[SIZE];
    ves::write_record(r, fields, bytes);
    out.bytes(bytes, SIZE);
  }
  w.end_chunk();
}

}  // namespace

std::optional<UnivSource> parse_univ_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  UnivSource u;
  std::array<int, UNIV_ROW_COUNT> rows{};
  std::map<int32_t, int> items;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (c.accept("row"))
      parse_row(c, u, rows);
    else if (c.accept("item"))
      parse_item(c, u, items);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    // The parse functions' results are not looked at above; a refused line is known by the error
    // kept in its cursor.
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l)
    if (!rows[size_t(l)]) {
      *error = "end of source: no row for location " + std::to_string(l);
      return std::nullopt;
    }
  // The list is as long as the highest number plus one, so a gap shows as a number never seen:
  // items 0, 1 and 3 make four entries and item 2 is reported.
  for (int32_t n = 0; n < int32_t(u.items.size()); ++n)
    if (!items.count(n)) {
      *error = "end of source: no line for item " + std::to_string(n) + " (items run from 0 without a gap)";
      return std::nullopt;
    }
  // The ranges were checked word by word, but the lowest number of items can be judged only at the
  // end.
  if (const std::string problem = univ_problem(u); !problem.empty()) {
    *error = "end of source: " + problem;
    return std::nullopt;
  }
  return u;
}

std::string univ_problem(const UnivSource& source) {
  const int32_t n = int32_t(source.items.size());
  if (n < UNIV_ITEMS_MIN || n > UNIV_ITEMS_MAX)
    return std::to_string(n) + " news items, not " + std::to_string(UNIV_ITEMS_MIN) + "-" +
           std::to_string(UNIV_ITEMS_MAX);
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l)
    if (const std::string p = goods_problem(source.rows[size_t(l)].m_Goods); !p.empty())
      return "row " + std::to_string(l) + ", " + p;
  for (int32_t i = 0; i < n; ++i) {
    const NEWS_ITEM& item = source.items[size_t(i)];
    const std::string head = "item " + std::to_string(i) + ", ";
    if (item.m_Place < 0 || item.m_Place >= UNIV_ROW_COUNT)
      return head + "place " + std::to_string(item.m_Place) + " outside 0-" + std::to_string(UNIV_ROW_COUNT - 1);
    if (item.m_Duration < 1 || item.m_Duration > UNIV_DURATION_LIMIT)
      return head + "duration " + std::to_string(item.m_Duration) + " outside 1-" +
             std::to_string(UNIV_DURATION_LIMIT);
    if (const std::string p = goods_problem(item.m_Goods); !p.empty()) return head + p;
  }
  return "";
}

std::optional<Bytes> write_univ_file(const UnivSource& source, std::string* error) {
  // Checked before anything is written, so a refused table yields no partial file. error must
  // point to a string.
  if (std::string problem = univ_problem(source); !problem.empty()) {
    *error = std::move(problem);
    return std::nullopt;
  }
  IffWriter w;
  w.begin_form("BOOT").begin_form("NEWS");
  write_records<NEW1_ROW_SIZE>(w, "NEW1", source.rows, new1_row_fields);
  write_records<NEWS_ITEM_SIZE>(w, "NEW2", source.items, news_item_fields);
  w.end_form().end_form();
  return w.finish();
}

std::string format_univ_source(const UnivSource& source) {
  std::string out;
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l) {
    append_format(out, "row %d", l);
    format_goods(out, source.rows[size_t(l)].m_Goods);
  }
  for (size_t n = 0; n < source.items.size(); ++n) {
    const NEWS_ITEM& item = source.items[n];
    append_format(out, "item %zu place %d duration %d", n, item.m_Place, item.m_Duration);
    format_goods(out, item.m_Goods);
  }
  return out;
}

}  // namespace ves::tools
