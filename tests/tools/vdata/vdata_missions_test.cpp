// Mission files: the source form assembles to the words the runner reads,
// the demo's files go through vdata missions back to the same bytes, and
// the assembler refuses what the file cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/mission_script.h"
#include "game/state/missions.h"
#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/mission_writer.h"

using ves::test::run_vdata;

namespace {

// In the words, a parameter takes two places: this mark, then its number. "p11" becomes P, 11.
constexpr int32_t P = MISSION_PARAM_MARK;

// Covers the way from source to words and texts, then the way back through the listing.
TEST(MissionSource, CommandsAssembleToTheirWords) {
  const std::string source =
      "pool 0 \"Vela\"\n"
      "script 2\n"
      "  offer \"Go to {nav p0}{jumps}, {planet p3} \\x5C {route 57}\\n\"\n"
      "  system current\n"
      "  ship type 60 strategy 30 at 0 0 -200 clan 1\n"
      "  counter event 6 value 0 needs 1 kind met\n"
      "  name 0\n"
      "  ship type 90 strategy p11 saved 4 at p0 2 3 leader player target -1 clan 4\n"
      "  copies 3 offset 1 0 -2\n"
      "  bay type 19 strategy 5 word 6\n"
      "  flags set 56 none\n"
      "  gamevars 12 1 none 0\n"
      "  reward 500 p13\n"
      "  follow-up free 1\n"
      "  release jump\n"
      "  nop 14\n"
      "  question\n"
      "  end\n";
  std::string error;
  const auto file = ves::tools::assemble_missions(source, &error);
  ASSERT_TRUE(file) << error;
  // Scripts are stored by their number, so a source with only script 2 still yields three, the
  // earlier ones empty.
  ASSERT_EQ(file->scripts.size(), 3u);
  EXPECT_TRUE(ves::tools::empty_mission_script(file->scripts[0]));
  // Operands left out of the source still take their places. The first ship has no saved, leader
  // or target, so it gets 0, 9999 and 9999; the second names its leader as the player, which is
  // 9998. "none" becomes -1, "nop 14" is the bare word 14, and the offer adds no words because its
  // text is kept apart in texts.
  const std::vector<int32_t> words = {
      1, MISSION_CURRENT_SYSTEM,                            //
      3, 60, 30, 0, 0, 0, -200, 9999, 9999, 1,              //
      4, 6, 0, 1, 0,                                        //
      7, 0,                                                 //
      3, 90, P, 11, 4, P, 0, 2, 3, 9998, -1, 4,             //
      23, 3, 1, 0, -2,                                      //
      18, 19, 5, 6,                                         //
      37, 56, -1,                                           //
      38, 12, 1, -1, 0,                                     //
      34, 500, P, 13,                                       //
      31, FOLLOW_UP_FREE, 1,                           //
      39, 2, 14, 26, 2};
  EXPECT_EQ(file->scripts[2].words, words);
  // Placeholders become control bytes. A parameter's number is added to 0x80 after F9, so {nav p0}
  // is F9 80 and {planet p3} is F9 83. {route 57} is F7 followed by 57 as one byte, 0x39.
  EXPECT_EQ(file->scripts[2].texts[0], "Go to \xF9\x80\xF8, \xF9\x83 \\ \xF7\x39\n");
  // The listing assembles back to the same file.
  const auto listing = ves::tools::disassemble_missions(*file, &error);
  ASSERT_TRUE(listing) << error;
  const auto again = ves::tools::assemble_missions(*listing, &error);
  ASSERT_TRUE(again) << error << "\n" << *listing;
  // The written bytes are compared, not the sources, since the listing may spell a command
  // differently from the text above.
  EXPECT_EQ(ves::tools::write_mission_file(*again), ves::tools::write_mission_file(*file)) << *listing;
}

TEST(MissionSource, RefusesWhatTheFileCannotHold) {
  // Most cases with a range go one past its end, such as event 13 of 0 to 12. The "(0 to -1)" for
  // a pool entry is what an empty pool gives. A missing "end" is reported where it is noticed: at
  // the next "script" line, or at the end of the source.
  const struct {
    const char* m_Source;
    const char* m_Why;
  } cases[] = {
      {"script 0\n  launch\n  end\n", "line 2: unknown command 'launch'"},
      {"script 0\n  counter event 6 value 0 needs 1\n  end\n", "line 2: missing 'kind'"},
      {"script 0\n  reward 5\n  end\n", "line 2: missing operand"},
      {"script 0\n  counter event 13 value 0 needs 1 kind met\n  end\n", "line 2: event 13 is out of range (0 to 12)"},
      {"script 0\n  life p15\n  end\n", "line 2: parameter 'p15' is not p0 to p14"},
      {"script 0\n  name 0\n  end\n", "line 2: pool entry 0 is out of range (0 to -1)"},
      {"script 0\n  ship type 136 strategy 0 at 0 0 0 clan 1\n  end\n", "line 2: ship type 136 is out of range (1 to 135)"},
      {"script 0\n  flags set 544 none\n  end\n", "line 2: flag 544 is out of range (-1 to 543)"},
      {"script 0\n  gamevars 49 1 none 0\n  end\n", "line 2: gamevar 49 is out of range (-1 to 48)"},
      {"script 0\n  deadline p2\n  end\n", "line 2: this operand takes no parameter ('p2')"},
      {"script 0\n  spawn\n", "end of source: script 0 has no 'end'"},
      {"script 0\n  spawn\nscript 1\n  end\n", "line 3: script 0 has no 'end'"},
      {"script 0\n  end\n  spawn\n", "line 3: 'spawn' outside a script"},
      {"script 0\n  offer \"{planet p0}\"\n  end\n", "line 2: {planet} takes p3 to p4"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ves::tools::assemble_missions(c.m_Source, &error)) << c.m_Source;
    EXPECT_EQ(error, c.m_Why) << c.m_Source;
  }
}

// Each listing is assembled and written again, and must match the installed file byte for byte, so
// the listing may lose nothing the file holds.
TEST(VdataMissions, TheDemoFilesReadBackToTheirBytes) {
  ves::tools::ScratchDir dir(false);
  for (const char* name : mission_file_table) {
    const std::string path = std::string(VES_DEMO_DIR) + "/install/" + name;
    const auto r = run_vdata("missions " + path);
    ASSERT_EQ(r.code, 0) << name << r.out;
    std::string error;
    const auto file = ves::tools::assemble_missions(r.out, &error);
    ASSERT_TRUE(file) << name << ": " << error;
    // read_file's result is used unchecked because the run above has already listed the same path
    // with exit code 0.
    EXPECT_EQ(ves::tools::write_mission_file(*file), *ves::tools::read_file(path)) << name;
  }
  // A file without its form is refused as the game refuses it.
  const std::string bad = dir.write("bad.iff", ves::tools::Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'T', 'E', 'S', 'T'});
  // The form is well made, its size of 4 covering just the type TEST, so what is refused is the
  // absence of BOOT and not a damaged file.
  const auto r = run_vdata("missions " + bad);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("SCRIPT IFF - form BOOT"), std::string::npos) << r.out;
}

}  // namespace
