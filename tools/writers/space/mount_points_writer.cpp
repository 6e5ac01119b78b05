/*
 * Turns the text of one class a line into a MountPointSource and back, and renders that array as
 * C++ source. parse_mount_point_source splits the text and hands each line to parse_class_line,
 * which checks the class number and type and leaves the rest to parse_points. POINT_GROUPS ties
 * the keywords to positions in m_Points for both the parser and format_mount_point_source, so the
 * two agree on the layout. The first failure stops the parse: a caller gets a whole table or none.
 */
#include "tools/writers/space/mount_points_writer.h"

#include <iterator>
#include <vector>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

// The groups of a class line in their order: the keyword, the first point
// and the count.
struct POINT_GROUP {
  const char* keyword;
  int32_t first;
  int32_t count;
};
// The order here is the order the keywords must have in a line. parse_points repeats the keywords
// in its own list and names groups 0 to 2 in its error text, so a change here must be made there
// too.
constexpr POINT_GROUP POINT_GROUPS[] = {
    {"missile", MISSILE_POINTS, MISSILE_POINT_COUNT},
    {"gun", GUN_POINTS, GUN_POINT_COUNT},
    {"extra", EXTRA_POINTS, EXTRA_POINT_COUNT},
};
static_assert(MISSILE_POINT_COUNT + GUN_POINT_COUNT + EXTRA_POINT_COUNT == MOUNT_POINT_COUNT);

bool parse_point(SourceCursor& c, KIT_VECTOR3* p) {
  return c.number("coordinate", -MOUNT_COORDINATE_LIMIT, MOUNT_COORDINATE_LIMIT, &p->x) &&
         c.number("coordinate", -MOUNT_COORDINATE_LIMIT, MOUNT_COORDINATE_LIMIT, &p->y) &&
         c.number("coordinate", -MOUNT_COORDINATE_LIMIT, MOUNT_COORDINATE_LIMIT, &p->z);
}

// The points after each group's keyword; their count must be the class's 19.
bool parse_points(SourceCursor& c, int32_t ship_class, MOUNT_POINTS* out) {
  std::vector<KIT_VECTOR3> groups[std::size(POINT_GROUPS)];
  const std::vector<const char*> keywords = {"missile", "gun", "extra"};
  for (size_t g = 0; g < std::size(POINT_GROUPS); ++g) {
    if (!c.expect(POINT_GROUPS[g].keyword)) return false;
    // The list holds all three keywords, so a group out of its place ends this one and then fails
    // at the next expect.
    while (c.more_values(keywords)) {
      KIT_VECTOR3 p{};
      if (!parse_point(c, &p)) return false;
      groups[g].push_back(p);
    }
  }
  if (!c.end()) return false;
  size_t total = 0;
  bool counts = true;
  for (size_t g = 0; g < std::size(POINT_GROUPS); ++g) {
    total += groups[g].size();
    counts = counts && groups[g].size() == size_t(POINT_GROUPS[g].count);
  }
  // Compared group by group because the total alone would accept 9 missile, 7 gun and 3 extra
  // points, which also make 19.
  if (!counts)
    return c.fail("class " + std::to_string(ship_class) + " has " + std::to_string(total) + " points (missile " +
                  std::to_string(groups[0].size()) + ", gun " + std::to_string(groups[1].size()) + ", extra " +
                  std::to_string(groups[2].size()) + "), not 19 (8, 8, 3)");
  // Stored only after the count check, which keeps first + k within the group's own part of
  // m_Points.
  for (size_t g = 0; g < std::size(POINT_GROUPS); ++g)
    for (size_t k = 0; k < groups[g].size(); ++k) out->m_Points[size_t(POINT_GROUPS[g].first) + k] = groups[g][k];
  return true;
}

bool parse_class_line(SourceCursor& c, MountPointSource& s, std::vector<int>& seen, int32_t* next) {
  int32_t ship_class = 0, type = 0;
  if (!c.expect("class") || !c.integer("class", 0, SHIP_CLASS_COUNT - 1, &ship_class)) return false;
  // Tested before the order so that a repeat is reported as one: after classes 0 and 1, a second 0
  // is told its first line, while a 3 is told that class 2 comes next.
  if (seen[size_t(ship_class)])
    return c.fail("class " + std::to_string(ship_class) + " given twice (first on line " +
                  std::to_string(seen[size_t(ship_class)]) + ")");
  if (ship_class != *next)
    return c.fail("class " + std::to_string(ship_class) + " out of the list's order (class " + std::to_string(*next) +
                  " comes next)");
  seen[size_t(ship_class)] = c.line();
  ++*next;
  if (!c.expect("type") || !c.integer("type", 0, 255, &type)) return false;
  if (type != SHIP_CLASS_LIST[ship_class])
    return c.fail("class " + std::to_string(ship_class) + " is type " + std::to_string(SHIP_CLASS_LIST[ship_class]) +
                  ", not " + std::to_string(type));
  return parse_points(c, ship_class, &s[size_t(ship_class)]);
}

}  // namespace

std::optional<MountPointSource> parse_mount_point_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  MountPointSource s{};
  std::vector<int> seen(SHIP_CLASS_COUNT, 0);
  int32_t next = 0;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (!parse_class_line(c, s, seen, &next)) {
      *error = c.error();
      return std::nullopt;
    }
  }
  // The order rule leaves no gaps, so next is also the number of classes read: a source that ends
  // after class 5 has next at 6.
  if (next < SHIP_CLASS_COUNT) {
    *error = "end of source: class " + std::to_string(next) + " missing";
    return std::nullopt;
  }
  return s;
}

std::string format_mount_point_source(const MountPointSource& s) {
  std::string out;
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c) {
    append_format(out, "class %d type %d", c, SHIP_CLASS_LIST[c]);
    for (const POINT_GROUP& g : POINT_GROUPS) {
      out += std::string(" ") + g.keyword;
      for (int32_t k = 0; k < g.count; ++k) {
        const KIT_VECTOR3& p = s[size_t(c)].m_Points[g.first + k];
        out += " " + float_text(p.x) + " " + float_text(p.y) + " " + float_text(p.z);
      }
    }
    out += "\n";
  }
  return out;
}

std::string write_mount_point_tables(const MountPointSource& s) {
  std::string out =
      "// The ship classes' mount points, made by make_tables from the mount\n"
      "// point source: edit the source, not this file.\n"
      "#include \"space/combat/weapon_tables.h\"\n"
      "\nconst MOUNT_POINTS mount_points_table[SHIP_CLASS_COUNT] = {\n";
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c) {
    append_format(out, "    {{  // class %d, type %d\n", c, SHIP_CLASS_LIST[c]);
    // Follows the array order, not POINT_GROUPS, because the initialiser fills m_Points by
    // position.
    for (const KIT_VECTOR3& p : s[size_t(c)].m_Points)
      out += "        {" + float_text(p.x) + "f, " + float_text(p.y) + "f, " + float_text(p.z) + "f},\n";
    out += "    }},\n";
  }
  return out + "};\n";
}

}  // namespace ves::tools
