// Writes the universe's geography tables (space/geo/geography.h) as a C++
// file from their readable source, one record a line (tools/common/
// table_source.h gives the words, comments and quoted texts):
//
//   nav N cell X Y Z chances C0 C1 C2 C3 C4 C5 C6 event E
//   link A B
//   planet P nav N offset DX DY DZ ["NAME"]
//   base B type T text NAME_TEXT nav N offset DX DY DZ ["NAME"]
//   relations CLAN V0 V1 V2 V3 V4 V5 V6 V7 V8
//   radar R0 R1 R2 R3
//
// Every nav point 0-225, planet 0-17, base 0-28 and clan 0-8 has exactly
// one line, and radar one. A link joins two neighbour nav points both ways;
// every nav point must be reached from every other. Ranges: cells
// -1000000 to 1000000, offsets -10000 to 10000, chances and event 0-255,
// base types 1-16 and 18, name texts 0-32767, relations -100 to 100, radar
// ranges 1 to 65536. NAME is the demo's name of a planet or base, which the
// demo's game texts take as text 425 + P or 445 + B.
//
// The route table holds, for each pair, the next hop on a shortest path:
// fewest hops, then the shortest sum of cell distances, then the lowest
// nav number as the next hop.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "space/geo/geography.h"

namespace ves::tools {

constexpr int32_t SOURCE_CELL_LIMIT = 1000000;
constexpr int32_t SOURCE_OFFSET_LIMIT = 10000;
constexpr int32_t SOURCE_RELATION_LIMIT = 100;
constexpr int32_t PLANET_NAME_TEXT = 425;  // + planet
constexpr int32_t BASE_NAME_TEXT = 445;    // + base

struct UniverseSource {
  std::array<NAV_POINT, NAV_POINT_COUNT> navs{};
  std::vector<std::pair<int32_t, int32_t>> links;  // in source order
  std::array<PLANET_ROW, PLANET_COUNT> planets{};
  std::array<BASE_ROW, BASE_COUNT> bases{};
  std::array<std::string, PLANET_COUNT> planet_names;  // empty: none given
  std::array<std::string, BASE_COUNT> base_names;
  std::array<std::array<int32_t, CLAN_COUNT>, CLAN_COUNT> relations{};
  std::array<float, RADAR_RANGE_COUNT> radar{};
};

// Empty, with "line N: reason" (or "end of source: reason" for a missing
// line) in *error, when the source is malformed.
std::optional<UniverseSource> parse_universe_source(const std::string& text, std::string* error);

// The route table, row f column t at f * NAV_POINT_COUNT + t, of a source
// whose nav points all reach each other.
std::vector<uint8_t> compute_routes(const UniverseSource& source);

// The links that a route table implies: the pairs a < b that route to each
// other directly, in order.
std::vector<std::pair<int32_t, int32_t>> links_of_routes(const uint8_t* routes);

// The source of the tables, in the order above (links a < b, ascending);
// parsing it gives the same tables back.
std::string format_universe_source(const UniverseSource& source);

// The C++ file that defines the tables of geography.h.
std::string write_universe_tables(const UniverseSource& source);

}  // namespace ves::tools
