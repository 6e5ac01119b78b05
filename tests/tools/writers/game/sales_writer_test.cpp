// The sales writer: its source form, the refusals and the compiled tables.
#include "tools/writers/game/sales_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ves::tools::parse_sales_source;

// Each line gives a kind, a location and then the items sold there. The tables are indexed the
// other way round, item first and location second, so "ships 0 17 0 2" sets rows 17, 0 and 2 in
// column 0.
TEST(SalesWriter, ReadsEachKindIntoItsTable) {
  std::string error;
  const auto s = parse_sales_source(
      "# comment\n"
      "ships 0 17 0 2\n"
      "devices 35 21 0\n"
      "missiles 25 8\n"
      "guns 3 6 1\n",
      &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->ships[17][0], 1);
  EXPECT_EQ(s->ships[0][0], 1);
  EXPECT_EQ(s->ships[1][0], 0);
  EXPECT_EQ(s->ships[17][1], 0);
  // Location 35, device 21, missile 8 and gun 6 are the highest numbers allowed; the refusal cases
  // try one more of each.
  EXPECT_EQ(s->devices[21][35], 1);
  EXPECT_EQ(s->missiles[8][25], 1);
  EXPECT_EQ(s->guns[6][3], 1);
  EXPECT_EQ(s->guns[1][3], 1);
  // The formatted source lists each location's values ascending and reads
  // back to the same tables.
  const std::string text = ves::tools::format_sales_source(*s);
  EXPECT_EQ(text,
            "ships 0 0 2 17\ndevices 35 0 21\nmissiles 25 8\nguns 3 1 6\n");
  const auto back = parse_sales_source(text, &error);
  ASSERT_TRUE(back) << error;
  // The text comparison below also covers the devices and missiles, which are not compared as
  // tables.
  EXPECT_EQ(back->ships, s->ships);
  EXPECT_EQ(back->guns, s->guns);
  EXPECT_EQ(ves::tools::format_sales_source(*back), text);
}

TEST(SalesWriter, RefusesMalformedLines) {
  struct CASE {
    const char* source;
    const char* error;
  };
  // A second line for the same kind and location is refused, not merged, and so is a repeated item
  // within a line. A line with a location but no item is an error too.
  const CASE cases[] = {
      {"ships 36 1\n", "line 1: location"},
      {"ships 0 18\n", "line 1: ship type"},
      {"devices 0 22\n", "line 1: device"},
      {"missiles 0 9\n", "line 1: missile"},
      {"guns 0 7\n", "line 1: gun"},
      {"guns 0\n", "line 1: guns line without a gun"},
      {"ships 1 2 2\n", "line 1: ship type 2 named twice"},
      {"ships 1 2\nships 1 3\n", "line 2: ships of location 1 given twice (first on line 1)"},
      {"hulls 0 1\n", "line 1: expected ships, devices, missiles or guns"},
      // Which missions repeat is the mission offer table's flag.
      {"repeatable 4\n", "line 1: expected ships, devices, missiles or guns"},
  };
  for (const CASE& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_sales_source(c.source, &error)) << c.source;
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
}

TEST(SalesWriter, WritesTheTablesOfTheHeader) {
  std::string error;
  const auto s = parse_sales_source("ships 2 1\n", &error);
  ASSERT_TRUE(s) << error;
  const std::string out = ves::tools::write_sales_tables(*s);
  for (const char* table : {"ship_sale_table[SALE_SHIP_COUNT]", "equipment_sale_table[SALE_EQUIPMENT_COUNT]",
                            "missile_sale_table[SALE_MISSILE_COUNT]", "gun_sale_table[SALE_GUN_COUNT]"})
    EXPECT_NE(out.find(table), std::string::npos) << table;
  // Row 1 of the ship table (type 1) holds location 2 only.
  const size_t ships = out.find("ship_sale_table");
  // The pattern is eight characters long and its last is the opening brace of row 1, so adding 7
  // lands on that brace. The ten characters from there show locations 0 to 2.
  const size_t row1 = out.find("},\n    {", ships) + 7;
  EXPECT_EQ(out.substr(row1, 10), "{0, 0, 1, ");
  EXPECT_EQ(out.find("mission"), std::string::npos);
}

}  // namespace
