// vdata texts on writer-made tables and on the demo's GAMEFLOW.IFF.
#include <gtest/gtest.h>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/text_table_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

// Checks that the vdata texts command lists a text table in the form that parse_text_source reads,
// so that a listing can be turned back into the same table. A small table is written plain,
// deflated and as a bare file, and the three must list alike. The demo's table is then found
// through the iff command and searched for known texts. A malformed table has to end with the
// game's own message.
TEST(VdataTexts, ListsTheSourceFormThatWritesTheSameTable) {
  ScratchDir dir(false);
  // Numbers 0, 2 and 4 are left out on purpose. The empty text 5 is listed because it is the last
  // one: it keeps the table at six entries. The backslash sequences stand for a line feed, a
  // backslash and byte 7.
  const std::string source = "1: Hello\n3: caf\xC3\xA9\\nbar \\\\ \\x07\n5: \n";
  std::string error;
  const auto texts = parse_text_source(source, &error);
  ASSERT_TRUE(texts) << error;
  const Bytes table = write_text_table(*texts);
  IffWriter w;
  w.begin_form("INIT");
  // Both offsets are taken just before their chunk is added, so they point at its header.
  const size_t plain_at = w.size();
  w.chunk("TXT3", table);
  const size_t packed_at = w.size();
  w.chunk("TEXT", deflate_chunk(table));
  w.end_form();
  const std::string path = dir.write("GAMEFLOW.IFF", w.finish());
  const std::string table_file = dir.write("T.BIN", table);

  // The names cover a plain chunk, a deflated chunk and a file that is nothing but the table,
  // which takes no offset.
  for (const std::string& name : {path + "@" + std::to_string(plain_at), path + "@" + std::to_string(packed_at),
                                  table_file}) {
    auto r = run_vdata("texts " + name);
    ASSERT_EQ(r.code, 0) << name << ": " << r.out;
    EXPECT_EQ(r.out, source) << name;
    const auto back = parse_text_source(r.out, &error);
    ASSERT_TRUE(back) << error;
    // Equal bytes show that the gaps and the entry count survive the listing too.
    EXPECT_EQ(write_text_table(*back), table);
  }
  auto r = run_vdata("texts --json " + path + "@" + std::to_string(packed_at));
  ASSERT_EQ(r.code, 0) << r.out;
  // JSON has no numbers to show a gap, so the unlisted texts appear as empty strings and the count
  // is 6.
  EXPECT_EQ(r.out, "{\"name\": \"" + path + "@" + std::to_string(packed_at) +
                       "\", \"count\": 6, \"texts\": [\"\", \"Hello\", \"\", \"caf\xC3\xA9\\nbar \\\\ \\u0007\", "
                       "\"\", \"\"]}\n");
}

TEST(VdataTexts, ListsTheDemoGameTexts) {
  // The demo's form INIT as the game reads it: TEXT is deflated.
  auto tree = run_vdata("iff --json " + std::string(VES_DEMO_DIR) + "/install/GAMEFLOW.IFF");
  ASSERT_EQ(tree.code, 0) << tree.out;
  const size_t id = tree.out.find("\"id\": \"TEXT\", \"offset\": ");
  ASSERT_NE(id, std::string::npos) << tree.out;
  // 24 is the length of the search string, so the cut starts at the first digit of the offset and
  // ends before the next comma.
  const std::string offset = tree.out.substr(id + 24, tree.out.find(',', id + 24) - (id + 24));
  auto r = run_vdata("texts " + std::string(VES_DEMO_DIR) + "/install/GAMEFLOW.IFF@" + offset);
  ASSERT_EQ(r.code, 0) << r.out;
  // The line feed in front ties the number to the start of a line, so that 592 can't match the end
  // of a longer number.
  EXPECT_NE(r.out.find("\n592: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n595: "), std::string::npos) << r.out;
  // The names of the universe's and the object types' sources.
  EXPECT_NE(r.out.find("\n425: Halden\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n455: Hollow Annex\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n171: Kestrel\n"), std::string::npos) << r.out;
  // The payment dialog's answer is the first text listed; the buy buttons'
  // caption, the title screen's texts.
  EXPECT_EQ(r.out.rfind("0: Yes\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n6: Buy\n"), std::string::npos) << r.out;
  // The first and last names of the equipment shop's items.
  EXPECT_NE(r.out.find("\n239: Cooler Mk 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n276: Tachyon Cannon\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n12: - empty -\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n424: Toxins\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n627: New game\n"), std::string::npos) << r.out;
}

TEST(VdataTexts, TableTheGameRefusesEndsWithItsMessage) {
  ScratchDir dir(false);
  // Two little-endian offsets, 8 and 10, take the first 8 bytes. Text 0 is the "A" at 8, but
  // offset 10 equals the size of the table, so text 1 starts just outside it.
  const std::string path = dir.write("BAD.BIN", Bytes{8, 0, 0, 0, 10, 0, 0, 0, 'A', 0});
  auto r = run_vdata("texts " + path);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Bad text table"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(offset of text 1 outside the table)"), std::string::npos) << r.out;
  // Wrong arguments give code 2, which keeps them apart from the code 1 of a bad table.
  EXPECT_EQ(run_vdata("texts").code, 2);
  EXPECT_EQ(run_vdata("texts " + path + "@3").code, 2);
}

}  // namespace
