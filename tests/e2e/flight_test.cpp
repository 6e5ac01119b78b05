// The first flights, as a player flies them from the demo's saved game
// "Demo: ready to fly": the loading screen and the first frames with the
// three ships ahead flying their programs, the trader's jump in a flash, the
// pointer turning the view; C, 1, 1 asks traffic control for a landing,
// which follows with Halden's landing movie; the leave prompt resumes on N and ends the
// game on Y; a program's fatal opcode ends the game with its box; and a new
// game's launch pad refuses without a ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>

#include "run_support.h"
#include "tools/writers/space/space_iff_writer.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

std::string press(int ms, int key) {
  return at(ms, "key " + std::to_string(key) + " down") + at(ms + 60, "key " + std::to_string(key) + " up");
}

// A key held for a while. A frame that starts the shots' sounds takes some
// 45 ms of the virtual clock for each (every voice's status read gives up
// the time slice), so that a tap of a few frames can be gone before the
// keys are read.
std::string hold(int ms, int key, int length) {
  return at(ms, "key " + std::to_string(key) + " down") + at(ms + length, "key " + std::to_string(key) + " up");
}

std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

std::string alt_x(int ms) {
  return at(ms, "key 56 down") + at(ms + 20, "key 45 down") + at(ms + 220, "key 45 up") + at(ms + 240, "key 56 up");
}

// The pointer back at the screen's centre, where it steers the ship
// straight on.
const std::string CENTRE = "5500 mouse move 20 -90\n";

// The pointer starts at (320, 240); slot 2's row is hit at (273, 259): a
// click selects it, a second loads it; the landing field comes up and the
// pointer goes onto the ship, which a click at 5000 launches.
const std::string TO_SHIP = "2100 mouse move -47 19\n" + click(2200) + click(2400) + "4000 mouse move 27 71\n" +
                            click(5000) + CENTRE;

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t find_after(const std::string& out, const std::string& text, size_t from) {
  if (from == std::string::npos) return from;
  const size_t p = out.find(text, from);
  return p == std::string::npos ? p : p + text.size();
}

// A run that ended by itself without a word on standard error, with the
// named shots taken.
void expect_clean_run(const Result& r, std::initializer_list<const char*> shots) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : shots) EXPECT_TRUE(r.has_shot(shot)) << shot;
}

TEST(Flight, ReadyToFlyLaunchesIntoSpaceWithThreeShipsAhead) {
  Install install(true, false, true);
  // The ships ahead cruise, turn and pursue: a second apart they have moved.
  Result r = run_program(Launch{install.dir(),
                                TO_SHIP + at(6400, "shot loading") +
                                    at(7000, "shot space") + at(8000, "shot space_later") + at(8500, "close"),
                                {},
                                {}});
  expect_clean_run(r, {"loading", "space", "space_later"});
  EXPECT_EQ(check_golden_picture("flight_loading.png", r.shots / "loading.png"), "");
  // The ships fly their programs and the player's ship flies on: the two
  // shots differ (compared as files: checking one against the other's
  // golden would rewrite that golden when the goldens are updated).
  EXPECT_EQ(check_golden_picture("flight_space.png", r.shots / "space.png"), "");
  EXPECT_EQ(check_golden_picture("flight_space_later.png", r.shots / "space_later.png"), "");
  EXPECT_NE(read_file(r.shots / "space.png"), read_file(r.shots / "space_later.png"));
}

TEST(Flight, TheTraderAheadJumpsOnInAFlash) {
  Install install(true, false, true);
  // Three seconds of its program after the flight starts the trader jumps:
  // a flash where it was, then nothing there. (The raider's shots before
  // it take virtual time: each sound started reads every voice's status.)
  Result r = run_program(Launch{install.dir(),
                                TO_SHIP + at(11200, "shot trader") + at(11560, "shot flash") + at(11760, "shot gone") +
                                    at(12000, "close"),
                                {},
                                {}});
  expect_clean_run(r, {"trader", "flash", "gone"});
  EXPECT_EQ(check_golden_picture("flight_trader.png", r.shots / "trader.png"), "");
  EXPECT_EQ(check_golden_picture("flight_trader_flash.png", r.shots / "flash.png"), "");
  EXPECT_EQ(check_golden_picture("flight_trader_gone.png", r.shots / "gone.png"), "");
  EXPECT_NE(read_file(r.shots / "trader.png"), read_file(r.shots / "flash.png"));
  EXPECT_NE(read_file(r.shots / "flash.png"), read_file(r.shots / "gone.png"));
}

