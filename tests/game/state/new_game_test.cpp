// init_new_game: the start state from GAMEFLOW.IFF's BITS and VARS and the
// fixed start values, and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/directories.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"
#include "tests/game/state/state_support.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::test::INSTALL;

TEST(NewGame, StartValues) {
  ASSERT_TRUE(g_headless);
  INSTALL install;
  // Everything set to something else first: the start state replaces it.
  std::fill(std::begin(gamevars), std::end(gamevars), 77);
  std::fill(std::begin(gameflow_flags), std::end(gameflow_flags), uint16_t(0xFFFF));
  player_state.m_Kills = player_state.m_CargoCapacity = 9;
  ship_mounts.m_Lists[MOUNT_GUNS][3] = {5, 2};
  std::fill(std::begin(aliv_block), std::end(aliv_block), int16_t(0));
  mission_slots[2].m_State = MISSION_RUNNING;
  mission_slots[2].m_Params.m_Param[0] = 42;
  mail_slots[9].m_Countdown = 100;
  mail_slots[9].m_Script = 3;
  // 5 is the start value of none of these, so each check on them below shows a write by
  // init_new_game.
  LAND = MILE = NPLA = NREP = 5;
  CURR = NDUR = GNEW = NUMS = latest_hourly_kind = 5;
  landed_location = departure_location = 4;

  EXPECT_EQ(init_new_game(), 1);

  // BITS {19, 543}; VARS (16, 3), (17, 1), (20, -1), (45, 1234).
  for (int32_t flag = 0; flag < GAMEFLOW_FLAG_COUNT; ++flag)
    EXPECT_EQ(test_gameflow_flag(flag) != 0, flag == 19 || flag == 543) << flag;
  EXPECT_EQ(test_gameflow_flag(19), 8);
  for (int32_t v = 0; v < GAMEVAR_COUNT; ++v) {
    // A gamevar that VARS does not name must become 0, so the 77s have to be wiped before the
    // file's values go in. Gamevar 7 is among the zeros although the start credits are 13500: the
    // new game does not copy them there.
    const int32_t want = v == 16 ? 3 : v == 17 ? 1 : v == 20 ? -1 : v == 45 ? 1234 : 0;
    EXPECT_EQ(gamevars[v], want) << "gamevar " << v;  // -1 sign-extended
  }

  const PLAYER_STATE& p = player_state;
  EXPECT_EQ(p.m_InFlight, 0);
  EXPECT_EQ(p.m_Credits, 13500);
  // Location 3 and scene 1 are the same numbers that VARS gives gamevars 16 and 17.
  EXPECT_EQ(p.m_Location, 3);
  EXPECT_EQ(p.m_Scene, 1);
  EXPECT_EQ(p.m_Kills, 0);
  EXPECT_EQ(p.m_Rank, 0);
  EXPECT_EQ(p.m_MinimumRank, 0);
  // Type fields start at -1, since 0 is a valid ship, wingman, hold and commodity number; counts
  // and prices start at 0.
  EXPECT_EQ(p.m_ShipType, -1);
  for (int32_t s : p.m_Systems) EXPECT_EQ(s, 255);
  EXPECT_EQ(p.m_Wingman, -1);
  EXPECT_EQ(p.m_HoldType, -1);
  EXPECT_EQ(p.m_CargoSlotsUsed, 0);
  EXPECT_EQ(p.m_CargoCapacity, 9);  // the new game leaves the capacity alone
  for (int32_t i = 0; i < CARGO_SLOT_COUNT; ++i) {
    EXPECT_EQ(p.m_CargoCommodity[i], -1);
    EXPECT_EQ(p.m_CargoQuantity[i], 0);
    EXPECT_EQ(p.m_CargoPrice[i], 0);
  }
  EXPECT_EQ(p.m_CurrentSystem, 5);
  EXPECT_EQ(landed_location, -1);
  EXPECT_EQ(departure_location, -1);

  // The entry filled above is index 3 of the gun list, so a reset that clears only the first
  // entries fails here.
  for (const auto& list : ship_mounts.m_Lists)
    for (const MOUNT_ENTRY& e : list) EXPECT_TRUE(e.m_Kind == 0 && e.m_Count == 0);
  for (int16_t a : aliv_block) EXPECT_EQ(a, 1);
  EXPECT_EQ(mission_slots[2].m_State, MISSION_FREE);
  EXPECT_EQ(mission_slots[2].m_FollowUp[OUTCOME_FAILURE], FOLLOW_UP_FREE);
  EXPECT_EQ(mission_slots[2].m_Params.m_Param[0], 42);  // the reset keeps the parameters
  EXPECT_EQ(mail_slots[9].m_Countdown, 0);
  EXPECT_EQ(mail_slots[9].m_Script, 3);  // only the countdowns
  EXPECT_EQ(LAND, 0);
  EXPECT_EQ(MILE, 0);
  EXPECT_EQ(CURR, 57);
  EXPECT_EQ(NPLA, 0);
  EXPECT_EQ(NREP, 0);
  EXPECT_EQ(NDUR, 1);
  EXPECT_EQ(GNEW, 75);
  EXPECT_EQ(NUMS, 17);
  EXPECT_EQ(latest_hourly_kind, -1);
  // Read from the install directory, and the CD path current afterwards.
  EXPECT_EQ(get_current_dir(), install.path("disc"));
}

TEST(NewGame, MissingFormOrChunkEndsTheProgramNamingIt) {
  struct Case {
    bool bits, vars;
    const char* form;
    const char* message;
  };
  // The first row writes both chunks under another FORM type, so the search fails at the form
  // before it looks for a chunk. The others keep INIT and leave out one chunk each; with BITS
  // present, the missing VARS is what gets reported.
  const Case cases[] = {
      {true, true, "IMIT", "ID_INIT not found"},
      {false, true, "INIT", "ID_BITS not found"},
      {true, false, "INIT", "ID_VARS not found"},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh install, whose GAMEFLOW.IFF is then replaced by the one under test.
    INSTALL install;
    install.write("GAMEFLOW.IFF", ves::test::gameflow_file(ves::test::test_start(), c.bits, c.vars, c.form));
    // The program ends in a child process, so this process's records keep their values between
    // rows.
    EXPECT_EXIT(init_new_game(), testing::ExitedWithCode(1), c.message) << c.message;
  }
}

TEST(NewGame, NumbersOutsideTheRecordsEndTheProgramNamingChunkAndNumber) {
  struct Case {
    ves::tools::StartState start;
    const char* message;
  };
  // A start state lists flags, then pairs of gamevar and value. 544 and -1 lie just outside flags
  // 0 to 543, and 49 just above gamevars 0 to 48.
  const Case cases[] = {
      {{{544}, {}}, "GAMEFLOW.IFF chunk BITS: flag 544 outside 0-543"},
      {{{-1}, {}}, "GAMEFLOW.IFF chunk BITS: flag -1 outside 0-543"},
      {{{}, {{49, 7}}}, "GAMEFLOW.IFF chunk VARS: gamevar 49 outside 0-48"},
      {{{}, {{-3, 7}}}, "GAMEFLOW.IFF chunk VARS: gamevar -3 outside 0-48"},
  };
  for (const Case& c : cases) {
    INSTALL install;
    install.write("GAMEFLOW.IFF", ves::test::gameflow_file(c.start));
    EXPECT_EXIT(init_new_game(), testing::ExitedWithCode(1), c.message) << c.message;
  }
}

}  // namespace
