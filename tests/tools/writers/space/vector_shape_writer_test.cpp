// The vector shape source: commands assembled into words, the refusals, the
// compiled lock's counts and the listing that reads back.
#include "tools/writers/space/vector_shape_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using ves::tools::assemble_vector_shape;

TEST(VectorShapeWriter, CommandsBecomeTheirWords) {
  std::string error;
  const auto words = assemble_vector_shape(
      "colour 111\nlevels 16\nbits 4\npen 0 1 2\npen 1 -3 4\nrotate 0 720\nturn 1\nmove 0 -4 5\n"
      "lerp 1 62 20 0 0\ngate 65470 65536\n  end\nendgate\nsave 0\nrestore 1\nmark 0\nrecall 1\nline\nend\n",
      &error);
  ASSERT_TRUE(words) << error;
  // The pen number is folded into the command word, 4 for pen 0 and 5 for pen 1, so it has no word
  // of its own. The gate's second operand, 65536, equals the word for end, 0x10000, so commands
  // can be told from operands only by walking from the start.
  const std::vector<int32_t> expected = {1,  111, 2,  16,    3,     4,  4,       1,       2,  5, -3, 4,  6,      0,
                                         720, 7,   1,  8,     0,     -4, 5,       9,       1,  62, 20, 0, 0,     10,
                                         65470, 65536, 0x10000, 0x10001, 11, 0, 12, 1, 13, 0, 14, 1, 0x4000, 0x10000};
  EXPECT_EQ(*words, expected);
  // The listing names each command and reads back to the same words.
  const std::string listing = ves::tools::format_vector_shape(words->data(), int32_t(words->size()));
  EXPECT_NE(listing.find("lerp 1 62 20 0 0"), std::string::npos) << listing;
  // The raw words follow as a # comment, which the assembler has to skip when it reads the listing
  // back.
  EXPECT_NE(listing.find("# 9 1 62 20 0 0"), std::string::npos) << listing;
  // Both sides are optionals, so a listing that is refused compares unequal and prints its error.
  EXPECT_EQ(assemble_vector_shape(listing, &error), words) << error;
  // The end inside the gate and the endgate count as commands too, so 42 words make 18 commands.
  EXPECT_EQ(ves::tools::count_vector_commands(words->data(), int32_t(words->size())), 18);
}

TEST(VectorShapeWriter, RefusesWhatTheInterpreterCouldNotRun) {
  struct CASE {
    const char* source;
    const char* error;
  };
  // An unclosed gate is reported at the line that opened it, not where the source ran out.
  const CASE cases[] = {
      {"colour 1\nblink 3\nend\n", "line 2: unknown command blink"},
      {"pen 2 0 0\nend\n", "line 1: pen"},
      {"turn -1\nend\n", "line 1: pen"},
      {"gate 0 10\nline\nend\n", "line 1: gate not closed"},
      {"colour 1\nline\n", "end of source: the shape has no end"},
      {"gate 0 1\ngate 2 3\nendgate\nend\n", "line 2: gate inside the gate of line 1"},
      {"endgate\nend\n", "line 1: endgate without a gate"},
      {"line\nend\nline\n", "line 3: command after the end"},
      {"colour\nend\n", "line 1: "},
  };
  for (const CASE& c : cases) {
    std::string error;
    EXPECT_FALSE(assemble_vector_shape(c.source, &error)) << c.source;
    // rfind from position 0 tests for a prefix, so a case may give only the start of the message,
    // as the last one does with its line number.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
}

std::string demo_source() {
  std::ifstream in(std::string(VES_SOURCE_DIR) + "/tools/demo/sources/vector_shapes.txt");
  std::ostringstream s;
  // A file that cannot be opened leaves the stream empty, and the result is an empty string.
  s << in.rdbuf();
  return s.str();
}

TEST(VectorShapeWriter, TheDemoSourceHoldsTheLockAndTheThreeTables) {
  std::string error;
  const auto s = ves::tools::parse_vector_shape_source(demo_source(), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->lock.size(), 398u);
  EXPECT_EQ(ves::tools::count_vector_commands(s->lock.data(), int32_t(s->lock.size())), 137);
  // The demo text must assemble to exactly the words of the compiled-in table, so a change to
  // either one has to be made in both.
  EXPECT_EQ(s->lock, std::vector<int32_t>(LOCK_SHAPE, LOCK_SHAPE + LOCK_SHAPE_WORDS));
  EXPECT_EQ(s->nav[4].m_X0, -11);
  EXPECT_EQ(s->in_range[14].m_Y1, 18);
  // A table of 14 segments and a lock one command short are refused.
  std::string text = demo_source();
  // Cutting at the last "segment" takes one entry off the final table and leaves 14.
  const size_t last = text.rfind("segment");
  EXPECT_FALSE(ves::tools::parse_vector_shape_source(text.substr(0, last), &error));
  EXPECT_NE(error.find("14 segments, not 15"), std::string::npos) << error;
  text = demo_source();
  // The nine characters are "recall 1" and its newline. That removes one command of two words: 137
  // becomes 136 and 398 becomes 396.
  text.replace(text.find("recall 1\n"), 9, "");
  EXPECT_FALSE(ves::tools::parse_vector_shape_source(text, &error));
  EXPECT_NE(error.find("the lock has 136 commands in 396 words"), std::string::npos) << error;
}

}  // namespace
