// The universe's tables as the program is built with them: the rows the game
// fixes, the route walk, and the writer's output compiled into the program.
#include "space/geo/geography.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tools/common/file_bytes.h"
#include "tools/writers/game/universe_writer.h"

namespace {

// Reads and parses the text the tables were written from. As it returns a value it cannot use the
// ASSERT macros, so a failure is recorded, with the parser's message, and an empty source is
// returned.
ves::tools::UniverseSource demo_source() {
  const auto bytes = ves::tools::read_file(std::string(VES_SOURCE_DIR) + "/tools/demo/sources/universe.txt");
  EXPECT_TRUE(bytes);
  std::string error;
  const auto u = ves::tools::parse_universe_source(bytes ? std::string(bytes->begin(), bytes->end()) : "", &error);
  EXPECT_TRUE(u) << error;
  return u ? *u : ves::tools::UniverseSource{};
}

TEST(Geography, EveryRouteWalkArrivesAlongLinksAndNeighboursRouteStraight) {
  const ves::tools::UniverseSource u = demo_source();
  std::set<std::pair<int32_t, int32_t>> links;
  for (auto [a, b] : u.links) {
    // The source names a link once, but it can be flown both ways, so both directions go into the
    // set.
    links.insert({a, b});
    links.insert({b, a});
    // route_table[from][to] holds the next nav point on the way, which for neighbours is the
    // destination itself.
    EXPECT_EQ(route_table[a][b], b) << "neighbours " << a << ", " << b;
    EXPECT_EQ(route_table[b][a], a) << "neighbours " << b << ", " << a;
  }
  for (int32_t from = 0; from < NAV_POINT_COUNT; ++from)
    for (int32_t to = 0; to < NAV_POINT_COUNT; ++to) {
      const int32_t hops = route_hops(from, to);
      ASSERT_GE(hops, 0) << from << " to " << to;
      // A walk that visits no nav point twice has at most this many hops, so a longer one would be
      // going round in a loop.
      ASSERT_LE(hops, NAV_POINT_COUNT - 1) << from << " to " << to;
      if (from != to) {
        // Checking the first step of every pair covers the whole of every walk, because each later
        // step is the first step of the pair formed by that nav point and the same destination.
        ASSERT_TRUE(links.count({from, route_table[from][to]})) << from << " to " << to;
      }
    }
  EXPECT_EQ(route_table[5][5], 5);
  EXPECT_EQ(route_hops(5, 5), 0);
}

TEST(Geography, RowsTheGameFixes) {
  struct NAV {
    int32_t nav;
    NAV_POINT row;
  };
  const NAV navs[] = {
      {0, {-7246, -24885, 11959, {5, 30, 1, 1, 1, 10, 9}, 1}},
      {1, {-29648, 3233, 11092, {40, 20, 1, 1, 1, 6, 6}, 5}},
      {36, {5358, -8564, 7502, {30, 80, 1, 6, 1, 1, 1}, 2}},
      {225, {28538, 12402, -1885, {10, 6, 1, 1, 14, 1, 1}, 40}},
  };
  // The comparison with the demo source covers the cell and the event chance of each nav point but
  // not the group chances, so changed chances would show only in these rows.
  for (const NAV& n : navs) {
    const NAV_POINT& p = nav_point_table[n.nav];
    EXPECT_EQ(nav_cell(n.nav), (GEO_CELL{n.row.m_CellX, n.row.m_CellY, n.row.m_CellZ})) << n.nav;
    for (int g = 0; g < ENCOUNTER_GROUPS; ++g) EXPECT_EQ(p.m_Chances[g], n.row.m_Chances[g]) << n.nav << " group " << g;
    EXPECT_EQ(p.m_EventChance, n.row.m_EventChance) << n.nav;
  }

  // Columns: nav point, then the planet's offset from it in cells along x, y and z.
  const int32_t planets[PLANET_COUNT][4] = {
      {5, -55, -55, -55},    {4, -100, -100, -100}, {7, 100, 100, -100},   {6, -100, 100, 100},
      {1, -100, -100, 100},  {2, 100, -100, 100},   {3, 100, -100, -100},  {0, -100, 100, -100},
      {122, 100, 100, 100},  {93, 100, 100, -100},  {95, 100, -100, 100},  {98, 100, -100, -100},
      {91, -100, 100, 100},  {103, -100, 100, -100}, {106, -100, -100, 100}, {120, -100, -100, -100},
      {109, 100, 100, 100},  {116, 100, 100, -100},
  };
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    const PLANET_ROW& r = planet_table[p];
    // The nav point is read through nav_column because only the low half of the stored column
    // counts.
    EXPECT_EQ(nav_column(r.m_Nav), planets[p][0]) << "planet " << p;
    EXPECT_EQ(r.m_Dx, planets[p][1]) << "planet " << p;
    EXPECT_EQ(r.m_Dy, planets[p][2]) << "planet " << p;
    EXPECT_EQ(r.m_Dz, planets[p][3]) << "planet " << p;
  }

