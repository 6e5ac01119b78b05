// Text tables as the game loads them: plain and deflated chunks, lookups,
// and the tables it refuses.
#include "game/flow/texts/text_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::tools::Bytes;

class TextTable : public testing::Test {
 protected:
  void SetUp() override { mem_init(); }
  void TearDown() override {
    free_inflate();
    mem_shutdown();  // a block left behind would end the test
  }

  // A file of form TEST with the chunk TEXT, opened and standing at it.
  void open_with_chunk(const Bytes& data) {
    ves::tools::IffWriter w;
    w.begin_form("TEST");
    w.chunk("TEXT", data);
    w.end_form();
    dir.write("T.IFF", w.finish());
    file.iff_open_read("T.IFF");
    ASSERT_TRUE(file.iff_find_form(ves::make_id("TEST"), 0));
    ASSERT_TRUE(file.iff_find_chunk(ves::make_id("TEXT"), 0));
  }

  ves::tools::ScratchDir dir;
  IFF_FILE file;
};

TEST_F(TextTable, PlainAndDeflatedChunksGiveTheSameTexts) {
  const Bytes table = ves::tools::write_text_table({"zero", "", "two", "caf\xE9"});
  for (const Bytes& data : {table, ves::tools::deflate_chunk(table)}) {
    open_with_chunk(data);
    OFFSET_TEXT_TABLE* t = load_text_table(&file);
    file.iff_close();
    EXPECT_EQ(text_table_count(t), 4u);
    EXPECT_STREQ(text_table_entry(t, 0), "zero");
    EXPECT_STREQ(text_table_entry(t, 1), "");
    EXPECT_STREQ(text_table_entry(t, 3), "caf\xE9");
    // Past the count lie the texts themselves: no text there.
    EXPECT_STREQ(text_table_entry(t, 4), "");
    EXPECT_STREQ(text_table_entry(t, 1000000), "");
    EXPECT_STREQ(text_table_entry(t, -1), "");
    free_text_table(t);
  }
  EXPECT_STREQ(text_table_entry(nullptr, 0), "");
}

TEST_F(TextTable, RefusesTablesWhoseTextsCouldRunOutside) {
  struct Case {
    Bytes bytes;
    const char* problem;
  };
  const Case cases[] = {
      {{}, "shorter than its first offset"},
      {{4, 0, 0}, "shorter than its first offset"},
      {{8, 0, 0, 0, 9, 0, 0, 0, 'A', 'B'}, "no NUL at its end"},
      {{8, 0, 0, 0, 10, 0, 0, 0, 'A', 0}, "offset of text 1 outside the table"},
      {{12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}, "offset of text 1 outside the table"},
      {{20, 0, 0, 0, 0}, "offset of text 0 outside the table"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_table_problem(c.bytes.data(), c.bytes.size()), c.problem);
    open_with_chunk(c.bytes);
    // The file object's exit: on the standard output, which the child sends
    // where the death test looks.
    EXPECT_EXIT(
        {
          dup2(2, 1);
          load_text_table(&file);
        },
        testing::ExitedWithCode(1),
        std::string("Fatal Error - Bad text table TEXT in file: T.IFF \\(") + c.problem + "\\)");
    file.iff_close();
  }
  const Bytes good = ves::tools::write_text_table({"A", "BC"});
  EXPECT_EQ(text_table_problem(good.data(), good.size()), "");
}

}  // namespace
