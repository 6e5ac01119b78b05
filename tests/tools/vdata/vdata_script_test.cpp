// vdata script and vdata movielist on writer-made files.
#include <gtest/gtest.h>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/movie/movie_list_writer.h"
#include "tools/writers/scenes/script_text.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

TEST(VdataScript, ShowsAChunkInTheTextForm) {
  ScratchDir dir(false);
  const std::string text = "if var 16 = 8\n  scene 2\nend\nset flag 12\n";
  // The script is assembled from text in the very form the tool prints, so the listing can be
  // compared with the source character for character, indentation included.
  const auto script = assemble_script(text);
  ASSERT_EQ(script.error, "");
  IffWriter w;
  w.begin_form("ROOM");
  w.chunk("INTR", Bytes{0x14, 0});
  // Taken before the chunk is written, so it is the offset of the chunk's header, which is what
  // the number after @ must point at.
  const size_t code_at = w.size();
  Bytes odd = script_chunk(script.words);
  odd.push_back(0x77);  // an odd byte the loader's end token covers
  w.chunk("CODE", odd);
  w.end_form();
  const Bytes member = w.finish();
  const std::string file = dir.write("HERMES.IFF", member);
  // HERMES.IFF comes second in the archive, so the same offset works for both names only if it
  // counts from the start of the member. The lower-case name below shows that the lookup ignores
  // case.
  const std::string archive = dir.write("SETS.IFF", bigf_archive({{"OTHER.IFF", {1, 2}}, {"HERMES.IFF", member}}));

  for (const std::string& name :
       {file + "@" + std::to_string(code_at), archive + ":hermes.iff@" + std::to_string(code_at)}) {
    auto r = run_vdata("script " + name);
    ASSERT_EQ(r.code, 0) << name << ": " << r.out;
    EXPECT_EQ(r.out, text) << name;
  }
  // The FORM header takes 12 bytes, so @12 is the INTR chunk. Its bytes 0x14, 0 are the
  // little-endian word 20, listed as "booth".
  auto r = run_vdata("script --json " + file + "@12");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "{\"name\": \"" + file +
                       "@12\", \"fits\": true, \"words\": [20], \"instructions\": [{\"offset\": 0, \"words\": [20], "
                       "\"depth\": 0, \"text\": \"booth\"}]}\n");
  r = run_vdata("script --json " + file + "@" + std::to_string(code_at));
  ASSERT_EQ(r.code, 0) << r.out;
  // The line inside the "if" block has depth 1, which the text form shows as its indentation.
  EXPECT_NE(r.out.find("{\"offset\": 6, \"words\": [21, 2], \"depth\": 1, \"text\": \"scene 2\"}"), std::string::npos)
      << r.out;
  // Offset 3 falls inside the FORM header, where no chunk starts. That counts as a wrong argument,
  // as does a missing name.
  EXPECT_EQ(run_vdata("script " + file + "@3").code, 2);
  EXPECT_EQ(run_vdata("script").code, 2);
}

TEST(VdataScript, SaysWhenTheGameRefusesTheLength) {
  ScratchDir dir(false);
  // The words alone fill the limit of 120, which leaves no room for an end token. The name has no
  // @ part, so the whole file is read as the script.
  const std::string path = dir.write("LONG.BIN", script_chunk(std::vector<uint16_t>(120, 0x0014)));
  auto r = run_vdata("script " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\n# the game ends this script: it does not fit 120 words with its end token\n"),
            std::string::npos)
      << r.out;
  // With an end token among the first 120 words it runs.
  std::vector<uint16_t> words(200, 0x0014);
  // 200 words are well over the limit, but this token at index 100 lies inside the first 120, so
  // the script counts as fitting.
  words[100] = 0xEAEC;
  r = run_vdata("script --json " + dir.write("ENDS.BIN", script_chunk(words)));
  EXPECT_NE(r.out.find("\"fits\": true"), std::string::npos) << r.out;
}

TEST(VdataMovielist, ListsIndexDiscAndName) {
  ScratchDir dir(false);
  Bytes list = movie_list_file({{1, "tarnel.tgv"}, {3, "x.tgv"}, {2, "../up"}, {1, ""}, {1, "far.tgv"}});
  // A row takes 15 bytes with the disc in its first, so row 4 has its disc at 20 + 60 = 80.
  list.at(20 + 15 * 4) = 7;  // row 4's disc (after 20 bytes of FORM and LIST headers); the writer refuses it
  const std::string path = dir.write("MOVIES.IFF", list);
  auto r = run_vdata("movielist " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // Refused rows keep their place, so the index stays that of the file, and the run still
  // succeeds. Row 3 shows three spaces because its empty name stands between the separator and the
  // remark.
  EXPECT_EQ(r.out,
            "0 1 tarnel.tgv\n"
            "1 3 x.tgv\n"
            "2 2 ../up  (refused: a character that is not a letter, a digit, '_', '-' or '.')\n"
            "3 1   (refused: an empty name)\n"
            "4 7 far.tgv  (refused: disc 7 is not one of the discs 1-3)\n");
  r = run_vdata("movielist --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // The text before row 2 is compared exactly, and the refused rows after it are looked up by
  // fragments.
  EXPECT_EQ(r.out.substr(0, r.out.find("{\"index\": 2")),
            "{\"name\": \"" + path +
                "\", \"count\": 5, \"movies\": [{\"index\": 0, \"disc\": 1, \"name\": \"tarnel.tgv\"}, "
                "{\"index\": 1, \"disc\": 3, \"name\": \"x.tgv\"}, ");
  EXPECT_NE(r.out.find("\"name\": \"\", \"refused\": \"an empty name\"}, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"disc\": 7, \"name\": \"far.tgv\", \"refused\": \"disc 7 is not one of the discs 1-3\"}]}\n"),
            std::string::npos)
      << r.out;
}

TEST(VdataMovielist, FileWithoutItsListEndsWithTheGamesMessage) {
  ScratchDir dir(false);
  struct Case {
    const char* form;
    const char* chunk;
    const char* message;
  };
  // Each case spoils one name and keeps the other right, so each message can be traced to its own
  // check.
  const Case cases[] = {{"FILX", "LIST", "ID_FILM not found"}, {"FILM", "LISX", "Movie ID_LIST not found"}};
  for (const Case& c : cases) {
    IffWriter w;
    w.begin_form(c.form);
    // 15 bytes are the size of one row.
    w.chunk(c.chunk, Bytes(15));
    w.end_form();
    auto r = run_vdata("movielist " + dir.write("MOVIES.IFF", w.finish()));
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  auto r = run_vdata("movielist " + dir.file("NONE.IFF"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file"), std::string::npos) << r.out;
}

}  // namespace
