// The demo's news texts: tools/demo/sources/news.txt with the items it
// leaves out written by a rule (the same rule as their univ.iff rows: the
// generic items a glut or a shortage of one category, the story pool a
// shortage at its place). Ends make_demo when the source is bad.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/booth/exchange/commodity_trade.h"
#include "game/universe/univ_records.h"
#include "tools/common/file_bytes.h"
#include "tools/common/table_source.h"
#include "tools/demo/demo_univ.h"
#include "tools/writers/game/news_text.h"

namespace {

// Both tables are indexed by category and must keep the same order. These names stand inside a
// sentence, the titles below open a headline.
constexpr const char* CATEGORY_NAMES[COMMODITY_CATEGORY_COUNT] = {
    "food", "minerals", "industrial goods", "technology", "medical supplies", "luxury goods", "contraband"};
constexpr const char* CATEGORY_TITLES[COMMODITY_CATEGORY_COUNT] = {
    "Food", "Minerals", "Industrial goods", "Technology", "Medicine", "Luxuries", "Contraband"};

// Does not return, so callers may use an optional straight after testing it.
[[noreturn]] void fail(const std::string& error) {
  std::fprintf(stderr, "make_demo: %s/news.txt: %s\n", VES_DEMO_SOURCES, error.c_str());
  std::exit(1);
}

// Gives headline, sub-headline and body, in the order demo_news_strings() stores them. The words
// in braces stay as they are until news_text_bytes() gets them.
std::array<std::string, 3> glut(int32_t category) {
  const std::string name = CATEGORY_NAMES[category], title = CATEGORY_TITLES[category];
  return {"{upper}" + title + " cheap at {planet}{/upper}",
          "The exchange of {planet} is full of " + name,
          "Traders at {planet} report more " + name + " than the market can take. Prices have fallen, and the "
          "merchants look for captains with empty holds. {reporter} reports."};
}

// story changes the sub-headline alone.
std::array<std::string, 3> shortage(int32_t category, bool story) {
  const std::string name = CATEGORY_NAMES[category], title = CATEGORY_TITLES[category];
  return {"{upper}" + title + " short at {planet}{/upper}",
          story ? "The shortage at {planet} grows worse" : "Buyers at {planet} pay well for " + name,
          "The exchange of {planet} has run short of " + name + ", and the buyers pay high prices for every load "
          "that lands. Nobody expects new supplies soon. {reporter} reports."};
}

// The texts of an item without a line of its own.
std::array<std::string, 3> rule_texts(int32_t n) {
  if (n < FIRST_GENERIC_NEWS_ITEM) return {"{upper}No news{/upper}", "", ""};
  if (n < FIRST_STORY_NEWS_ITEM) {
    const int32_t k = n - FIRST_GENERIC_NEWS_ITEM;
    // Whole rounds of the categories alternate, a glut round first. With the seven named above, k
    // = 9 is in round 1, a shortage, of category 2, industrial goods.
    return (k / COMMODITY_CATEGORY_COUNT) % 2 == 0 ? glut(k % COMMODITY_CATEGORY_COUNT)
                                                     : shortage(k % COMMODITY_CATEGORY_COUNT, false);
  }
  return shortage((n - FIRST_STORY_NEWS_ITEM) % COMMODITY_CATEGORY_COUNT, true);
}

}  // namespace

namespace ves::demo {

// Returns four strings an item, so item n starts at 4 * n: its three texts, then an empty one.
std::vector<std::string> demo_news_strings() {
  const auto bytes = ves::tools::read_file(std::string(VES_DEMO_SOURCES) + "/news.txt");
  if (!bytes) fail("cannot read");
  std::string error;
  const auto lines = ves::tools::split_source(std::string(bytes->begin(), bytes->end()), &error);
  if (!lines) fail(error);
  std::vector<std::array<std::string, 3>> texts(NEWS_ITEM_COUNT);
  std::vector<bool> given(NEWS_ITEM_COUNT, false);
  // Every item gets its rule texts first, and the source lines then replace the ones they name.
  for (int32_t n = 0; n < NEWS_ITEM_COUNT; ++n) texts[size_t(n)] = rule_texts(n);
  for (const ves::tools::SourceLine& line : *lines) {
    ves::tools::SourceCursor c(line);
    int32_t n = 0;
    std::array<std::string, 3> t;
    // The chain stops at the first part that does not parse, so given is looked up last, when n
    // has been read within its bounds. The body runs for a well-formed line that repeats an item.
    if (c.expect("news") && c.integer("item", 0, NEWS_ITEM_COUNT - 1, &n) && c.text("headline", &t[0]) &&
        c.text("sub-headline", &t[1]) && c.text("body", &t[2]) && c.end() && given[size_t(n)])
      c.fail("item " + std::to_string(n) + " given twice");
    // Catches both a line that did not parse and the repeat reported just above.
    if (!c.ok()) fail(c.error());
    given[size_t(n)] = true;
    texts[size_t(n)] = t;
  }
  std::vector<std::string> strings;
  for (int32_t n = 0; n < NEWS_ITEM_COUNT; ++n) {
    for (const std::string& words : texts[size_t(n)]) {
      // Rule texts pass through the same conversion as the source's, and an error names the item.
      const auto text = ves::tools::news_text_bytes(words, &error);
      if (!text) fail("item " + std::to_string(n) + ": " + error);
      strings.push_back(*text);
    }
    strings.push_back("");  // not shown
  }
  return strings;
}

}  // namespace ves::demo
