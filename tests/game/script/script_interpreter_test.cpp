// run_script: the opcodes' effects on flags, gamevars and credits, blocks
// and their skips, the scene's gated objects, scene changes, missions,
// take-off, the booth openers and the area map, and the refusals of
// operands that would index past the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/directories.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/ambients.h"
#include "game/scenes/scene_objects.h"
#include "game/scenes/scenes.h"
#include "game/script/script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "script_support.h"
#include "tools/writers/scenes/script_text.h"

namespace {

using script_test::ScriptTest;
using script_test::Words;
using Vars = std::vector<std::pair<int32_t, int32_t>>;

class Script : public ScriptTest {};

TEST_F(Script, OpcodesOnFlagsGamevarsAndCredits) {
  // Stands for a row that leaves the credits at their starting 100. INT32_MIN serves as the mark,
  // so no row in this table can expect that very value.
  constexpr int32_t SAME = INT32_MIN;
  struct Case {
    const char* what;
    Words words;
    Vars vars_before = {};
    std::vector<int32_t> flags_before = {};
    Vars vars_after = {};
    std::vector<int32_t> set_after = {}, clear_after = {};
    int32_t credits_after = SAME;  // from 100
  };
  // Conditions take their operands, then the block up to 0xEAEA; 0x000E sets a gamevar. In the
  // first row gamevar 5 holds 3, so gamevar 6 becomes 7; in the second it holds 2, the set is
  // skipped and gamevar 6 stays 0. Values are signed 16-bit: 0xFFF9 is -7, and the end token
  // 0xEAEC read as a value is 60140 - 65536 = -5396. The objective opcodes differ: 40000 stays
  // 40000 and 0xFFFF becomes -1.
  const Case cases[] = {
      {"if var = holds", {0xEB00, 5, 3, 0x000E, 6, 7, 0xEAEA}, {{5, 3}}, {}, {{6, 7}}},
      {"if var = fails", {0xEB00, 5, 3, 0x000E, 6, 7, 0xEAEA}, {{5, 2}}, {}, {{6, 0}}},
      {"if var != holds", {0xEB01, 5, 3, 0x000E, 6, 7, 0xEAEA}, {{5, 2}}, {}, {{6, 7}}},
      {"if var < compares signed", {0xEB02, 5, 0xFFFF, 0x000E, 6, 7, 0xEAEA}, {{5, -2}}, {}, {{6, 7}}},
      {"if var > fails on equal", {0xEB03, 5, 3, 0x000E, 6, 7, 0xEAEA}, {{5, 3}}, {}, {{6, 0}}},
      {"if flag set", {0xEB04, 9, 0x000E, 6, 7, 0xEAEA}, {}, {9}, {{6, 7}}},
      {"if flag clear fails", {0xEB05, 9, 0x000E, 6, 7, 0xEAEA}, {}, {9}, {{6, 0}}},
      {"if var = var", {0xEB06, 1, 2, 0x000E, 6, 7, 0xEAEA}, {{1, -4}, {2, -4}}, {}, {{6, 7}}},
      {"if var != var fails", {0xEB07, 1, 2, 0x000E, 6, 7, 0xEAEA}, {{1, -4}, {2, -4}}, {}, {{6, 0}}},
      {"a false outer block skips its inner blocks whatever they say",
       {0xEB04, 9, 0xEB05, 10, 0x000E, 1, 1, 0xEAEA, 0x000E, 2, 2, 0xEAEA, 0x000E, 3, 3},
       {}, {}, {{1, 0}, {2, 0}, {3, 3}}},
      {"a false inner block in a true outer one",
       {0xEB04, 9, 0xEB04, 10, 0x000E, 1, 1, 0xEAEA, 0x000E, 2, 2, 0xEAEA}, {}, {9}, {{1, 0}, {2, 2}}},
      // The skip reads operands as tokens: it ends at the operand 0xEAEA, and
      // what follows runs.
      {"an operand 0xEAEA ends a skip",
       {0xEB04, 9, 0x000E, 1, 0xEAEA, 0x000E, 2, 2, 0xEAEA, 0x000E, 3, 3}, {}, {}, {{1, 0}, {2, 2}, {3, 3}}},
      {"an operand 0xEB00 opens a block in a skip",
       {0xEB04, 9, 0x000E, 1, 0xEB00, 0xEAEA, 0x000E, 2, 2, 0xEAEA, 0x000E, 3, 3}, {}, {}, {{2, 0}, {3, 3}}},
      {"a false block without its end ends the script", {0xEB04, 9, 0x000E, 1, 1}, {}, {}, {{1, 0}}},
      {"an operand cut by the end token reads it", {0x000E, 5}, {}, {}, {{5, -5396}}},
      {"gamevar arithmetic and copy",
       {0x000C, 4, 10, 0x000D, 4, 3, 0x000E, 5, 0xFFF9, 0x0018, 6, 5}, {{4, 1}}, {}, {{4, 8}, {5, -7}, {6, -7}}},
      {"flags", {0x0002, 20, 0x0003, 21, 0x0002, 543}, {}, {21}, {}, {20, 543}, {21}},
      {"credits, gamevar 7 following", {0x0020, 50, 0x0021, 30}, {}, {}, {{7, 120}}, {}, {}, 120},
      {"credits are gamevar 7 afterwards", {0x000E, 7, 500}, {}, {}, {}, {}, {}, 500},
      {"gamevar 7 set after a credit opcode wins", {0x0020, 50, 0x000E, 7, 9}, {}, {}, {}, {}, {}, 9},
      {"objectives unsigned, 0xFFFF none", {0x0023, 0xFFFF, 0x0024, 40000}, {}, {}, {{45, -1}, {46, 40000}}},
      {"stop", {0x0002, 1, 0xEAEB, 0x0002, 2}, {}, {}, {}, {1}, {2}},
      {"token 0 stops", {0x0002, 1, 0, 0x0002, 2}, {}, {}, {}, {1}, {2}},
      {"the first end token ends the copy", {0x0002, 1, 0xEAEC, 0x0002, 2}, {}, {}, {}, {1}, {2}},
      {"hourly event 0 sets its flag", {0x0026, 0}, {}, {}, {}, {108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so every row clears the story state itself; a flag set
    // by an earlier row would otherwise open or close a later row's block.
    std::memset(gamevars, 0, sizeof gamevars);
    std::memset(gameflow_flags, 0, sizeof gameflow_flags);
    for (auto [n, v] : c.vars_before) gamevars[n] = v;
    for (int32_t f : c.flags_before) set_gameflow_flag(f, 1);
    // Gamevar 7 has just been zeroed, yet rows without a credit opcode must end at 100, so the run
    // has to take gamevar 7 from m_Credits before its first token. The credit row gives 100 + 50 -
    // 30 = 120 in both places.
    player_state.m_Credits = 100;
    const int32_t credits = run_words(c.words);
    for (auto [n, v] : c.vars_after) EXPECT_EQ(gamevars[n], v) << "gamevar " << n;
    // A set flag answers with its bit in the word, not with 1, so the check compares with 0.
    for (int32_t f : c.set_after) EXPECT_NE(test_gameflow_flag(f), 0) << "flag " << f;
    for (int32_t f : c.clear_after) EXPECT_EQ(test_gameflow_flag(f), 0) << "flag " << f;
    const int32_t expected = c.credits_after == SAME ? 100 : c.credits_after;
    EXPECT_EQ(player_state.m_Credits, expected);
    EXPECT_EQ(credits, expected);
  }
}

// Gamevars and credits from a saved game near the s32 limits: the sums wrap
// as 32-bit arithmetic does, instead of overflowing.
TEST_F(Script, SavedValuesWrapIn32Bits) {
  struct Case {
    const char* what;
    Words words;
    int32_t gamevar_19, credits;          // before
    int32_t gamevar_19_after, credits_after;
  };
  // Results outside the range shift by 2^32. -2147483643 - 10 is -2147483653, and adding
  // 4294967296 gives 2147483643; INT32_MAX + 5 comes out as INT32_MIN + 4. The operand 0xFFFF is
  // -1, so taking it adds 1 and wraps at the top.
  const Case cases[] = {
      {"add 1 to gamevar 19 at INT32_MAX", {0x000C, 19, 1}, INT32_MAX, 0, INT32_MIN, 0},
      {"take 2 from gamevar 19 at INT32_MIN", {0x000D, 19, 2}, INT32_MIN, 0, INT32_MAX - 1, 0},
      {"take -1 from gamevar 19 at INT32_MAX", {0x000D, 19, 0xFFFF}, INT32_MAX, 0, INT32_MIN, 0},
      {"take 10 credits from -2147483643", {0x0021, 10}, 0, -2147483643, 0, 2147483643},
      {"add 5 credits to INT32_MAX", {0x0020, 5}, 0, INT32_MAX, 0, INT32_MIN + 4},
      {"add 1 to gamevar 7 at INT32_MAX", {0x000C, 7, 1}, 0, INT32_MAX, 0, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gamevars[19] = c.gamevar_19;
    player_state.m_Credits = c.credits;
    EXPECT_EQ(run_words(c.words), c.credits_after);
    EXPECT_EQ(gamevars[19], c.gamevar_19_after);
    EXPECT_EQ(gamevars[7], c.credits_after);
  }
}

TEST_F(Script, VidTransAndMinimumRank) {
  game_settings.m_VidTrans = 1;
  // Starts at a value that is neither 0 nor 1, so the 1 read below must have been written during
  // the run, from m_VidTrans.
  gamevars[28] = 7;
  run_text("minimum rank 3\n");
  EXPECT_EQ(gamevars[28], 1);
  EXPECT_EQ(player_state.m_MinimumRank, 3);
  // SetUp resets nothing in game_settings but the two paths, so the setting would otherwise reach
  // the tests that follow in this process.
  game_settings.m_VidTrans = 0;
}

TEST_F(Script, SceneChanges) {
  gamevars[20] = 7;
  // SetUp leaves the CD path current; moving to the install directory first makes the last check
  // prove that the scene change itself went back to the disc.
  change_dir(game_settings.install_path.c_str());
  run_text("scene 4\n");
  EXPECT_EQ(gamevars[GAMEVAR_SCENE], 4);
  EXPECT_EQ(scene_reload_flag, 1);
  run_text("scene var 20\n");
  EXPECT_EQ(gamevars[GAMEVAR_SCENE], 7);
  EXPECT_EQ(scene_reload_flag, 1);  // set, not counted
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
}

TEST_F(Script, TakeOffReturnsIntoTheScript) {
  run_text("take off\nset flag 5\n");
  // Without a ship the take-off refuses in its message box.
  EXPECT_EQ(take_calls(), std::vector<std::string>{"pad_message 1 0"});
  EXPECT_NE(test_gameflow_flag(5), 0);
}

// Each gate opcode changes its flag and the first object the flag gates.
TEST_F(Script, GatedObjects) {
  // Objects 1 and 2 have the same two flags, so the one that comes first in the list must take a
  // change and the other must not. Object 0 has flag 30 as its presence flag only, and the
  // clickable opcodes must pass over it to reach object 1.
  SCENE_OBJECT objects[3];
  objects[0].m_PresenceFlag = 30;
  objects[1].m_PresenceFlag = 31;
  objects[1].m_ClickableFlag = 30;
  objects[2].m_PresenceFlag = 31;
  objects[2].m_ClickableFlag = 30;
  for (SCENE_OBJECT& o : objects) {
    o.m_Kind = OBJECT_ABSENT;
    o.m_Clickable = 1;
  }
  objects[0].m_pNext = &objects[1];
  objects[1].m_pNext = &objects[2];
  scene_list = &objects[0];

  run_text("show flag 31\ndisable flag 30\n");
  EXPECT_NE(test_gameflow_flag(31), 0);
  EXPECT_EQ(test_gameflow_flag(30), 0);
  EXPECT_EQ(objects[0].m_Kind, OBJECT_ABSENT);
  EXPECT_EQ(objects[1].m_Kind, OBJECT_DRAWN);
  EXPECT_EQ(objects[2].m_Kind, OBJECT_ABSENT);
  EXPECT_EQ(objects[0].m_Clickable, 1);  // gated by presence only
  EXPECT_EQ(objects[1].m_Clickable, 0);
  EXPECT_EQ(objects[2].m_Clickable, 1);

  run_text("hide flag 31\nenable flag 30\nshow flag 99\n");
  EXPECT_EQ(test_gameflow_flag(31), 0);
  EXPECT_NE(test_gameflow_flag(30), 0);
  EXPECT_NE(test_gameflow_flag(99), 0);  // no object: only the flag
  EXPECT_EQ(objects[1].m_Kind, OBJECT_ABSENT);
  EXPECT_EQ(objects[1].m_Clickable, 1);
  // The objects live on this function's stack, so the global list must let go of them before it
  // returns.
  scene_list = nullptr;
}

TEST_F(Script, MissionsFromTheInstallDirectory) {
  std::vector<std::string> dirs;
  // The directory is sampled inside each placeholder call, since the CD path is current again once
  // the script has ended. The observer refers to a local vector; TearDown replaces it.
  ves::set_placeholder_observer([&](const std::string&) { dirs.push_back(get_current_dir()); });
  // The logged number is four times the mission's: 3 gives 12 and 5 gives 20. A plain mission goes
  // to slot 0, a story mission to slot 1.
  run_text("mission 3\nstory mission 5\n");
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"run_mission_script 12 slot 0 keep 0",
                                                    "run_mission_script 20 slot 1 keep 0"}));
  EXPECT_EQ(dirs, (std::vector<std::string>{game_settings.install_path, game_settings.install_path}));
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
}

TEST_F(Script, MissionNowRunsAndEvaluatesAtOnce) {
  run_text("mission now 7 slot 3\nset flag 2\n");
  const std::vector<std::string> calls = take_calls();
  const std::vector<std::string> expected = {"run_mission_script 28 slot 3 keep 0", "evaluate_mission_slot 3"};
  std::vector<std::string> missions;
  for (const std::string& c : calls)
    if (c.find("mission") != std::string::npos) missions.push_back(c);
  EXPECT_EQ(missions, expected);
  EXPECT_EQ(mission_slots[3].m_LandingsLeft, 3);  // the script's 4, one taken
  EXPECT_EQ(scene_reload_flag, 1);
  EXPECT_EQ(skip_intro_flag, 1);
  EXPECT_NE(test_gameflow_flag(2), 0);
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
}

// The voices, the ambient channels, the scene's sound bank, the scene and
// the background block go for the booth (here repair and equipment, which
// without a ship return at once); afterwards the background is back, the
// CD path current, the credits gamevar 7 and the scene reloads.
TEST_F(Script, BoothOpeners) {
  load_gameflow_resources();  // the label texts of the scene
  for (const char* text : {"booth repair\n", "booth equipment\n"}) {
    SCOPED_TRACE(text);
    load_scene("HERMES.IFF", 2);  // objects, a sound bank and ambient channels
    // Without something loaded, the checks for null and 0 below would pass even if the opener
    // freed nothing.
    ASSERT_NE(scene_sound_bank.m_pData, nullptr);
    ASSERT_NE(ambient_on, 0);
    scene_reload_flag = 0;
    player_state.m_Credits = 1000;
    player_state.m_ShipType = -1;
    // The credits opcode behind the booth runs on the credits as they stand after the visit: 1000
    // + 5 = 1005.
    EXPECT_EQ(run_text(std::string(text) + "add credits 5\n"), 1005);
    EXPECT_EQ(scene_list, nullptr);
    EXPECT_EQ(scene_sound_bank.m_pData, nullptr);
    EXPECT_EQ(ambient_on, 0);
    EXPECT_EQ(gamevars[GAMEVAR_CREDITS], 1005);
    EXPECT_EQ(scene_reload_flag, 1);
    EXPECT_NE(PLANET_SCREEN.m_Background.m_Bitmap.m_pPixels, nullptr);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
  }
  free_gameflow_resources();
}

TEST_F(Script, AreaMapStaysOrMoves) {
  // The map answers place 1.
  struct Case {
    int32_t scene;
    int32_t scene_after, moved, skip_intro;
  };
  // In scene 1 the answer 1 means staying: no move is noted and the skip flag goes to 1. From
  // scene 2 the same answer moves to scene 1, notes the move and leaves the skip flag at 0.
  for (const Case& c : {Case{1, 1, 0, 1}, Case{2, 1, 1, 0}}) {
    SCOPED_TRACE(c.scene);
    gamevars[GAMEVAR_LOCATION] = 8;
    gamevars[GAMEVAR_SCENE] = c.scene;
    gamevars[GAMEVAR_AREA_MOVED] = 5;
    scene_reload_flag = skip_intro_flag = 0;
    run_text("area map\n");
    const std::vector<std::string> calls = take_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "run_pad_map map 8 place " + std::to_string(c.scene)),
              calls.end());
    EXPECT_EQ(gamevars[GAMEVAR_SCENE], c.scene_after);
    EXPECT_EQ(gamevars[GAMEVAR_AREA_MOVED], c.moved);
    EXPECT_EQ(skip_intro_flag, c.skip_intro);
    EXPECT_EQ(scene_reload_flag, 1);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
  }
}

