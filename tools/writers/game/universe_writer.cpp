/*
 * Reads the universe's geography from text records, checks that it is complete and connected, and
 * writes it out as source text or as C++ tables. parse_universe_source gives each line to the
 * parser of its record kind, while Seen objects and a link set catch duplicates and missing rows.
 * Routes are not part of the source: compute_routes derives them from the links and cell positions
 * when write_universe_tables runs. links_of_routes goes back from a route table to its links, and
 * format_universe_source prints a source that can be parsed again.
 */
#include "tools/writers/game/universe_writer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

constexpr int32_t NAVS = NAV_POINT_COUNT;

// One is made for each kind of numbered record, sized to its number of rows. The radar line uses a
// single row, and the messages then leave the number out.
struct Seen {
  std::vector<int> lines;  // the line that gave each row, 0 none
  explicit Seen(size_t n) : lines(n, 0) {}
};

// Takes row n for this line; false when an earlier line gave it.
bool claim(Seen& seen, int32_t n, SourceCursor& c, const char* what) {
  if (seen.lines[size_t(n)])
    return c.fail(std::string(what) + (seen.lines.size() == 1 ? "" : " " + std::to_string(n)) +
                  " given twice (first on line " + std::to_string(seen.lines[size_t(n)]) + ")");
  seen.lines[size_t(n)] = c.line();
  return true;
}

// Only the first absent row is reported. It can run only after the last line, because records may
// come in any order.
bool missing(const Seen& seen, const char* what, std::string* error) {
  for (size_t n = 0; n < seen.lines.size(); ++n)
    if (!seen.lines[n]) {
      *error = seen.lines.size() == 1 ? std::string("end of source: no ") + what + " line"
                                      : std::string("end of source: no line for ") + what + " " + std::to_string(n);
      return true;
    }
  return false;
}

bool cell(SourceCursor& c, const char* what, int32_t limit, int32_t* x, int32_t* y, int32_t* z) {
  return c.integer(what, -limit, limit, x) && c.integer(what, -limit, limit, y) && c.integer(what, -limit, limit, z);
}

// A line that ends here simply has no name, which counts as success and leaves the string empty.
// Words left unread are for the caller's c.end() to judge.
bool optional_name(SourceCursor& c, std::string* name) {
  if (!c.at_end() && !c.more_values({})) return c.text("name", name);
  return true;
}

bool parse_nav(SourceCursor& c, UniverseSource& u, Seen& seen) {
  int32_t n = 0;
  if (!c.integer("nav point", 0, NAVS - 1, &n) || !claim(seen, n, c, "nav point")) return false;
  NAV_POINT& p = u.navs[size_t(n)];
  if (!c.expect("cell") || !cell(c, "cell", SOURCE_CELL_LIMIT, &p.m_CellX, &p.m_CellY, &p.m_CellZ)) return false;
  if (!c.expect("chances")) return false;
  for (uint8_t& chance : p.m_Chances)
    if (!c.integer("chance", 0, 255, &chance)) return false;
  return c.expect("event") && c.integer("event chance", 0, 255, &p.m_EventChance) && c.end();
}

bool parse_link(SourceCursor& c, UniverseSource& u, std::set<std::pair<int32_t, int32_t>>& links) {
  int32_t a = 0, b = 0;
  if (!c.integer("nav point", 0, NAVS - 1, &a) || !c.integer("nav point", 0, NAVS - 1, &b) || !c.end()) return false;
  if (a == b) return c.fail("a link from nav point " + std::to_string(a) + " to itself");
  // The set holds the smaller number first, so "link 3 5" and "link 5 3" count as the same link.
  // u.links keeps the order that was written.
  if (!links.insert({std::min(a, b), std::max(a, b)}).second)
    return c.fail("link " + std::to_string(a) + " " + std::to_string(b) + " given twice");
  u.links.push_back({a, b});
  return true;
}

bool parse_planet(SourceCursor& c, UniverseSource& u, Seen& seen) {
  int32_t n = 0;
  if (!c.integer("planet", 0, PLANET_COUNT - 1, &n) || !claim(seen, n, c, "planet")) return false;
  PLANET_ROW& p = u.planets[size_t(n)];
  return c.expect("nav") && c.integer("nav point", 0, NAVS - 1, &p.m_Nav) && c.expect("offset") &&
         cell(c, "offset", SOURCE_OFFSET_LIMIT, &p.m_Dx, &p.m_Dy, &p.m_Dz) &&
         optional_name(c, &u.planet_names[size_t(n)]) && c.end();
}