  // type, name text, nav; offsets 30, 0, 30 for rows 0-16, 10, 5, 50 after.
  const int32_t bases[BASE_COUNT][3] = {
      {10, 445, 139}, {14, 446, 150}, {14, 447, 147}, {12, 448, 136}, {12, 449, 155}, {12, 450, 133},
      {12, 451, 142}, {13, 452, 94},  {13, 453, 129}, {13, 454, 132}, {13, 454, 125}, {11, 456, 77},
      {11, 457, 82},  {11, 458, 86},  {11, 459, 88},  {15, 460, 151}, {16, 461, 153}, {18, 462, 38},
      {18, 463, 159}, {18, 464, 223}, {18, 465, 146}, {18, 466, 114}, {18, 467, 13},  {18, 468, 63},
      {18, 469, 23},  {18, 470, 204}, {18, 471, 102}, {18, 472, 172}, {18, 473, 62},
  };
  for (int32_t b = 0; b < BASE_COUNT; ++b) {
    const BASE_ROW& r = base_table[b];
    EXPECT_EQ(r.m_Type, bases[b][0]) << "base " << b;
    EXPECT_EQ(r.m_NameText, bases[b][1]) << "base " << b;
    EXPECT_EQ(nav_column(r.m_Nav), bases[b][2]) << "base " << b;
    // Rows from 17 on are the gates. Row b has location code 18 + b, so the first gate is location
    // 35.
    const bool gate = b >= 17;
    EXPECT_EQ(r.m_Dx, gate ? 10 : 30) << "base " << b;
    EXPECT_EQ(r.m_Dy, gate ? 5 : 0) << "base " << b;
    EXPECT_EQ(r.m_Dz, gate ? 50 : 30) << "base " << b;
  }

  // Row c holds clan c's relation to the others, and a higher value is more hostile. The table is
  // not symmetric: clan 1 to clan 3 is -15 but clan 3 to clan 1 is -10, so swapped indices would
  // give wrong answers. Each clan has -15 towards itself.
  const int32_t relations[CLAN_COUNT][CLAN_COUNT] = {
      {-15, 0, 0, 0, 15, 10, 10, 10, 10}, {0, -15, -10, -15, 15, 10, 10, 10, 10}, {0, -10, -15, 0, 0, 0, 0, 0, 0},
      {0, -10, -10, -15, 15, 6, 8, 10, 12}, {15, 0, 0, 12, -15, 8, 5, -5, -10},  {5, 5, 6, 10, 2, -15, 0, 5, 10},
      {7, 6, 7, 10, 0, 0, -15, 5, 10},      {7, 4, 7, 10, -5, 5, 10, -15, 0},    {7, 4, 7, 10, -10, 5, 10, 0, -15},
  };
  for (int32_t c = 0; c < CLAN_COUNT; ++c)
    for (int32_t d = 0; d < CLAN_COUNT; ++d) EXPECT_EQ(clan_relation_table[c][d], relations[c][d]) << c << ", " << d;

  const float radar[RADAR_RANGE_COUNT] = {1024.0f, 512.0f, 256.0f, 128.0f};
  for (int32_t r = 0; r < RADAR_RANGE_COUNT; ++r) EXPECT_EQ(radar_ranges[r], radar[r]);
}

TEST(Geography, OnlyTheLow16BitsOfANavColumnCount) {
  EXPECT_EQ(nav_column(0x10005), 5);
  // 0x00E1 is 225; the 0x7FFF above it is dropped.
  EXPECT_EQ(nav_column(0x7FFF00E1), 225);
  EXPECT_EQ(nav_column(5), 5);
}

// A place uses its whole offset, while a flight departing from it starts only part of the way out.
// Planet 0 belongs to nav point 5, and base row 17, the first gate, to nav point 38.
TEST(Geography, PlacesLieAtTheirNavCellPlusTheirOffset) {
  const GEO_CELL nav5 = nav_cell(5);
  EXPECT_EQ(planet_cell(0), (GEO_CELL{nav5.x - 55, nav5.y - 55, nav5.z - 55}));
  const GEO_CELL nav38 = nav_cell(38);
  EXPECT_EQ(base_cell(17), (GEO_CELL{nav38.x + 10, nav38.y + 5, nav38.z + 50}));
}

// The tables compiled into the program are the writer's output for the demo
// source: the same rows, and the route table that the writer computes.
TEST(Geography, TheProgramHoldsTheTablesOfTheDemoSource) {
  const ves::tools::UniverseSource u = demo_source();
  for (int32_t n = 0; n < NAV_POINT_COUNT; ++n) {
    EXPECT_EQ(nav_cell(n), (GEO_CELL{u.navs[n].m_CellX, u.navs[n].m_CellY, u.navs[n].m_CellZ})) << n;
    EXPECT_EQ(nav_point_table[n].m_EventChance, u.navs[n].m_EventChance) << n;
  }
  // The routes are computed again from the source's links, so a compiled table older than the
  // source is found here. The result is one flat array, row after row by starting point.
  const std::vector<uint8_t> routes = ves::tools::compute_routes(u);
  for (int32_t f = 0; f < NAV_POINT_COUNT; ++f)
    for (int32_t t = 0; t < NAV_POINT_COUNT; ++t)
      ASSERT_EQ(route_table[f][t], routes[size_t(f) * NAV_POINT_COUNT + size_t(t)]) << f << " to " << t;
}

}  // namespace
