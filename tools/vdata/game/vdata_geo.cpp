// vdata geo [--json]: the universe's geography tables the program is built
// with, in the universe source form (without the demo's names).
// vdata geo route [--json] FROM TO: the hops of the route walk between two
// nav points.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "space/geo/geography.h"
#include "tools/common/table_source.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/universe_writer.h"

namespace {

// Gathers the built-in tables into one value that both output forms are made from. All of it is
// copied entry by entry except the links, which have no table here and are worked out from the
// route table.
ves::tools::UniverseSource compiled_universe() {
  ves::tools::UniverseSource u;
  for (int32_t n = 0; n < NAV_POINT_COUNT; ++n) u.navs[size_t(n)] = nav_point_table[n];
  u.links = ves::tools::links_of_routes(&route_table[0][0]);
  for (int32_t p = 0; p < PLANET_COUNT; ++p) u.planets[size_t(p)] = planet_table[p];
  for (int32_t b = 0; b < BASE_COUNT; ++b) u.bases[size_t(b)] = base_table[b];
  for (int32_t c = 0; c < CLAN_COUNT; ++c)
    for (int32_t d = 0; d < CLAN_COUNT; ++d) u.relations[size_t(c)][size_t(d)] = clan_relation_table[c][d];
  for (int32_t r = 0; r < RADAR_RANGE_COUNT; ++r) u.radar[size_t(r)] = radar_ranges[r];
  return u;
}

std::string triple(int32_t x, int32_t y, int32_t z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// Builds the whole document in one string and prints it once at the end. The key order is fixed by
// the order of the loops, and each loop puts its separator before every element but the first.
void print_json(const ves::tools::UniverseSource& u) {
  std::string out = "{\"nav_points\": [";
  for (int32_t n = 0; n < NAV_POINT_COUNT; ++n) {
    const NAV_POINT& p = u.navs[size_t(n)];
    ves::tools::append_format(out, "%s{\"nav\": %d, \"cell\": %s, \"chances\": [", n ? ", " : "", n,
                              triple(p.m_CellX, p.m_CellY, p.m_CellZ).c_str());
    for (int g = 0; g < ENCOUNTER_GROUPS; ++g) ves::tools::append_format(out, g ? ", %d" : "%d", p.m_Chances[g]);
    ves::tools::append_format(out, "], \"event\": %d}", p.m_EventChance);
  }
  out += "], \"links\": [";
  for (size_t i = 0; i < u.links.size(); ++i)
    ves::tools::append_format(out, "%s[%d, %d]", i ? ", " : "", u.links[i].first, u.links[i].second);
  out += "], \"planets\": [";
  for (int32_t n = 0; n < PLANET_COUNT; ++n) {
    const PLANET_ROW& p = u.planets[size_t(n)];
    ves::tools::append_format(out, "%s{\"planet\": %d, \"nav\": %d, \"offset\": %s}", n ? ", " : "", n,
                              nav_column(p.m_Nav), triple(p.m_Dx, p.m_Dy, p.m_Dz).c_str());
  }
  out += "], \"bases\": [";
  for (int32_t n = 0; n < BASE_COUNT; ++n) {
    const BASE_ROW& b = u.bases[size_t(n)];
    ves::tools::append_format(out, "%s{\"base\": %d, \"type\": %d, \"name_text\": %d, \"nav\": %d, \"offset\": %s}",
                              n ? ", " : "", n, b.m_Type, b.m_NameText, nav_column(b.m_Nav),
                              triple(b.m_Dx, b.m_Dy, b.m_Dz).c_str());
  }
  out += "], \"relations\": [";
  for (int32_t c = 0; c < CLAN_COUNT; ++c) {
    out += c ? ", [" : "[";
    for (int32_t d = 0; d < CLAN_COUNT; ++d) ves::tools::append_format(out, d ? ", %d" : "%d", u.relations[size_t(c)][size_t(d)]);
    out += "]";
  }
  out += "], \"radar_ranges\": [";
  for (int32_t r = 0; r < RADAR_RANGE_COUNT; ++r) out += (r ? ", " : "") + ves::tools::float_text(u.radar[size_t(r)]);
  std::printf("%s]}\n", out.c_str());
}

// Accepts a whole decimal number from 0 to NAV_POINT_COUNT - 1 and writes nav only on success.
// Text such as "12x" fails because strtol stops at the x, and empty text needs its own test
// because there strtol's end is the terminator too.
bool nav_number(const char* text, int32_t* nav) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v >= NAV_POINT_COUNT) return false;
  *nav = int32_t(v);
  return true;
}

// Follows the route table from one nav point to the other. The word "route" is still args[0], so a
// proper call has exactly three arguments. Returns 2 for bad arguments and 1 when the walk does
// not arrive.
int route(const std::vector<std::string>& args, bool json) {
  int32_t from = 0, to = 0;
  if (args.size() != 3 || !nav_number(args[1].c_str(), &from) || !nav_number(args[2].c_str(), &to)) {
    std::fprintf(stderr, "usage: vdata geo route [--json] FROM TO (nav points 0-%d)\n", NAV_POINT_COUNT - 1);
    return 2;
  }
  // The path holds the start as well, so FROM equal to TO skips the loop and gives one entry and 0
  // hops.
  std::vector<int32_t> path{from};
  for (int32_t at = from; at != to;) {
    // With more than NAV_POINT_COUNT entries some nav point must have come up twice. The next hop
    // depends only on the current point and the goal, so such a walk would circle for ever; this
    // test ends it.
    if (path.size() > size_t(NAV_POINT_COUNT)) {
      std::printf("the route from %d does not reach %d\n", from, to);
      return 1;
    }
    // Each row gives, for a goal, the next nav point to go to, so the walk looks the table up
    // again from every point it reaches.
    at = route_table[at][to];
    path.push_back(at);
  }
  std::string out;
  if (json) {
    ves::tools::append_format(out, "{\"from\": %d, \"to\": %d, \"hops\": %zu, \"path\": [", from, to, path.size() - 1);
    for (size_t i = 0; i < path.size(); ++i) ves::tools::append_format(out, i ? ", %d" : "%d", path[i]);
    out += "]}";
  } else {
    for (size_t i = 0; i < path.size(); ++i) ves::tools::append_format(out, i ? " -> %d" : "%d", path[i]);
    // Hops are the steps between entries: a path 3 -> 7 -> 9 has three entries and 2 hops.
    ves::tools::append_format(out, " (%zu hops)", path.size() - 1);
  }
  std::printf("%s\n", out.c_str());
  return 0;
}

int run(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> args;
  // --json is taken out wherever it stands, so the remaining arguments keep their positions for
  // route() with or without it.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else
      args.push_back(argv[i]);
  }
  if (!args.empty() && args[0] == "route") return route(args, json);
  if (!args.empty()) {
    std::fprintf(stderr, "usage: vdata geo [--json] | vdata geo route [--json] FROM TO\n");
    return 2;
  }
  const ves::tools::UniverseSource u = compiled_universe();
  if (json)
    print_json(u);
  else
    std::fputs(ves::tools::format_universe_source(u).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(geo, "geo", "[--json] | route [--json] FROM TO", run);
