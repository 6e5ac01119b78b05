// The bulletin board as a player meets it in the demo's game under way: the
// title loads the game in the bar, the way out leads to the plaza, the
// hall's door to the terminal, and Notices to the board: a hold card flies
// to the header and its page unrolls, the hold is rented; a wingman's page
// with his description scrolled, and he is hired; a mission's page, taken
// into the first free board slot; the board again with all three marked.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }
std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

// From the title's pointer (320, 240) to slot 0's row (273, 213), loaded by
// a second click; the bar's way out at (590, 250) (the scene puts the
// pointer at (320, 240)); the plaza's hall door at (470, 320) (the plaza
// puts it at (320, 200)); the menu's Notices at (576, 240) (the booth puts
// it at (320, 300)).
const std::string TO_BOARD = at(2100, "mouse move -47 -27") + click(2200) + click(2400) +
                             at(4100, "mouse move 270 10") + click(4300) + at(6600, "mouse move 150 120") +
                             click(6800) + at(10100, "mouse move 256 -60") + click(10300);

TEST(Board, AHoldIsRentedAWingmanHiredAndAMissionTakenFromTheBoard) {
  Install install(true, false, true);
  std::string s = TO_BOARD + at(12500, "shot board");
  // The second hold (posting 3, at (30, 196)): its card flies up, the page
  // unrolls; Accept at (210, 180).
  s += at(12600, "mouse move -486 10") + click(12800) + at(13300, "shot card_flight") + at(15000, "shot header") +
       at(17800, "shot hold_page") + at(17850, "mouse move 120 -70") + click(17900) + at(22700, "shot hold_rented");
  // The first wingman (posting 1, at (170, 170)); his description scrolled
  // down by the arrow held at (130, 420); Accept.
  s += at(22800, "mouse move 20 50") + click(22900) + at(27600, "mouse move -100 190") + at(27700, "mouse down 0") +
       at(28700, "mouse up 0") + at(28800, "shot wingman_scrolled") + at(28900, "mouse move 80 -240") + click(29000) +
       at(33800, "shot wingman_hired");
  // The first mission (posting 2, at (488, 60)); Accept.
  s += at(33900, "mouse move 340 -60") + click(34000) + at(38600, "shot mission_page") +
       at(38700, "mouse move -340 60") + click(38800) + at(43500, "shot board_again");
  // Leave (45, 27), the menu's Leave (320, 400); in the plaza P opens the pad
  // and its status tab counts the mission taken with the save's.
  s += at(43600, "mouse move -165 -153") + click(43700) + at(45400, "mouse move 275 373") + click(45500) +
       at(51000, "key 25 down") + at(51050, "key 25 up") + at(53700, "mouse move 8 -260") + click(53800) +
       at(54900, "shot pad_missions") + at(55000, "close");
  const Result r = run_program(Launch{install.dir(), s, {{"VESSARION_SEED", "1"}}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("placeholder: bbs_screen"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  // Mission 84 starts in slot 2, the first free board slot.
  EXPECT_NE(r.out.find("placeholder: run_mission_script 84 slot 2 keep 0"), std::string::npos) << r.out;
  for (const char* shot : {"board", "card_flight", "header", "hold_page", "hold_rented", "wingman_scrolled",
                           "wingman_hired", "mission_page", "board_again", "pad_missions"})
    EXPECT_EQ(check_golden_picture(std::string("board_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
}

}  // namespace

// The saved game's own missions on the pad's status page, before the board
// adds one: slot 0 loaded, P in its first scene, the status tab.
TEST(Board, TheSavedGamesMissionsAreCountedOnThePad) {
  Install install(true, false, true);
  const std::string s = TO_BOARD.substr(0, TO_BOARD.find("4100 ")) + at(4500, "key 25 down") +
                        at(4550, "key 25 up") + at(7200, "mouse move 8 -260") + click(7300) +
                        at(8400, "shot pad_missions_before") + at(8500, "close");
  const Result r = run_program(Launch{install.dir(), s, {{"VESSARION_SEED", "1"}}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(check_golden_picture("board_pad_missions_before.png", r.shots / "pad_missions_before.png"), "");
}

// The menu's records page at (320, 240), then the records: Worlds at
// (500, 360), Companies at (340, 360) and Wanted at (340, 120); in each the
// first row of the list at (150, 105), its rows 16 pixels apart, the
// description's down arrow at (43, 420), the list's at (43, 160) and the
// leave button at (617, 418).
TEST(Board, TheRecordsListWhatTheStoryHasOpenedAndReadingMovesIt) {
  Install install(true, false, true);
  std::string s = TO_BOARD.substr(0, TO_BOARD.find("10100 ")) + at(10100, "mouse move 0 -60") + click(10200);
  s += at(11500, "mouse move 180 120") + click(11600) + at(13000, "shot records_worlds");
  s += at(13100, "mouse move -350 -255") + click(13200) + at(13800, "shot records_entry") +
       at(13900, "mouse move -107 315") + at(14000, "mouse down 0") + at(15000, "mouse up 0") +
       at(15100, "shot records_scrolled");
  s += at(15200, "mouse move 574 -2") + click(15300) + at(17000, "mouse move -277 -58") + click(17100);
  s += at(18600, "mouse move -190 -207") + click(18700) + at(19300, "shot records_company");
  s += at(19400, "mouse move 467 265") + click(19500) + at(21100, "mouse move -277 -298") + click(21200) +
       at(22700, "shot records_wanted") + at(22800, "mouse move -297 40") + click(22900) +
       at(23500, "shot records_wanted_scrolled");
  // Leave (617, 418), Back on the records page (80, 240), Leave on the main
  // page (320, 400); in the scene P opens the pad (the pointer at (320, 300))
  // and its status tab (328, 40) shows the story text reading the Ambry Line
  // chose.
  s += at(23600, "mouse move 574 258") + click(23700) + at(25300, "mouse move -537 -178") + click(25400) +
       at(26500, "mouse move 240 160") + click(26600) + at(31500, "key 25 down") + at(31550, "key 25 up") +
       at(34200, "mouse move 8 -260") + click(34300) + at(35400, "shot pad_story") + at(35500, "close");
  const Result r = run_program(Launch{install.dir(), s, {{"VESSARION_SEED", "1"}}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("placeholder: records_screen"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
  for (const char* shot : {"records_worlds", "records_entry", "records_scrolled", "records_company", "records_wanted",
                           "records_wanted_scrolled", "pad_story"})
    EXPECT_EQ(check_golden_picture(std::string("board_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
}