TEST(Flight, ThePointerRightAndBelowTheCentreTurnsTheView) {
  Install install(true, false, true);
  steer_by_mouse(install);
  // The same flight twice, the second time with the pointer moved right
  // and down half a second after the first shot: the first shots are the
  // same, the later ones differ (compared as files).
  const std::string shots = at(6500, "shot before");
  Result straight = run_program(
      Launch{install.dir(), TO_SHIP + shots + at(7000, "shot later") + at(7500, "close"), {}, {}});
  Result turned = run_program(Launch{
      install.dir(), TO_SHIP + shots + at(6500, "mouse move 160 120") + at(7000, "shot later") + at(7500, "close"), {}, {}});
  for (const Result* r : {&straight, &turned}) expect_clean_run(*r, {"before", "later"});
  EXPECT_EQ(read_file(straight.shots / "before.png"), read_file(turned.shots / "before.png"));
  EXPECT_NE(read_file(straight.shots / "later.png"), read_file(turned.shots / "later.png"));
  EXPECT_EQ(check_golden_picture("flight_mouse_straight.png", straight.shots / "later.png"), "");
  EXPECT_EQ(check_golden_picture("flight_mouse_turned.png", turned.shots / "later.png"), "");
}

TEST(Flight, AProgramsFatalOpcodeEndsTheGameWithItsBox) {
  Install install(true, false, true);
  // The player's own program is op 76.
  change_chunk(install, "space.iff", "0002", ves::tools::strategy_chunk({{76, 0, 0, 0}}));
  Result r = run_program(Launch{install.dir(), TO_SHIP + at(9000, "close"), {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  // The box (on standard error, headless) names the player's ship by its ID.
  EXPECT_TRUE(std::regex_match(r.err, std::regex("[^\n]+: Strategy error - object [A-Z0-9-]+\n"))) << r.err;
}

TEST(Flight, C11LandsAtHaldenAfterItsMovie) {
  Install install(true, true, true);
  // With the movies on the disc the logo plays first: Escape ends it, and
  // the title comes up a second later.
  const std::string to_ship = press(800, 1) + "3000 mouse move -47 19\n" + click(3100) + click(3300) +
                              "5000 mouse move 27 71\n" + click(6000) +
                              "6500 mouse move 20 -90\n";
  Result r = run_program(Launch{install.dir(),
                                to_ship + hold(13000, 46, 200) + hold(13600, 2, 200) + hold(14200, 2, 200) +
                                    at(18000, "shot movie") + at(23000, "shot landed") + at(24000, "close"),
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // The landing clearance's speech, then the arrival update's board.
  size_t p = find_after(r.out, "placeholder: stop_speech\n", 0);
  p = find_after(r.out, "placeholder: play_speech SPEECH 34", p);
  p = find_after(r.out, "placeholder: roll_mission_params\n", p);
  EXPECT_NE(p, std::string::npos) << r.out;
  ASSERT_TRUE(r.has_shot("movie") && r.has_shot("landed"));
  // A hundred frames after the answer, Halden's landing movie, then the
  // landing field.
  EXPECT_EQ(check_golden_picture("flight_landing_movie.png", r.shots / "movie.png"), "");
  EXPECT_EQ(check_golden_picture("flight_landed.png", r.shots / "landed.png"), "");
}

TEST(Flight, TheLeavePromptResumesOnNAndEndsInDeathOnY) {
  Install install(true, false, true);
  Result r = run_program(Launch{install.dir(),
                                TO_SHIP + alt_x(12000) + at(12300, "shot prompt") + press(12500, 49) +
                                    at(12800, "shot resumed") + alt_x(13000) + press(13400, 21) +
                                    at(14000, "shot dying") + at(20000, "shot title") + at(21000, "close"),
                                {},
                                {}});
  expect_clean_run(r, {"prompt", "resumed", "dying", "title"});
  EXPECT_EQ(check_golden_picture("flight_prompt.png", r.shots / "prompt.png"), "");
  EXPECT_EQ(check_golden_picture("flight_resumed.png", r.shots / "resumed.png"), "");
  EXPECT_EQ(check_golden_picture("flight_dying.png", r.shots / "dying.png"), "");
  // A death ends the pass: the title again (the pointer, where the pass
  // left it, aside).
  EXPECT_EQ(check_golden_picture("title.png", r.shots / "title.png", {{300, 225, 40, 40}}), "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(Flight, ANewGamesLaunchPadRefusesWithoutAShip) {
  Install install;
  // The new game's plaza: the right button puts the pointer on the launch
  // pad, a click there asks for a take-off without a ship: the pad's message
  // box says there is none, and its exit ring closes it.
  Result r = run_program(Launch{install.dir(),
                                at(8000, "mouse down 1") + at(8050, "mouse up 1") + click(8500) +
                                    at(11300, "shot no_ship") + at(11400, "mouse move 204 30") + click(11500) +
                                    at(15000, "shot plaza") +
                                    at(15500, "close"),
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("no_ship"));
  EXPECT_EQ(check_golden_picture("pad_no_ship.png", r.shots / "no_ship.png"), "");
  // The plaza again, the pointer where the box's ring left it.
  ASSERT_TRUE(r.has_shot("plaza"));
  EXPECT_EQ(check_golden_picture("flight_refused.png", r.shots / "plaza.png"), "");
}

}  // namespace
