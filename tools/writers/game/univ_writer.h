// Writes univ.iff (the layout is in game/universe/univ_records.h) from its
// readable source, one record a line (tools/common/table_source.h gives the
// words, comments and quoted texts):
//
//   row L P Q [category K P Q]... [good C P Q]...
//   item N place L duration D P Q [category K P Q]... [good C P Q]...
//
// A row is location L's line of NEW1, an item is news item N of NEW2. P and
// Q are per cents of the base price and the base quantity: the first pair
// stands for every commodity, "category K" (0-6) for its five goods,
// "good C" (0-34) for one; later words win over earlier ones, and no
// category or good may be given twice on a line.
//
// Every location 0-35 has exactly one row. The items are numbered 0 to n-1
// without a gap, each once, with n from 102 (the hourly items 0-7, the
// generic items 10-84 and the story pool of a new game, 85-101) to 260 (the
// news used flags). Ranges: per cents 0-10000, places 0-35, durations 1-1000.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/universe/univ_records.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

constexpr int32_t UNIV_PERCENT_LIMIT = 10000;
constexpr int32_t UNIV_DURATION_LIMIT = 1000;
constexpr int32_t UNIV_ITEMS_MIN = FIRST_STORY_NEWS_ITEM + 17;  // the story pool of a new game
constexpr int32_t UNIV_ITEMS_MAX = NEWS_ITEM_COUNT;

struct UnivSource {
  std::array<NEW1_ROW, UNIV_ROW_COUNT> rows{};
  std::vector<NEWS_ITEM> items;
};

// Empty, with "line N: reason" (or "end of source: reason") in *error, when
// the source is malformed.
std::optional<UnivSource> parse_univ_source(const std::string& text, std::string* error);

// Why the tables cannot be written (a value out of range, too few or too
// many items); empty when they can.
std::string univ_problem(const UnivSource& source);

// The file; empty, with the problem in *error, when univ_problem refuses.
std::optional<Bytes> write_univ_file(const UnivSource& source, std::string* error);

// The source of the tables: each line's first pair is the pair most of its
// goods have (the earliest on a tie), then "category K P Q" for a category
// whose five goods share another pair, and "good C P Q" for the others.
// Parsing it gives the same tables back.
std::string format_univ_source(const UnivSource& source);

}  // namespace ves::tools