bool parse_base(SourceCursor& c, UniverseSource& u, Seen& seen) {
  int32_t n = 0;
  if (!c.integer("base", 0, BASE_COUNT - 1, &n) || !claim(seen, n, c, "base")) return false;
  BASE_ROW& b = u.bases[size_t(n)];
  if (!c.expect("type") || !c.integer("base type", 1, 18, &b.m_Type)) return false;
  // 17 lies inside the range 1 to 18 accepted above, so it needs a test of its own.
  if (b.m_Type == 17) return c.fail("base type 17 (the stellar body) is no fixed object");
  return c.expect("text") && c.integer("name text", 0, 32767, &b.m_NameText) && c.expect("nav") &&
         c.integer("nav point", 0, NAVS - 1, &b.m_Nav) && c.expect("offset") &&
         cell(c, "offset", SOURCE_OFFSET_LIMIT, &b.m_Dx, &b.m_Dy, &b.m_Dz) &&
         optional_name(c, &u.base_names[size_t(n)]) && c.end();
}

bool parse_relations(SourceCursor& c, UniverseSource& u, Seen& seen) {
  int32_t n = 0;
  if (!c.integer("clan", 0, CLAN_COUNT - 1, &n) || !claim(seen, n, c, "relations of clan")) return false;
  for (int32_t& v : u.relations[size_t(n)])
    if (!c.integer("relation", -SOURCE_RELATION_LIMIT, SOURCE_RELATION_LIMIT, &v)) return false;
  return c.end();
}

bool parse_radar(SourceCursor& c, UniverseSource& u, Seen& seen) {
  if (!claim(seen, 0, c, "the radar line")) return false;
  for (float& r : u.radar)
    if (!c.number("radar range", 1.0, 65536.0, &r)) return false;
  return c.end();
}

// Enters each link at both ends, since links can be travelled either way. The lists are sorted so
// that equal choices in compute_routes do not depend on the order of the source's link lines.
std::vector<std::vector<int32_t>> neighbours(const std::vector<std::pair<int32_t, int32_t>>& links) {
  std::vector<std::vector<int32_t>> next(NAVS);
  for (const auto& [a, b] : links) {
    next[size_t(a)].push_back(b);
    next[size_t(b)].push_back(a);
  }
  for (auto& list : next) std::sort(list.begin(), list.end());
  return next;
}

// Hops from every nav point to the given one, -1 where no path leads.
std::vector<int32_t> hops_to(int32_t target, const std::vector<std::vector<int32_t>>& next) {
  std::vector<int32_t> hops(NAVS, -1);
  std::vector<int32_t> queue{target};
  hops[size_t(target)] = 0;
  // A breadth-first search: the queue grows while it is read, so the loop goes by index and asks
  // for the size again each time. A point's first visit is along a path with the fewest hops, and
  // later visits leave it alone. With links 0-1 and 1-2 and target 0, the hops are 0, 1 and 2.
  for (size_t i = 0; i < queue.size(); ++i)
    for (int32_t n : next[size_t(queue[i])])
      if (hops[size_t(n)] < 0) {
        hops[size_t(n)] = hops[size_t(queue[i])] + 1;
        queue.push_back(n);
      }
  return hops;
}

double cell_distance(const NAV_POINT& a, const NAV_POINT& b) {
  // Converted before subtracting, so that the difference is not limited to the integer range.
  const double dx = double(a.m_CellX) - double(b.m_CellX);
  const double dy = double(a.m_CellY) - double(b.m_CellY);
  const double dz = double(a.m_CellZ) - double(b.m_CellZ);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}


}  // namespace

std::optional<UniverseSource> parse_universe_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  UniverseSource u;
  Seen navs(NAVS), planets(PLANET_COUNT), bases(BASE_COUNT), relations(CLAN_COUNT), radar(1);
  std::set<std::pair<int32_t, int32_t>> links;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (c.accept("nav"))
      parse_nav(c, u, navs);
    else if (c.accept("link"))
      parse_link(c, u, links);
    else if (c.accept("planet"))
      parse_planet(c, u, planets);
    else if (c.accept("base"))
      parse_base(c, u, bases);
    else if (c.accept("relations"))
      parse_relations(c, u, relations);
    else if (c.accept("radar"))
      parse_radar(c, u, radar);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  // Stops at the first kind with an absent row, so *error names one problem.
  if (missing(navs, "nav point", error) || missing(planets, "planet", error) || missing(bases, "base", error) ||
      missing(relations, "relations of clan", error) || missing(radar, "radar", error))
    return std::nullopt;
  // One search from nav point 0 is enough: links go both ways, so two points that both reach 0
  // also reach each other through it.
  const std::vector<int32_t> hops = hops_to(0, neighbours(u.links));
  for (int32_t n = 0; n < NAVS; ++n)
    if (hops[size_t(n)] < 0) {
      *error = "line " + std::to_string(navs.lines[size_t(n)]) + ": nav point " + std::to_string(n) +
               " is reached by no route from nav point 0";
      return std::nullopt;
    }
  return u;
}

