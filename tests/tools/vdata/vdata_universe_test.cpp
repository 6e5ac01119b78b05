// vdata universe on writer-made files: the listing in the source form, its
// JSON form, and the files and arguments it refuses.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/univ_writer.h"
#include "tools/writers/packing/huffman_writer.h"

namespace {

using ves::test::run_vdata;
using ves::tools::Bytes;
using ves::tools::IffWriter;

// Checks the vdata universe command against files built from one known source. The sample gives
// its rows and items a uniform value apart from a single good and a single item, so the listing
// shows both how a default is printed and how an exception is. The tests write it to a scratch
// directory, run the command and compare the text and JSON forms, with and without the news
// strings of a second file. The last test feeds it files that each lack or cut short one part.
ves::tools::UnivSource sample() {
  ves::tools::UnivSource u;
  for (int32_t l = 0; l < UNIV_ROW_COUNT; ++l)
    for (UNIV_PERCENT& g : u.rows[size_t(l)].m_Goods) g = {100, 100};
  u.rows[2].m_Goods[11] = {55, 190};
  // The writer is given the smallest number of items that UNIV_ITEMS_MIN names.
  u.items.resize(ves::tools::UNIV_ITEMS_MIN);
  for (NEWS_ITEM& item : u.items) {
    item.m_Duration = 1;
    for (UNIV_PERCENT& g : item.m_Goods) g = {100, 100};
  }
  // The empty braces set the goods of item 3 to 0, against 100 in the other items.
  u.items[3] = {4, 2, {}};
  return u;
}

TEST(VdataUniverse, ListsRowsAndItemsInTheSourceForm) {
  ves::tools::ScratchDir dir(false);
  std::string error;
  const auto file = ves::tools::write_univ_file(sample(), &error);
  ASSERT_TRUE(file) << error;
  const std::string path = dir.write("univ.iff", *file);

  const auto r = run_vdata("universe " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, ves::tools::format_univ_source(sample()));
  // The pair after the row number is the row's common value, and goods that differ follow by
  // number: good 11 at 55 and 190.
  EXPECT_NE(r.out.find("\nrow 2 100 100 good 11 55 190\n"), std::string::npos) << r.out;
  // Item 3 has no differing goods, so its common pair 0 0 stands alone.
  EXPECT_NE(r.out.find("\nitem 3 place 4 duration 2 0 0\n"), std::string::npos) << r.out;

  const auto j = run_vdata("universe --json " + path);
  ASSERT_EQ(j.code, 0) << j.out;
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(j.out.rfind("{\"name\": \"" + path + "\", \"rows\": [{\"location\": 0, \"goods\": [{\"price\": 100,", 0), 0u)
      << j.out.substr(0, 200);
  EXPECT_NE(j.out.find("{\"price\": 55, \"quantity\": 190}"), std::string::npos);
  EXPECT_NE(j.out.find("{\"item\": 3, \"place\": 4, \"duration\": 2, \"goods\": [{\"price\": 0, \"quantity\": 0}"),
            std::string::npos);
  EXPECT_EQ(j.out.substr(j.out.size() - 3), "]}\n");
}

// --news: each item's three booth strings after it, escapes as words; an
// item past the strings shows empty texts.
TEST(VdataUniverse, NewsTextsBesideTheItems) {
  ves::tools::ScratchDir dir(false);
  std::string error;
  const auto file = ves::tools::write_univ_file(sample(), &error);
  ASSERT_TRUE(file) << error;
  const std::string univ = dir.write("univ.iff", *file);
  // Item n takes three strings from 1 + 3n on: item 1 has strings 4, 5 and 6. Item 3 would begin
  // at 10, past these eight.
  std::vector<std::string> strings(8);
  // In the output FB and FA become {upper} and {/upper}, and the pair F9 81 becomes {planet}; F9
  // 82 below becomes {reporter}.
  strings[4] = "\xFBStrike at \xF9\x81\xFA";
  strings[5] = "Sub";
  strings[6] = "Body by \xF9\x82.";
  const auto table = ves::tools::huffman_table(strings);
  ASSERT_TRUE(table);
  IffWriter booth;
  booth.begin_form("BOOT").begin_form("NEWS").chunk("TXT2", *table).end_form().end_form();
  const std::string path = dir.write("booth.iff", booth.finish());

  const auto r = run_vdata("universe --news " + path + " " + univ);
  ASSERT_EQ(r.code, 0) << r.out;
  // The match runs on into "item 2", which shows that nothing else is printed between the two
  // items.
  EXPECT_NE(r.out.find("\nitem 1 place 0 duration 1 100 100\n#   headline: {upper}Strike at {planet}{/upper}\n"
                       "#   sub_headline: Sub\n#   body: Body by {reporter}.\nitem 2 "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nitem 3 place 4 duration 2 0 0\n#   headline: \n"), std::string::npos);
  const auto j = run_vdata("universe --json --news " + path + " " + univ);
  ASSERT_EQ(j.code, 0) << j.out;
  EXPECT_NE(j.out.find("{\"item\": 1, \"place\": 0, \"duration\": 1, \"headline\": \"{upper}Strike at "
                       "{planet}{/upper}\", \"sub_headline\": \"Sub\", \"body\": \"Body by {reporter}.\", \"goods\""),
            std::string::npos);

  // A well-formed file whose BOOT holds another form, so the refusal is about the missing news and
  // not about the container.
  IffWriter no_news;
  no_news.begin_form("BOOT").begin_form("MENU").end_form().end_form();
  const std::string bare = dir.write("bare.iff", no_news.finish());
  const auto refused = run_vdata("universe --news " + bare + " " + univ);
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "vdata universe: " + bare + ": no FORM NEWS with a TXT2 chunk\n");
}

TEST(VdataUniverse, RefusesWhatTheGameRefuses) {
  ves::tools::ScratchDir dir(false);
  // The writers start empty in the table and are filled by index below, so the order of the rows
  // and of those statements must agree.
  struct CASE {
    const char* name;
    IffWriter file;
    const char* message;
  };
  CASE cases[] = {
      {"boot", {}, "Univ IFF - form ID_BOOT"},  {"news", {}, "Univ IFF - form ID_NEWS"},
      {"new1", {}, "Univ IFF - chunk ID_NEW1"}, {"short", {}, "chunk NEW1 holds 280 bytes, not 36 rows of 280"},
      {"new2", {}, "Univ IFF - chunk ID_NEW2"}, {"part", {}, "chunk NEW2 holds 100 bytes, not whole items of 288"},
  };
  // The cases go one step deeper each time: no BOOT outside, no NEWS inside it, then no NEW1.
  cases[0].file.begin_form("NEWS").end_form();
  cases[1].file.begin_form("BOOT").chunk("NEW1", Bytes(NEW1_SIZE)).end_form();
  cases[2].file.begin_form("BOOT").begin_form("NEWS").end_form().end_form();
  // A single row of 280 bytes where 36 rows are due.
  cases[3].file.begin_form("BOOT").begin_form("NEWS").chunk("NEW1", Bytes(NEW1_ROW_SIZE)).end_form().end_form();
  cases[4].file.begin_form("BOOT").begin_form("NEWS").chunk("NEW1", Bytes(NEW1_SIZE)).end_form().end_form();
  // NEW1 is complete here, so the reader gets as far as NEW2, whose 100 bytes are not a multiple
  // of 288. Both forms are still open after this statement.
  cases[5].file.begin_form("BOOT").begin_form("NEWS").chunk("NEW1", Bytes(NEW1_SIZE)).chunk("NEW2", Bytes(100));
  cases[5].file.end_form().end_form();
  for (CASE& c : cases) {
    const std::string path = dir.write(c.name, c.file.finish());
    const auto r = run_vdata("universe " + path);
    EXPECT_EQ(r.code, 1) << c.name << ": " << r.out;
    EXPECT_EQ(r.out, "vdata universe: " + path + ": " + c.message + "\n") << c.name;
  }
  // The message gives the file name in capitals and without its directory.
  const auto missing = run_vdata("universe " + dir.file("none.iff"));
  EXPECT_EQ(missing.code, 1) << missing.out;
  EXPECT_NE(missing.out.find("Open failed on file: NONE.IFF"), std::string::npos) << missing.out;
  // One name is required and a second one is refused, both with the usage text.
  for (const char* args : {"universe", "universe a b"}) {
    const auto r = run_vdata(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find("usage: vdata universe [--json] NAME"), std::string::npos) << r.out;
  }
}

}  // namespace
