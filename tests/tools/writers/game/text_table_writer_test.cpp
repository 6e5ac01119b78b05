// The text table writer and its source form.
#include "tools/writers/game/text_table_writer.h"

#include <gtest/gtest.h>

namespace {

using ves::tools::Bytes;

TEST(TextTableWriter, OffsetsThenTheTextsWithTheirNuls) {
  // Offsets count from the start of the table. Two 4-byte offsets take 8 bytes, so text 0 starts
  // at 8; "A" and its NUL take 2 more, so text 1 starts at 10.
  const Bytes want = {8, 0, 0, 0, 10, 0, 0, 0, 'A', 0, 'B', 'C', 0};
  EXPECT_EQ(ves::tools::write_text_table({"A", "BC"}), want);
  // An empty text still takes its offset and its NUL.
  EXPECT_EQ(ves::tools::write_text_table({""}), (Bytes{4, 0, 0, 0, 0}));
}

TEST(TextSource, ParsesNumberedLines) {
  struct Case {
    const char* source;
    std::vector<std::string> texts;
  };
  // Just one space after the colon belongs to the syntax, so "1:  two spaces" keeps the second
  // one. A bare "2:" is an empty text that still counts, which makes that table three texts long.
  const Case cases[] = {
      {"0: A\n1: BC\n", {"A", "BC"}},
      {"2: gap\n", {"", "", "gap"}},                       // texts not given are empty
      {"1: b\n0: a", {"a", "b"}},                          // any order, no final newline
      {"# comment\n\n  \n0: x\r\n", {"x"}},                // comments, blank lines, CRLF
      {"0:tight\n1:  two spaces\n2:\n", {"tight", " two spaces", ""}},
      {"0: a\\nb\\\\c\\x41\\x7f\n", {"a\nb\\cA\x7f"}},     // escapes
      {"0: caf\xC3\xA9 \xC2\xA0!\n", {"caf\xE9 \xA0!"}},   // UTF-8 Latin-1 letters as Latin-1
      {"0: # not a comment\n", {"# not a comment"}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto texts = ves::tools::parse_text_source(c.source, &error);
    ASSERT_TRUE(texts) << c.source << ": " << error;
    EXPECT_EQ(*texts, c.texts) << c.source;
  }
}

TEST(TextSource, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* source;
    const char* error;
  };
  // The UTF-8 rows fail for different reasons: C5 93 is well formed but decodes to U+0153, above
  // 0xFF; C3 before the newline lacks its second byte; C1 81 would decode to 0x41, which must be
  // coded in one byte.
  const Case cases[] = {
      {"0: a\nno number\n", "line 2: expected N: text"},
      {"7 missing colon\n", "line 1: expected N: text"},
      {"0: a\n0: b\n", "line 2: text 0 given twice"},
      {"0: \\q\n", "line 1: unknown escape"},
      {"0: \\x4\n", "line 1: unknown escape"},
      {"0: \\x00\n", "line 1: \\x00 would end the text"},
      {"0: \xE2\x82\xAC\n", "line 1: a character outside Latin-1"},  // the euro sign
      {"0: \xC5\x93\n", "line 1: a character outside Latin-1"},
      {"0: \xC3\n", "line 1: broken UTF-8"},
      {"0: \xC1\x81\n", "line 1: overlong UTF-8"},
      {"100000: far\n", "line 1: text number above 99999"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ves::tools::parse_text_source(c.source, &error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

TEST(TextSource, FormatGivesTheSameTableBack) {
  // The list has an empty text at the start, in the middle and at the end, and bytes of each
  // output kind: control bytes become \x escapes, E9 becomes the UTF-8 pair C3 A9, and the leading
  // space of " lead" must survive beside the separator space.
  const std::vector<std::string> texts = {"", "plain", "", "line\nbreak \\ x", "\x01\x7F\x85 \xE9t\xE9", " lead", ""};
  const std::string source = ves::tools::format_text_source(texts);
  // Empty texts are left out but the last, which keeps the count.
  EXPECT_EQ(source,
            "1: plain\n3: line\\nbreak \\\\ x\n4: \\x01\\x7F\\x85 \xC3\xA9t\xC3\xA9\n5:  lead\n6: \n");
  std::string error;
  auto back = ves::tools::parse_text_source(source, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, texts);
  EXPECT_EQ(ves::tools::write_text_table(*back), ves::tools::write_text_table(texts));
}

}  // namespace