// Gives a flat table in which entry f * NAVS + t is the nav point to go to next from f on the way
// to t. Fewest hops come first, then the shortest summed cell distance, then the lowest neighbour
// number. Entries are single bytes, so nav point numbers must stay below 256.
std::vector<uint8_t> compute_routes(const UniverseSource& source) {
  const auto next = neighbours(source.links);
  std::vector<uint8_t> routes(size_t(NAVS) * NAVS, 0);
  for (int32_t t = 0; t < NAVS; ++t) {
    const std::vector<int32_t> hops = hops_to(t, next);
    // Nav points by their hops to t, so that every step's far end is done
    // before the step.
    std::vector<int32_t> order;
    // A shortest path visits no point twice, so it has at most NAVS - 1 hops and this range covers
    // every reachable point. Points marked -1 are not put in the order; parse_universe_source
    // refuses sources that have them.
    for (int32_t h = 0; h < NAVS; ++h)
      for (int32_t f = 0; f < NAVS; ++f)
        if (hops[size_t(f)] == h) order.push_back(f);
    std::vector<double> distance(NAVS, 0.0);
    // The way from a point to itself is the point itself.
    routes[size_t(t) * NAVS + size_t(t)] = uint8_t(t);
    for (int32_t f : order) {
      if (f == t) continue;
      int32_t best = -1;
      double best_distance = 0.0;
      for (int32_t n : next[size_t(f)]) {
        // Only neighbours one hop nearer to t qualify, so a path with more hops is not taken even
        // when its distance is shorter.
        if (hops[size_t(n)] != hops[size_t(f)] - 1) continue;
        // distance[n] is already final here, because n has fewer hops and came earlier in the
        // order.
        const double d = cell_distance(source.navs[size_t(f)], source.navs[size_t(n)]) + distance[size_t(n)];
        // Suppose neighbours 1 and 2 are both one hop from t, with legs of 3 + 4 and 5 + 1.
        // Neighbour 1 is taken first with 7, then 2 replaces it with 6. An equal distance would
        // not replace it, so the lower number stays.
        if (best < 0 || d < best_distance) {
          best = n;
          best_distance = d;
        }
      }
      distance[size_t(f)] = best_distance;
      routes[size_t(f) * NAVS + size_t(t)] = uint8_t(best < 0 ? f : best);
    }
  }
  return routes;
}

// Recovers links from a table of NAVS * NAVS bytes laid out as compute_routes lays it out. Linked
// points are one hop apart, so the next step from a to b is b itself exactly when a link joins
// them. Looking only at b above a gives each link once, smaller number first and in sorted order.
std::vector<std::pair<int32_t, int32_t>> links_of_routes(const uint8_t* routes) {
  std::vector<std::pair<int32_t, int32_t>> links;
  for (int32_t a = 0; a < NAVS; ++a)
    for (int32_t b = a + 1; b < NAVS; ++b)
      if (routes[size_t(a) * NAVS + size_t(b)] == b) links.push_back({a, b});
  return links;
}