using ScriptDeathTest = Script;

TEST_F(ScriptDeathTest, RefusalsNameTheTokenAndTheValue) {
  struct Case {
    Words words;
    const char* message;
  };
  // Gamevars run from 0 to 48 and flags from 0 to 543, so 49 and 544 are the first numbers
  // refused; 0xFFFF reads as -1 and falls below the range. In the 0x0018 row the first operand, 3,
  // is valid, so the second is the one being checked.
  const Case cases[] = {
      {{0x0099}, "Token Not Found"},
      {{0x000E, 49, 1}, "Script token 0x000E: gamevar 49 out of range"},
      {{0x0018, 3, 0xFFFF}, "Script token 0x0018: gamevar -1 out of range"},
      {{0xEB00, 49, 1, 0xEAEA}, "Script token 0xEB00: gamevar 49 out of range"},
      {{0x0002, 544}, "Script token 0x0002: flag 544 out of range"},
      {{0x0010, 0xFFFF}, "Script token 0x0010: flag -1 out of range"},
      {{0xEB05, 600, 0xEAEA}, "Script token 0xEB05: flag 600 out of range"},
      {{0x0025, 1, 5}, "Script token 0x0025: mission slot 5 out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The exit happens in a child process, so a refused script leaves no trace in the next row.
    // The message is matched as a pattern anywhere in the child's standard error.
    EXPECT_EXIT(run_words(c.words), testing::ExitedWithCode(1), c.message);
  }
  // A script whose end token is not among its first 120 words.
  Words long_script(130, 0x0014);
  // Index 120 is the 121st word, the first position the search no longer reaches. The chunk goes
  // straight to run_script because run_words would append an end token of its own.
  long_script[120] = 0xEAEC;
  EXPECT_EXIT(run_script(ves::tools::script_chunk(long_script).data()), testing::ExitedWithCode(1),
              "Script without its end token in 120 words");
}

}  // namespace
