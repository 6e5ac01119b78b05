// The start state's source form and the BITS and VARS chunks written from it.
#include "tools/writers/game/start_state_writer.h"

#include <gtest/gtest.h>

namespace {

using ves::tools::Bytes;

TEST(StartStateWriter, SourceToChunks) {
  std::string error;
  // A comment, a blank line, indentation and a CRLF ending are mixed in to show that none of them
  // changes the values read.
  const auto start = ves::tools::parse_start_source(
      "# the start\nflag 19\n\n  var 16 3   # location\nvar 20 -1\r\nflag 543\nvar 45 -32768\n", &error);
  ASSERT_TRUE(start) << error;
  // Each flag is one 16-bit word, low byte first: 543 is 0x021F, so 0x1F, 0x02.
  EXPECT_EQ(ves::tools::write_start_bits(*start), (Bytes{19, 0, 0x1F, 0x02}));
  // Each variable is a number word and a signed value word: -32768 is 0x8000, so 0x00, 0x80.
  EXPECT_EQ(ves::tools::write_start_vars(*start),
            (Bytes{16, 0, 3, 0, 20, 0, 0xFF, 0xFF, 45, 0, 0x00, 0x80}));
  const auto empty = ves::tools::parse_start_source("", &error);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(ves::tools::write_start_bits(*empty).empty());
}

TEST(StartStateWriter, RefusesMalformedLinesNamingThem) {
  for (const char* source : {"flag\n", "flag x\n", "flag 1 2\n", "var 16\n", "var 16 3 4\n", "var 1 40000\n",
                             "flag 1\nbits 3\n", "flag 0x10\n"}) {
    std::string error;
    EXPECT_FALSE(ves::tools::parse_start_source(source, &error)) << source;
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << source << ": " << error;
  }
  std::string error;
  ves::tools::parse_start_source("flag 1\nbits 3\n", &error);
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}

}  // namespace