std::string format_universe_source(const UniverseSource& u) {
  std::string out;
  for (int32_t n = 0; n < NAVS; ++n) {
    const NAV_POINT& p = u.navs[size_t(n)];
    append_format(out, "nav %d cell %d %d %d chances", n, p.m_CellX, p.m_CellY, p.m_CellZ);
    for (uint8_t chance : p.m_Chances) append_format(out, " %d", chance);
    append_format(out, " event %d\n", p.m_EventChance);
  }
  std::vector<std::pair<int32_t, int32_t>> links;
  // Links are put smaller number first and then sorted, so two sources with the same links print
  // the same lines however they were written. Parsing the result may therefore give u.links in
  // another order, but the same routes.
  for (auto [a, b] : u.links) links.push_back({std::min(a, b), std::max(a, b)});
  std::sort(links.begin(), links.end());
  for (auto [a, b] : links) append_format(out, "link %d %d\n", a, b);
  for (int32_t n = 0; n < PLANET_COUNT; ++n) {
    const PLANET_ROW& p = u.planets[size_t(n)];
    append_format(out, "planet %d nav %d offset %d %d %d", n, p.m_Nav, p.m_Dx, p.m_Dy, p.m_Dz);
    // An empty name is left out altogether, which optional_name reads back as empty.
    if (!u.planet_names[size_t(n)].empty()) out += " " + quoted_text(u.planet_names[size_t(n)]);
    out += "\n";
  }
  for (int32_t n = 0; n < BASE_COUNT; ++n) {
    const BASE_ROW& b = u.bases[size_t(n)];
    append_format(out, "base %d type %d text %d nav %d offset %d %d %d", n, b.m_Type, b.m_NameText, b.m_Nav, b.m_Dx, b.m_Dy,
           b.m_Dz);
    if (!u.base_names[size_t(n)].empty()) out += " " + quoted_text(u.base_names[size_t(n)]);
    out += "\n";
  }
  for (int32_t n = 0; n < CLAN_COUNT; ++n) {
    append_format(out, "relations %d", n);
    for (int32_t v : u.relations[size_t(n)]) append_format(out, " %d", v);
    out += "\n";
  }
  out += "radar";
  for (float r : u.radar) out += " " + float_text(r);
  return out + "\n";
}

// Builds the C++ text of the tables. Values are written by position, so their order must match the
// members of the structs in space/geo/geography.h. Planet and base names are not written; they
// stay in the source only.
std::string write_universe_tables(const UniverseSource& u) {
  std::string out =
      "// The universe's geography tables, made by make_tables from the universe\n"
      "// source: edit the source, not this file.\n"
      "#include \"space/geo/geography.h\"\n\n"
      "const NAV_POINT nav_point_table[NAV_POINT_COUNT] = {\n";
  for (const NAV_POINT& p : u.navs) {
    append_format(out, "    {%d, %d, %d, {", p.m_CellX, p.m_CellY, p.m_CellZ);
    // The first value goes without a comma, so the separators fall between values.
    for (int g = 0; g < ENCOUNTER_GROUPS; ++g) append_format(out, g ? ", %d" : "%d", p.m_Chances[g]);
    append_format(out, "}, %d},\n", p.m_EventChance);
  }
  out += "};\n\nconst uint8_t route_table[NAV_POINT_COUNT][NAV_POINT_COUNT] = {\n";
  const std::vector<uint8_t> routes = compute_routes(u);
  for (int32_t f = 0; f < NAVS; ++f) {
    out += "    {";
    for (int32_t t = 0; t < NAVS; ++t) {
      // Breaks the row before entries 20, 40 and so on; the test of t keeps a break from coming
      // before entry 0.
      if (t && t % 20 == 0) out += "\n     ";
      append_format(out, t ? " %d," : "%d,", routes[size_t(f) * NAVS + size_t(t)]);
    }
    out += "},\n";
  }
  out += "};\n\nconst PLANET_ROW planet_table[PLANET_COUNT] = {\n";
  for (const PLANET_ROW& p : u.planets) append_format(out, "    {%d, %d, %d, %d},\n", p.m_Nav, p.m_Dx, p.m_Dy, p.m_Dz);
  out += "};\n\nconst BASE_ROW base_table[BASE_COUNT] = {\n";
  for (const BASE_ROW& b : u.bases)
    append_format(out, "    {%d, %d, %d, %d, %d, %d},\n", b.m_Type, b.m_NameText, b.m_Nav, b.m_Dx, b.m_Dy, b.m_Dz);
  out += "};\n\nconst int32_t clan_relation_table[CLAN_COUNT][CLAN_COUNT] = {\n";
  for (const auto& row : u.relations) {
    out += "    {";
    for (int32_t c = 0; c < CLAN_COUNT; ++c) append_format(out, c ? ", %d" : "%d", row[size_t(c)]);
    out += "},\n";
  }
  out += "};\n\nconst float radar_ranges[RADAR_RANGE_COUNT] = {";
  // The f suffix needs a number with a point or an exponent: 100.0f is a float literal, 100f is
  // not.
  for (int32_t r = 0; r < RADAR_RANGE_COUNT; ++r) out += (r ? ", " : "") + float_text(u.radar[size_t(r)]) + "f";
  return out + "};\n";
}

}  // namespace ves::tools
