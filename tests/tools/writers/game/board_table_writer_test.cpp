// The bulletin board's compiled tables from their sources: the pilot
// records (fee split over two words, empty line categories) and the mission
// offers, and the sources they refuse.
#include "tools/writers/game/board_table_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks how the board's text sources become pilot records and mission offers, and which sources
// are refused. Parsed records are compared word by word, then as the C++ table text written from
// them, and the pilots also make the trip back through their source form. Refusals are matched
// against messages that name the line. This pilot line is a valid start that several cases extend
// with lines of their own.
const std::string PILOT_1 = "pilot 1 role 0 fee 0 ship 0 flag 0 skills 0 0 0 0\n";

using ves::tools::parse_offer_source;
using ves::tools::parse_pilot_source;

std::string all_offers(int skip = -1, const std::string& extra = "") {
  std::string out;
  for (int r = 0; r < MISSION_OFFER_COUNT; ++r)
    if (r != skip)
      out += "offer " + std::to_string(r) + " reward " + std::to_string(100 * r) + " picture " +
             std::to_string(r % 12) + " flag " + std::to_string(r % 2) + "\n";
  return out + extra;
}

TEST(BoardTables, PilotsAsTheBoardAndTheFlightReadThem) {
  std::string error;
  const auto p = parse_pilot_source("# a wingman\npilot 3 role 4 fee 70000 ship 17 flag 1 skills 10 0 5 9\n", &error);
  ASSERT_TRUE(p) << error;
  // The pilot number is the index of the record, so pilot 3 lands in slot 3 although it is the one
  // pilot given.
  const PILOT_RECORD& r = (*p)[3];
  EXPECT_EQ(r.m_Header[PILOT_WORD_ROLE], 4);
  // 70000 = 0x11170: the low word first.
  EXPECT_EQ(uint16_t(r.m_Header[PILOT_WORD_FEE_LOW]), 0x1170);
  // 70000 - 65536 = 4464, so the high word is 1 and 4464 is left for the low word.
  EXPECT_EQ(r.m_Header[PILOT_WORD_FEE_HIGH], 1);
  EXPECT_EQ(r.m_Header[PILOT_WORD_SHIP], 17);
  EXPECT_EQ(r.m_Header[PILOT_WORD_FLAG], 1);
  EXPECT_EQ(r.m_Header[PILOT_WORD_SKILLS + 3], 9);
  // A category without lines has a count of 0 and -1 in its member slots, not 0, since 0 is a
  // valid member number.
  for (const PILOT_LINES& l : r.m_Lines) {
    EXPECT_EQ(l.m_Count, 0);
    for (int16_t m : l.m_Member) EXPECT_EQ(m, -1);
  }
  // A pilot not given is all 0 in its header.
  for (int16_t w : (*p)[0].m_Header) EXPECT_EQ(w, 0);
  const std::string cpp = ves::tools::write_pilot_tables(*p);
  // The header's twelve words in order: words 0, 2 and 3 are 0 because the source gave none, the
  // fee is 4464 and 1, and the four skills come last.
  EXPECT_NE(cpp.find("{{0, 4, 0, 0, 4464, 1, 17, 1, 10, 0, 5, 9},"), std::string::npos) << cpp.substr(0, 400);
}

TEST(BoardTables, TheCompiledWingmanRowsComeFromTheDemoPilots) {
  // The demo's wingmen 0 and 1 (tools/demo/sources/pilots.txt).
  EXPECT_EQ(wingman_table(0).m_Fee, 400);
  EXPECT_EQ(wingman_table(1).m_Fee, 900);
  EXPECT_EQ(wingman_table(1).m_ShipType, 14);
  for (int n = 0; n < BOARD_WINGMAN_COUNT; ++n) {
    int sum = 0;
    for (int16_t s : wingman_table(n).m_Skills) sum += s;
    // The average is a whole-number division, so skills 10, 0, 5 and 9 give 24 / 4 = 6. Anything
    // above 10 would run past the eleven rating texts.
    EXPECT_LE(sum / 4, 10) << n;  // the ratings are texts 279-289
  }
}

TEST(BoardTables, OffersEveryRowOnce) {
  std::string error;
  const auto o = parse_offer_source(all_offers(), &error);
  ASSERT_TRUE(o) << error;
  // Row 99 follows from all_offers: 100 * 99 = 9900, 99 % 12 = 3 and 99 % 2 = 1.
  EXPECT_EQ((*o)[99].m_Reward, 9900);
  EXPECT_EQ((*o)[99].m_Picture, 3);
  EXPECT_EQ((*o)[99].m_Flag, 1);
  // The closing brace in the match shows that row 99 is the last one written.
  EXPECT_NE(ves::tools::write_offer_tables(*o).find("    {9900, 3, 1},\n};"), std::string::npos);
  // The two arguments are 396 apart for 99 rows, which is four to a row.
  EXPECT_EQ(mission_offer_row(72), 0);
  EXPECT_EQ(mission_offer_row(468), 99);
}

