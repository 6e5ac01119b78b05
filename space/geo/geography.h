// The universe's geography: constant tables compiled into the program (made
// from tools/demo/sources/universe.txt by the universe writer), read directly.
//
// - 226 nav points (the systems of the star map), each a cell on the grid
//   (16 world units a cell), seven encounter chances (groups 0 and 1 in 100,
//   groups 2-6 in the rank's range) and the chance of a random mission event
//   per frame in 50000.
// - The route table: row f, column t is the next nav point on the way from f
//   to t (t itself when they are neighbours, f when f is t).
// - 18 planets and 29 bases (fixed objects), each at its nav point's cell
//   plus an offset; only the low 16 bits of their nav columns count.
// - The starting hostility of each of the 9 clans toward each other (row the
//   clan that looks), and the 4 radar ranges.
#pragma once

#include <cstdint>

constexpr int32_t NAV_POINT_COUNT = 226;
constexpr int32_t PLANET_COUNT = 18;
constexpr int32_t BASE_COUNT = 29;
constexpr int32_t CLAN_COUNT = 9;
constexpr int32_t RADAR_RANGE_COUNT = 4;
constexpr int32_t ENCOUNTER_GROUPS = 7;

// Clans with a fixed role; random encounters use 2-8.
constexpr int16_t CLAN_PLAYER = 0;
constexpr int16_t CLAN_FIXED = 1;
constexpr int16_t CLAN_NEUTRAL = 2;

// Location codes (gamevar 16, the departure and the flight's end): planets
// 0-17, base b at 18 + b, and the time-out of an empty flight.
constexpr int32_t LOCATION_FIRST_BASE = PLANET_COUNT;
constexpr int32_t LOCATION_TIMEOUT = 35;
constexpr int32_t TIMEOUT_NAV_POINT = 36;  // where a departure from 35 starts

struct NAV_POINT {
  int32_t m_CellX, m_CellY, m_CellZ;
  uint8_t m_Chances[ENCOUNTER_GROUPS];
  uint8_t m_EventChance;  // in 50000, per frame
};

struct PLANET_ROW {
  int32_t m_Nav;  // low 16 bits used
  int32_t m_Dx, m_Dy, m_Dz;
};

struct BASE_ROW {
  int16_t m_Type;      // object type of the fixed object
  int16_t m_NameText;  // game text of its name
  int32_t m_Nav;       // low 16 bits used
  int32_t m_Dx, m_Dy, m_Dz;
};

struct GEO_CELL {
  int32_t x, y, z;
  bool operator==(const GEO_CELL&) const = default;
};

extern const NAV_POINT nav_point_table[NAV_POINT_COUNT];
extern const uint8_t route_table[NAV_POINT_COUNT][NAV_POINT_COUNT];
extern const PLANET_ROW planet_table[PLANET_COUNT];
extern const BASE_ROW base_table[BASE_COUNT];
extern const int32_t clan_relation_table[CLAN_COUNT][CLAN_COUNT];
extern const float radar_ranges[RADAR_RANGE_COUNT];

// The nav point a planet or base column names: its low 16 bits.
inline int32_t nav_column(int32_t column) { return int32_t(uint16_t(column)); }

inline GEO_CELL nav_cell(int32_t nav) {
  const NAV_POINT& n = nav_point_table[nav];
  return {n.m_CellX, n.m_CellY, n.m_CellZ};
}
inline GEO_CELL planet_cell(int32_t planet) {
  const PLANET_ROW& p = planet_table[planet];
  const GEO_CELL c = nav_cell(nav_column(p.m_Nav));
  return {c.x + p.m_Dx, c.y + p.m_Dy, c.z + p.m_Dz};
}
inline GEO_CELL base_cell(int32_t base) {
  const BASE_ROW& b = base_table[base];
  const GEO_CELL c = nav_cell(nav_column(b.m_Nav));
  return {c.x + b.m_Dx, c.y + b.m_Dy, c.z + b.m_Dz};
}

// Hops of the route walk from one nav point to another (0 when they are the
// same); -1 when the walk does not arrive within NAV_POINT_COUNT hops.
int32_t route_hops(int32_t from, int32_t to);
