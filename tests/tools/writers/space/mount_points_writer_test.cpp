// The mount point writer: its source form, the refusals and the compiled
// table.
#include "tools/writers/space/mount_points_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ves::tools::parse_mount_point_source;

// The line of class c: point k at (c, k, -k / 4) in every group.
std::string class_line(int c, int type, int missiles = 8, int guns = 8, int extras = 3) {
  // The counts can be changed to build a line with wrong groups, and the type is passed separately
  // so that it can disagree with the class.
  std::string line = "class " + std::to_string(c) + " type " + std::to_string(type);
  int k = 0;
  // k runs on through the groups: missiles have 0 to 7, guns 8 to 15 and extras 16 to 18 with the
  // default counts. Each point thus has its own y and z, and a point put in the wrong group shows.
  for (auto [name, count] : {std::pair{"missile", missiles}, std::pair{"gun", guns}, std::pair{"extra", extras}}) {
    line += std::string(" ") + name;
    for (int i = 0; i < count; ++i, ++k)
      line += " " + std::to_string(c) + " " + std::to_string(k) + " " + std::to_string(-k / 4.0);
  }
  return line + "\n";
}

std::string source_without(int skip = -1) {
  std::string s = "# the classes\n";
  for (int c = 0; c < SHIP_CLASS_COUNT; ++c)
    if (c != skip) s += class_line(c, SHIP_CLASS_LIST[c]);
  return s;
}

TEST(MountPointWriter, ReadsEveryClassInItsGroupsAndFormatsItBack) {
  std::string error;
  const auto m = parse_mount_point_source(source_without(), &error);
  ASSERT_TRUE(m) << error;
  const MOUNT_POINTS& c37 = (*m)[37];
  EXPECT_EQ(c37.m_Points[0].x, 37.0f);
  // Gun 3 follows the eight missiles, so its k is 8 + 3 = 11. The third extra in the next check is
  // 16 + 2 = 18.
  EXPECT_EQ(c37.m_Points[GUN_POINTS + 3].y, 11.0f);
  EXPECT_EQ(c37.m_Points[EXTRA_POINTS + 2].z, -18 / 4.0f);
  const std::string text = ves::tools::format_mount_point_source(*m);
  // The fourth number is already the x of the second point, as class 0 has x = 0 throughout.
  EXPECT_EQ(text.substr(0, 40), "class 0 type 19 missile 0.0 0.0 0.0 0.0 ");
  const auto back = parse_mount_point_source(text, &error);
  ASSERT_TRUE(back) << error;
  // Comparing the two texts covers every class at once and shows that formatting is stable after
  // one pass.
  EXPECT_EQ(ves::tools::format_mount_point_source(*back), text);
}

TEST(MountPointWriter, RefusesMalformedClasses) {
  const std::string good = source_without();
  const struct {
    std::string source;
    const char* error;
  } cases[] = {
      {source_without(37), "end of source: class 37 missing"},
      {source_without(5), "line 7: class 6 out of the list's order (class 5 comes next)"},
      {class_line(0, 19) + class_line(0, 19), "line 2: class 0 given twice (first on line 1)"},
      {class_line(1, 20), "line 1: class 1 out of the list's order (class 0 comes next)"},
      {class_line(0, 20), "line 1: class 0 is type 19, not 20"},
      {class_line(0, 19, 7), "line 1: class 0 has 18 points (missile 7, gun 8, extra 3), not 19 (8, 8, 3)"},
      {class_line(0, 19, 8, 9, 2), "line 1: class 0 has 19 points (missile 8, gun 9, extra 2), not 19 (8, 8, 3)"},
      {"class 0 type 19 missile 100.5 0 0\n", "line 1: coordinate 100.5 is out of range"},
      {"class 0 type 19 missile 1 2\n", "line 1: missing coordinate"},
      {"class 0 type 19 gun 1 2 3\n", "line 1: 'missile' expected, not 'gun'"},
      {"class 38 type 19\n", "line 1: class"},
      {"ship 0 type 19\n", "line 1: 'class' expected, not 'ship'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_mount_point_source(c.source, &error)) << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
  // The coordinate limits themselves are allowed.
  std::string edge = good;
  // This is the first point of class 0 as class_line writes it; std::to_string gives z six
  // decimals. If that format changes, find fails and replace throws.
  const std::string first = "missile 0 0 0.000000";
  edge.replace(edge.find(first), first.size(), "missile 100 -100 0");
  std::string error;
  EXPECT_TRUE(parse_mount_point_source(edge, &error)) << error;
}

TEST(MountPointWriter, WritesTheTableOfTheHeader) {
  std::string error;
  const auto m = parse_mount_point_source(source_without(), &error);
  ASSERT_TRUE(m) << error;
  const std::string out = ves::tools::write_mount_point_tables(*m);
  EXPECT_NE(out.find("#include \"space/combat/weapon_tables.h\""), std::string::npos);
  EXPECT_NE(out.find("const MOUNT_POINTS mount_points_table[SHIP_CLASS_COUNT] = {"), std::string::npos);
  // Class 37 is the last in the list, so finding it shows that the table is written to its end.
  // Its second point has k = 1, hence z = -0.25, and whole numbers keep a decimal so that the f
  // suffix is valid C++.
  EXPECT_NE(out.find("    {{  // class 37, type 121\n        {37.0f, 0.0f, 0.0f},\n        {37.0f, 1.0f, -0.25f},"),
            std::string::npos);
}

}  // namespace
