// The univ.iff writer: its source form, the bytes it lays out and the
// sources and tables it refuses.
#include "tools/writers/game/univ_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/byte_order.h"

namespace {

using ves::tools::parse_univ_source;

// Every row and the fewest items a file may hold; row 3 and item 5 are set
// apart. Line 1 is row 0, line 37 item 0.
const std::string ROW3 = "row 3 100 100 category 1 60 180 good 7 150 40";

std::string valid_source(const std::string& row3 = ROW3,
                         const std::string& item5 = "item 5 place 6 duration 3 100 100 good 34 0 0") {
  std::string s;
  for (int l = 0; l < UNIV_ROW_COUNT; ++l) s += (l == 3 ? row3 : "row " + std::to_string(l) + " 100 100") + "\n";
  for (int n = 0; n < ves::tools::UNIV_ITEMS_MIN; ++n)
    s += (n == 5 ? item5 : "item " + std::to_string(n) + " place 0 duration 1 100 100") + "\n";
  return s;
}

TEST(UnivWriter, ReadsAValidSourceAndFormatsItBack) {
  std::string error;
  const auto u = parse_univ_source(valid_source(), &error);
  ASSERT_TRUE(u) << error;
  // A reference to the array keeps the checks below short without copying the row.
  const UNIV_PERCENT(&row3)[COMMODITY_COUNT] = u->rows[3].m_Goods;
  EXPECT_EQ(row3[4].m_Price, 100);  // before the category
  EXPECT_EQ(row3[5].m_Price, 60);   // category 1 is goods 5-9
  EXPECT_EQ(row3[5].m_Quantity, 180);
  EXPECT_EQ(row3[7].m_Price, 150);  // the later good wins
  EXPECT_EQ(row3[7].m_Quantity, 40);
  EXPECT_EQ(row3[9].m_Quantity, 180);
  EXPECT_EQ(row3[10].m_Quantity, 100);
  ASSERT_EQ(u->items.size(), size_t(ves::tools::UNIV_ITEMS_MIN));
  EXPECT_EQ(u->items[5].m_Place, 6);
  EXPECT_EQ(u->items[5].m_Duration, 3);
  // Good 34 is set by its own entry; its neighbour 33 keeps the 100 100 given for the whole item.
  EXPECT_EQ(u->items[5].m_Goods[34].m_Quantity, 0);
  EXPECT_EQ(u->items[5].m_Goods[33].m_Quantity, 100);

  const std::string formatted = ves::tools::format_univ_source(*u);
  // Good 7 differs from the rest of category 1, so the category cannot be written as one and its
  // five goods are listed singly. Goods equal to the row's own 100 100 are left out.
  EXPECT_NE(formatted.find("\nrow 3 100 100 good 5 60 180 good 6 60 180 good 7 150 40 good 8 60 180 good 9 60 180\n"),
            std::string::npos)
      << formatted;
  // The formatted text differs from the source it came from, so the round trip is judged by a
  // second formatting and by the bytes of the file, not by the first source.
  const auto again = parse_univ_source(formatted, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(ves::tools::format_univ_source(*again), formatted);
  EXPECT_EQ(ves::tools::write_univ_file(*again, &error), ves::tools::write_univ_file(*u, &error));
}

TEST(UnivWriter, FormatsAWholeCategoryAsOne) {
  std::string error;
  // Category 6 is goods 30-34, the last five. All of them get 0 0, unlike the row's 90 80, so the
  // formatter can fold them back into one category entry.
  const auto u = parse_univ_source(valid_source("row 3 90 80 category 6 0 0"), &error);
  ASSERT_TRUE(u) << error;
  EXPECT_NE(ves::tools::format_univ_source(*u).find("\nrow 3 90 80 category 6 0 0\n"), std::string::npos);
}

TEST(UnivWriter, LaysOutTheFormsRowsAndItems) {
  std::string error;
  const auto u = parse_univ_source(valid_source(), &error);
  ASSERT_TRUE(u) << error;
  const auto file = ves::tools::write_univ_file(*u, &error);
  ASSERT_TRUE(file) << error;
  const uint8_t* b = file->data();
  // The 32 bytes before the rows are two form headers of 12 bytes (ID, size, type) and the 8-byte
  // header of NEW1. NEW2 follows directly after the rows.
  const size_t new2 = 32 + size_t(NEW1_SIZE);
  const size_t items = size_t(ves::tools::UNIV_ITEMS_MIN) * NEWS_ITEM_SIZE;
  ASSERT_EQ(file->size(), new2 + 8 + items);
  struct FIELD {
    size_t at;
    uint32_t value;
    const char* name;
  };
  // A form's size leaves out its own ID and size field: the outer form gives the file size less 8,
  // and the inner one, which starts at 12, the file size less 20. IDs and sizes are big-endian,
  // while the table values checked further down are little-endian.
  const FIELD fields[] = {
      {0, ves::make_id("FORM"), "FORM"},
      {4, uint32_t(file->size() - 8), "BOOT size (big-endian)"},
      {8, ves::make_id("BOOT"), "BOOT"},
      {12, ves::make_id("FORM"), "FORM"},
      {16, uint32_t(file->size() - 20), "NEWS size"},
      {20, ves::make_id("NEWS"), "NEWS"},
      {24, ves::make_id("NEW1"), "NEW1"},
      {28, uint32_t(NEW1_SIZE), "NEW1 size"},
      {new2, ves::make_id("NEW2"), "NEW2"},
      {new2 + 4, uint32_t(items), "NEW2 size"},
  };
  for (const FIELD& f : fields) EXPECT_EQ(ves::read_be32(b + f.at), f.value) << f.name;
  // A row is a run of 8-byte goods, each a 4-byte price and a 4-byte quantity, so good 7 starts at
  // byte 56 of its row.
  const uint8_t* row3 = b + 32 + 3 * NEW1_ROW_SIZE;
  EXPECT_EQ(ves::read_le32s(row3 + 7 * 8), 150);      // good 7's price per cent
  EXPECT_EQ(ves::read_le32s(row3 + 7 * 8 + 4), 40);   // and quantity per cent
  // An item has its place and duration in front, so its goods start 8 bytes in.
  const uint8_t* item5 = b + new2 + 8 + 5 * NEWS_ITEM_SIZE;
  EXPECT_EQ(ves::read_le32s(item5), 6);                 // place
  EXPECT_EQ(ves::read_le32s(item5 + 4), 3);             // duration
  EXPECT_EQ(ves::read_le32s(item5 + 8 + 34 * 8), 0);    // good 34's price per cent
  EXPECT_EQ(ves::read_le32s(item5 + 8 + 33 * 8), 100);
}

TEST(UnivWriter, RefusesMalformedSources) {
  const std::string valid = valid_source();
  // Cutting at the last "item" takes away item 101 and leaves 101 items, one below the minimum.
  const std::string fewer = valid.substr(0, valid.rfind("item"));
  struct CASE {
    std::string source;
    const char* error;
  };
  // Two kinds of error are covered. A fault within a line is named with that line; a gap or a
  // wrong count can only be known once everything is read, so it is reported at the end of source.
  // Adding item 103 to items 0-101, for example, leaves a gap at 102.
  const CASE cases[] = {
      {valid_source("row 3 100 100 category 7 1 1"), "line 4: category 7 is out of range (0 to 6)"},
      {valid_source("row 3 100 100 good 35 1 1"), "line 4: good 35 is out of range (0 to 34)"},
      {valid_source("row 3 100 100 good 2 1 1 good 2 3 3"), "line 4: good 2 given twice"},
      {valid_source("row 3 100 100 category 2 1 1 category 2 3 3"), "line 4: category 2 given twice"},
      {valid_source("row 3 100 10001"), "line 4: quantity per cent 10001 is out of range (0 to 10000)"},
      {valid_source("row 3 -1 100"), "line 4: price per cent -1 is out of range (0 to 10000)"},
      {valid_source("row 3 100"), "line 4: missing quantity per cent"},
      {valid_source("row 3 100 100 shelf 2 1 1"), "line 4: 'good' expected, not 'shelf'"},
      {valid_source("row 36 100 100"), "line 4: location 36 is out of range (0 to 35)"},
      {valid_source("row 2 100 100"), "line 4: row 2 given twice (first on line 3)"},
      {valid_source(ROW3, "item 5 place 36 duration 1 100 100"), "line 42: place 36 is out of range (0 to 35)"},
      {valid_source(ROW3, "item 5 place 1 duration 0 100 100"), "line 42: duration 0 is out of range (1 to 1000)"},
      {valid_source(ROW3, "item 5 duration 1 100 100"), "line 42: 'place' expected, not 'duration'"},
      {valid_source(ROW3, "item 4 place 1 duration 1 100 100"), "line 42: item 4 given twice (first on line 41)"},
      {valid_source(), ""},
      {valid + "item 260 place 0 duration 1 100 100\n", "line 139: item 260 is out of range (0 to 259)"},
      {valid + "item 103 place 0 duration 1 100 100\n", "end of source: no line for item 102"},
      {fewer, "end of source: 101 news items, not 102-260"},
      {valid.substr(valid.find('\n') + 1), "end of source: no row for location 0"},
      {valid + "news 1\n", "line 139: unknown record 'news'"},
  };
  for (const CASE& c : cases) {
    std::string error;
    const auto u = parse_univ_source(c.source, &error);
    // An empty error text marks the one source that must be accepted. It proves that the unchanged
    // base is valid, so the other cases fail through their changed line alone.
    if (!*c.error) {
      EXPECT_TRUE(u) << error;
      continue;
    }
    EXPECT_FALSE(u) << c.error;
    // The expected text need only occur somewhere in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << error << " / " << c.error;
  }
}

TEST(UnivWriter, RefusesTablesItCannotWrite) {
  std::string error;
  const auto valid = parse_univ_source(valid_source(), &error);
  ASSERT_TRUE(valid) << error;
  struct CASE {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(ves::tools::UnivSource&);
    const char* error;
  };
  // The tables are changed after parsing, so these values reach the writer without passing the
  // parser's range checks; the writer has to check counts, places, durations and percentages
  // itself.
  const CASE cases[] = {
      {[](ves::tools::UnivSource& u) { u.items.pop_back(); }, "101 news items, not 102-260"},
      {[](ves::tools::UnivSource& u) { u.items.resize(261, u.items[0]); }, "261 news items"},
      {[](ves::tools::UnivSource& u) { u.rows[35].m_Goods[2].m_Price = -3; }, "row 35, good 2: per cent -3"},
      {[](ves::tools::UnivSource& u) { u.items[9].m_Place = -1; }, "item 9, place -1 outside 0-35"},
      {[](ves::tools::UnivSource& u) { u.items[9].m_Duration = 1001; }, "item 9, duration 1001 outside 1-1000"},
      {[](ves::tools::UnivSource& u) { u.items[9].m_Goods[0].m_Quantity = 10001; }, "item 9, good 0: per cent 10001"},
  };
  for (const CASE& c : cases) {
    // Each case changes its own copy, so no change carries over into the next case.
    ves::tools::UnivSource u = *valid;
    c.change(u);
    // The string is shared by all cases; clearing it keeps an earlier message from satisfying the
    // check below.
    error.clear();
    EXPECT_FALSE(ves::tools::write_univ_file(u, &error)) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error << " / " << c.error;
  }
}

}  // namespace
