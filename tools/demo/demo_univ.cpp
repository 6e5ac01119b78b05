// univ.iff of the demo install, written from tools/demo/sources/univ.txt with the
// news items after the hourly ones added by a rule: items 8 and 9 (never
// read) change nothing; the generic items 10-84 are a glut or a shortage of
// one category each; the story pool 85-259 are shortages at the planets
// (every item a save may make current).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/booth/exchange/commodity_trade.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_univ.h"

namespace {

constexpr int32_t PLANETS = 18;
constexpr int32_t GENERIC_PLACES = 8;  // the game puts generic items at planets 0-7

[[noreturn]] void fail(const std::string& error) {
  std::fprintf(stderr, "make_demo: %s/univ.txt: %s\n", VES_DEMO_SOURCES, error.c_str());
  std::exit(1);
}

std::string item_line(int32_t n) {
  const int32_t categories = COMMODITY_CATEGORY_COUNT;
  std::string line = "item " + std::to_string(n);
  if (n < FIRST_GENERIC_NEWS_ITEM) return line + " place 0 duration 1 100 100\n";
  if (n < FIRST_STORY_NEWS_ITEM) {
    const int32_t k = n - FIRST_GENERIC_NEWS_ITEM;
    const bool glut = (k / categories) % 2 == 0;
    return line + " place " + std::to_string(k % GENERIC_PLACES) + " duration " + std::to_string(1 + n % 3) +
           " 100 100 category " + std::to_string(k % categories) + (glut ? " 75 160\n" : " 140 50\n");
  }
  const int32_t k = n - FIRST_STORY_NEWS_ITEM;
  return line + " place " + std::to_string(k % PLANETS) + " duration 2 100 100 category " +
         std::to_string(k % categories) + " 150 40\n";
}

void write_univ(const ves::demo::Paths& paths) {
  if (const auto file = ves::tools::write_univ_file(ves::demo::demo_univ_source(), nullptr))
    ves::tools::write_file(paths.install + "/univ.iff", *file);
  else
    fail("the tables cannot be written");
}

}  // namespace

namespace ves::demo {

ves::tools::UnivSource demo_univ_source() {
  const auto bytes = ves::tools::read_file(std::string(VES_DEMO_SOURCES) + "/univ.txt");
  if (!bytes) fail("cannot read");
  std::string source(bytes->begin(), bytes->end());
  for (int32_t n = HOURLY_NEWS_ITEMS; n < ves::tools::UNIV_ITEMS_MAX; ++n) source += item_line(n);
  std::string error;
  auto univ = ves::tools::parse_univ_source(source, &error);
  if (!univ) fail(error);
  if (error = ves::tools::univ_problem(*univ); !error.empty()) fail(error);
  return *univ;
}

}  // namespace ves::demo

DEMO_STEP(univ, "univ", write_univ);
