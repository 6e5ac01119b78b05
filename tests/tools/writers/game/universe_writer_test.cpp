// The universe writer: its source form, its refusals and the route table it
// computes.
#include "tools/writers/game/universe_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ves::tools::parse_universe_source;

// A valid source: nav points on a line along x, each linked to the next.
// Lines: 1-226 the nav points, 227-451 the links, 452-469 the planets,
// 470-498 the bases, 499-507 the relations, 508 the radar.
std::vector<std::string> chain_lines() {
  std::vector<std::string> lines;
  // Nav point n sits at x = 1000 * n, so each chain link is 1000 cells long and the route test can
  // work out distances by hand. The index in the list equals the nav number, which later tests use
  // to replace a line directly.
  for (int n = 0; n < NAV_POINT_COUNT; ++n)
    lines.push_back("nav " + std::to_string(n) + " cell " + std::to_string(1000 * n) + " 0 0 chances 1 2 3 4 5 6 7 event 8");
  // The loop stops one short because the last nav point has no next one: 226 points give 225
  // links.
  for (int n = 0; n + 1 < NAV_POINT_COUNT; ++n)
    lines.push_back("link " + std::to_string(n) + " " + std::to_string(n + 1));
  for (int p = 0; p < PLANET_COUNT; ++p)
    lines.push_back("planet " + std::to_string(p) + " nav " + std::to_string(p) + " offset 100 -100 100 \"P" +
                    std::to_string(p) + "\"");
  // No quoted name follows the offset, so the base names are read as empty.
  for (int b = 0; b < BASE_COUNT; ++b)
    lines.push_back("base " + std::to_string(b) + " type 18 text " + std::to_string(445 + b) + " nav " +
                    std::to_string(b) + " offset 10 5 50");
  // The last value is negative and the others rise, so a swapped or shifted column shows.
  for (int c = 0; c < CLAN_COUNT; ++c) lines.push_back("relations " + std::to_string(c) + " 0 1 2 3 4 5 6 7 -8");
  lines.push_back("radar 1024.0 512.0 256.0 128.0");
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Gives the 1-based number of the first line that begins with the text, or 0 if there is none.
// Callers end the text with a space where numbers could run on: "nav 17 " does not match a line
// for nav 170, while "nav 17" would.
int line_of(const std::vector<std::string>& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return int(i) + 1;
  return 0;
}

TEST(UniverseWriter, ReadsAValidSource) {
  std::string error;
  // The comment and the blank line in front must be skipped without disturbing the records after
  // them.
  const auto u = parse_universe_source("# a comment\n\n" + join(chain_lines()), &error);
  ASSERT_TRUE(u) << error;
  EXPECT_EQ(u->navs[3].m_CellX, 3000);
  EXPECT_EQ(u->navs[3].m_Chances[6], 7);
  EXPECT_EQ(u->navs[3].m_EventChance, 8);
  EXPECT_EQ(u->links.size(), size_t(NAV_POINT_COUNT - 1));
  EXPECT_EQ(u->planets[4].m_Nav, 4);
  EXPECT_EQ(u->planets[4].m_Dy, -100);
  EXPECT_EQ(u->planet_names[4], "P4");
  EXPECT_EQ(u->bases[2].m_NameText, 447);
  EXPECT_EQ(u->bases[2].m_Dz, 50);
  EXPECT_EQ(u->base_names[2], "");
  EXPECT_EQ(u->relations[8][8], -8);
  EXPECT_EQ(u->radar[3], 128.0f);
}

TEST(UniverseWriter, RefusesBrokenSourcesNamingTheLine) {
  struct CASE {
    const char* what;
    const char* line_start;  // the line replaced ("" appends)
    const char* replacement;  // "" removes it
    const char* error;
  };
  const CASE cases[] = {
      {"row missing", "nav 17 ", "", "end of source: no line for nav point 17"},
      {"planet missing", "planet 3 ", "", "end of source: no line for planet 3"},
      {"radar missing", "radar", "", "end of source: no radar line"},
      {"row twice", "nav 17 ", "nav 16 cell 0 0 0 chances 0 0 0 0 0 0 0 event 0", "line 18: nav point 16 given twice (first on line 17)"},
      {"base twice", "base 5 ", "base 4 type 10 text 449 nav 4 offset 0 0 0", "line 475: base 4 given twice (first on line 474)"},
      {"unreachable nav", "link 224 225", "", "line 226: nav point 225 is reached by no route from nav point 0"},
      {"duplicate link", "link 10 11", "link 10 9", "line 237: link 10 9 given twice"},
      {"link to itself", "link 9 10", "link 9 9", "line 236: a link from nav point 9 to itself"},
      {"nav out of range", "link 9 10", "link 9 226", "line 236: nav point 226 is out of range (0 to 225)"},
      {"chance out of range", "nav 40 ", "nav 40 cell 0 0 0 chances 0 0 0 256 0 0 0 event 0",
       "line 41: chance 256 is out of range (0 to 255)"},
      {"cell out of range", "nav 40 ", "nav 40 cell 0 1000001 0 chances 0 0 0 0 0 0 0 event 0",
       "line 41: cell 1000001 is out of range (-1000000 to 1000000)"},
      {"relation out of range", "relations 2 ", "relations 2 0 0 0 101 0 0 0 0 0",
       "line 501: relation 101 is out of range (-100 to 100)"},
      {"radar out of range", "radar", "radar 1024.0 512.0 0.5 128.0", "line 508: radar range 0.5 is out of range (1.0 to 65536.0)"},
      {"base type", "base 5 ", "base 5 type 17 text 450 nav 5 offset 0 0 0",
       "line 475: base type 17 (the stellar body) is no fixed object"},
      {"value too few", "nav 40 ", "nav 40 cell 0 0 0 chances 0 0 0 event 0", "line 41: chance 'event' is not a whole number"},
      {"word left over", "planet 3 ", "planet 3 nav 3 offset 0 0 0 \"P\" 7", "line 455: unexpected '7'"},
      {"name not quoted", "planet 3 ", "planet 3 nav 3 offset 0 0 0 P3", "line 455: unexpected 'P3'"},
      {"quote not closed", "planet 3 ", "planet 3 nav 3 offset 0 0 0 \"P3", "line 455: a quoted text is not closed"},
      {"unknown record", "", "moon 1 nav 3", "line 509: unknown record 'moon'"},
  };
  for (const CASE& c : cases) {
    std::vector<std::string> lines = chain_lines();
    if (!*c.line_start) {
      lines.push_back(c.replacement);
    } else {
      const int at = line_of(lines, c.line_start);
      // Stops if the search text matches no line; otherwise the index below would be -1.
      ASSERT_GT(at, 0) << c.what;
      if (*c.replacement)
        lines[size_t(at - 1)] = c.replacement;
      else
        lines.erase(lines.begin() + (at - 1));
    }
    std::string error;
    EXPECT_FALSE(parse_universe_source(join(lines), &error)) << c.what;
    // The whole message is compared, so each source must fail for its intended reason and at the
    // intended line.
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// Next hops: fewest hops first, then the shortest sum of cell distances,
// then the lowest nav number.
TEST(UniverseWriter, RoutesTakeFewestHopsThenShortestDistanceThenLowestNumber) {
  std::vector<std::string> lines = chain_lines();
  // Shortcuts from 0 to 225 and to 201.
  lines.push_back("link 0 225");
  lines.push_back("link 201 0");
  std::string error;
  auto u = parse_universe_source(join(lines), &error);
  ASSERT_TRUE(u) << error;
  auto routes = ves::tools::compute_routes(*u);
  // Row f of the table holds the next hop from f to each target t. The lambda captures routes by
  // reference, so it reads the new table after each later assignment.
  auto next = [&](int f, int t) { return int(routes[size_t(f) * NAV_POINT_COUNT + size_t(t)]); };
  // The way over 0 takes 2 hops, against 224 along the chain.
  EXPECT_EQ(next(1, 225), 0);
  EXPECT_EQ(next(0, 225), 225);
  // The link was given as 0 225 but serves the opposite direction too.
  EXPECT_EQ(next(225, 1), 0);
  // From a nav point to itself, the next hop is the point itself.
  EXPECT_EQ(next(5, 5), 5);
  // 200 to 225: three hops over 201 and 0, although the chain on from 201
  // is far shorter in cells.
  EXPECT_EQ(next(200, 225), 201);

  // A square of equal hops: 10 to 12 over 11 (the chain) or over 100 (a new
  // link 10-100-12 would be two hops too). The cells decide; at equal
  // distance the lower number.
  lines = chain_lines();
  lines.push_back("link 10 100");
  lines.push_back("link 100 12");
  u = parse_universe_source(join(lines), &error);
  ASSERT_TRUE(u) << error;
  routes = ves::tools::compute_routes(*u);
  // Over 11 the way is 1000 + 1000 = 2000 cells; over 100 it is 90000 + 88000 = 178000.
  EXPECT_EQ(next(10, 12), 11) << "11 lies between them, 100 far away";
  // Now both ways measure 2000 cells, so only the nav number can decide.
  lines[100] = "nav 100 cell 11000 0 0 chances 1 2 3 4 5 6 7 event 8";  // 100 at the same cell as 11
  u = parse_universe_source(join(lines), &error);
  ASSERT_TRUE(u) << error;
  routes = ves::tools::compute_routes(*u);
  EXPECT_EQ(next(10, 12), 11) << "equal distance: the lower number";
  // One cell sideways makes each straight leg over 11 about 1000.0005 cells long, just enough to
  // lose to the 2000 cells over 100. Rounded to whole cells the two would tie again and 11 would
  // win.
  lines[11] = "nav 11 cell 11000 1 0 chances 1 2 3 4 5 6 7 event 8";  // 11 a little off the line
  u = parse_universe_source(join(lines), &error);
  ASSERT_TRUE(u) << error;
  routes = ves::tools::compute_routes(*u);
  EXPECT_EQ(next(10, 12), 100) << "the shorter way";
}

TEST(UniverseWriter, TheSourceFormReadsBackTheSameAndRoutesGiveTheLinks) {
  std::vector<std::string> lines = chain_lines();
  lines.push_back("link 0 225");
  // Index 470 is base 1. This line gives it a nav point that differs from its own number, negative
  // offsets and a name with escaped quotes, all of which the formatter must write so that they
  // read back.
  lines[470] = "base 1 type 13 text 454 nav 7 offset -3 4 -5 \"Say \\\"hi\\\"\"";
  std::string error;
  const auto u = parse_universe_source(join(lines), &error);
  ASSERT_TRUE(u) << error;
  const std::string text = ves::tools::format_universe_source(*u);
  const auto again = parse_universe_source(text, &error);
  ASSERT_TRUE(again) << error;
  // Formatting what was read back must give the identical text, which covers every field that the
  // text form carries.
  EXPECT_EQ(ves::tools::format_universe_source(*again), text);
  EXPECT_EQ(again->base_names[1], "Say \"hi\"");
  const auto routes = ves::tools::compute_routes(*u);
  // The links can be recovered from the table alone: fewest hops come first, so the next hop from
  // f to t is t itself just where the two are linked.
  const auto links = ves::tools::links_of_routes(routes.data());
  // The 225 links of the chain and the added one make 226, which happens to equal the number of
  // nav points.
  ASSERT_EQ(links.size(), size_t(NAV_POINT_COUNT));
  EXPECT_EQ(links.front(), std::make_pair(0, 1));
  // The links come out in order of their numbers, not in source order: 0 225 was given last but
  // stands second.
  EXPECT_EQ(links[1], std::make_pair(0, 225));
}

}  // namespace