TEST(BoardTables, RefusedSources) {
  // The flag pilots chooses the parser, since both kinds of source share this table.
  struct CASE {
    const char* what;
    bool pilots;
    std::string source;
    const char* error;
  };
  const CASE cases[] = {
      {"pilot 112", true, "pilot 112 role 0 fee 0 ship 0 flag 0 skills 0 0 0 0\n",
       "line 1: pilot 112 is out of range (0 to 111)"},
      {"a skill of 11", true, "pilot 1 role 0 fee 0 ship 0 flag 0 skills 0 11 0 0\n",
       "line 1: skill 11 is out of range (0 to 10)"},
      {"ship 18", true, "pilot 1 role 0 fee 0 ship 18 flag 0 skills 0 0 0 0\n",
       "line 1: ship 18 is out of range (0 to 17)"},
      {"a pilot twice", true,
       "pilot 1 role 0 fee 0 ship 0 flag 0 skills 0 0 0 0\npilot 1 role 0 fee "
       "0 ship 0 flag 0 skills 0 0 0 0\n",
       "line 2: pilot 1 given twice (first on line 1)"},
      {"a missing offer", false, all_offers(57), "end of source: no line for offer 57"},
      {"picture 12", false, all_offers(5, "offer 5 reward 1 picture 12 flag 0\n"),
       "line 100: picture 12 is out of range (0 to 11)"},
      {"an unknown record", false, "pilot 1\n", "line 1: unknown record 'pilot'"},
      {"lines before the pilot", true, "lines 1 0 5\n", "line 1: lines of pilot 1 before its pilot line"},
      {"a category twice", true, PILOT_1 + "lines 1 4 5\nlines 1 4 6\n", "line 3: category 4 of pilot 1 given twice"},
      {"category 12", true, PILOT_1 + "lines 1 12 5\n", "line 2: category 12 is out of range (0 to 11)"},
      {"member 354", true, PILOT_1 + "lines 1 0 354\n", "line 2: member 354 is out of range (0 to 353)"},
      {"nine lines", true, PILOT_1 + "lines 1 0 1 2 3 4 5 6 7 8 9\n", "line 2: more than 8 lines in a category"},
      {"no lines", true, PILOT_1 + "lines 1 0\n", "line 2: a category without lines"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    if (c.pilots)
      EXPECT_FALSE(parse_pilot_source(c.source, &error));
    else
      EXPECT_FALSE(parse_offer_source(c.source, &error));
    // Only the start of the message is compared, so the parser may add detail after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(BoardTables, LineCategoriesAndTheWordsNotReadInFlight) {
  std::string error;
  // The line feed is cut off PILOT_1 so that "words" continues the pilot's own line; the
  // categories then follow on lines of their own.
  const auto p = parse_pilot_source(PILOT_1.substr(0, PILOT_1.size() - 1) + " words 7 -8 9\nlines 1 0 314 315 316 317\n" +
                                        "lines 1 8 225\n",
                                    &error);
  ASSERT_TRUE(p) << error;
  const PILOT_RECORD& r = (*p)[1];
  // The three extra words go to header words 0, 2 and 3; word 1 between them is the role.
  EXPECT_EQ(r.m_Header[0], 7);
  EXPECT_EQ(r.m_Header[2], -8);
  EXPECT_EQ(r.m_Header[3], 9);
  EXPECT_EQ(r.m_Lines[0].m_Count, 4);
  EXPECT_EQ(r.m_Lines[0].m_Member[3], 317);
  // The slot after the last member keeps its -1.
  EXPECT_EQ(r.m_Lines[0].m_Member[4], -1);
  EXPECT_EQ(r.m_Lines[8].m_Count, 1);
  // Category 5 was not given and stays empty between the two that were.
  EXPECT_EQ(r.m_Lines[5].m_Count, 0);
  // Read back through the source form.
  const auto again = parse_pilot_source(ves::tools::format_pilot_source(*p), &error);
  ASSERT_TRUE(again) << error;
  // The comparison covers all the records, so pilots that were never given must come back
  // unchanged as well.
  EXPECT_EQ(std::memcmp(again->data(), p->data(), sizeof(PILOT_RECORD) * PILOT_RECORD_COUNT), 0);
  // Every member must be spoken by the voice source.
  EXPECT_EQ(ves::tools::check_pilot_members(*p, {225, 314, 315, 316, 317}), "");
  // Without 315 in the set the check names the pilot, the category and the member; an empty string
  // means that nothing is missing.
  EXPECT_EQ(ves::tools::check_pilot_members(*p, {225, 314, 316, 317}),
            "pilot 1 category 0: member 315 has no line in the voice source");
}

}  // namespace
