// vdata save: a demo slot and a filled slot against golden listings, and the
// marks and refusals of damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/save_writer.h"

using ves::test::check_golden;
using ves::test::run_vdata;
using ves::tools::Bytes;
using ves::tools::SaveState;

namespace {

// A game in progress, field by field.
SaveState filled_state() {
  // Both tests below build on this state. The filled slot's goldens hold its listing, and the
  // damaged-file test looks for some of its values, such as credits 48250, so a change here has to
  // be carried into both.
  SaveState s;
  s.gamevars[16] = 4;
  s.gamevars[17] = 1;
  s.gamevars[46] = 12;
  // A flag's number is its word index times 16 plus its bit: 1 * 16 + 3 = 19 here, and 33 * 16 +
  // 15 = 543 below.
  s.flags[1] = 0x0008;   // flag 19
  s.flags[33] = 0x8000;  // flag 543
  PLAYER_STATE& p = s.player;
  p.m_Credits = 48250;
  p.m_Location = 4;
  p.m_Scene = 1;
  p.m_Kills = 23;
  p.m_Rank = 2;
  p.m_ShipType = 3;
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) p.m_Systems[i] = 255 - 10 * i;
  p.m_Wingman = 7;
  p.m_HoldType = -1;
  p.m_CargoSlotsUsed = 1;
  p.m_CargoCapacity = 40;
  // The whole hold is set to -1 first, so the one cargo written next, in slot 0, stands out from
  // the unused slots.
  for (int32_t& c : p.m_CargoCommodity) c = -1;
  p.m_CargoCommodity[0] = 12;
  p.m_CargoQuantity[0] = 25;
  p.m_CargoPrice[0] = 310;
  p.m_CurrentSystem = 17;
  s.mounts.m_Lists[MOUNT_EQUIPMENT][0] = {2, 1};
  s.mounts.m_Lists[MOUNT_GUNS][1] = {5, 2};
  MISSION_OBJECT& o = s.objects[2];
  o.m_Type = 9;
  std::strcpy(o.m_Id, "K123-45AB");
  o.m_Pilot = 14;
  o.m_Leader = CODE_NONE;
  o.m_Target = CODE_PLAYER;
  o.m_Life = 300;
  o.m_Strat = 12;
  o.m_Cell[0] = -40;
  o.m_Cell[2] = 1200;
  o.m_Clan = 3;
  // The link is reset before its fields are set, because a reset afterwards would undo them. The
  // bays and the mission slots below follow the same order.
  reset_mission_link(o.m_Misn);
  o.m_Misn.m_Slot = 1;
  o.m_Misn.m_Counter[1] = 0;
  o.m_Misn.m_Value[1] = 1;
  for (int32_t b = 0; b < BAY_COUNT; ++b) {
    o.m_BayType[b] = -1;
    reset_mission_link(o.m_BayLink[b]);
  }
  o.m_BayType[0] = 20;
  std::strcpy(o.m_BayName[0], "BAY\xE9");  // Latin-1
  // A nonzero byte inside a reserved range, so that the range is not all zeros in the filled slot.
  o.m_Reserved518[5] = 0xAB;
  o.m_Nav = 17;
  o.m_DestNav = 18;
  for (MISSION_SLOT& m : s.slots) reset_mission_slot(m);
  MISSION_SLOT& m = s.slots[1];
  m.m_State = MISSION_RUNNING;
  m.m_ScriptNumber = 32;
  m.m_FrameDeadline = 180000;
  m.m_LandingsLeft = 3;
  m.m_CounterInUse[0] = 1;
  m.m_CounterKind[0] = 0;
  m.m_Needed = 1;
  m.m_Reward[OUTCOME_SUCCESS] = 5000;
  m.m_FlagsSet[OUTCOME_SUCCESS][0] = 300;
  m.m_Params.m_Param[0] = 17;
  s.mail[3] = {150, 32, 7, 1, 1};
  s.ships.m_Count = 2;
  s.ships.m_Type[0] = 0;
  s.ships.m_Type[1] = 3;
  s.equipment.m_Lists[0].m_Count = 1;
  s.equipment.m_Lists[0].m_Entry[0] = 4;
  s.market[0] = {0, 120, 40};
  s.market[34] = {0, 900, 3};
  s.news.m_Used[10] = 1;
  s.news.m_Used[85] = 1;
  s.postings[0].m_Type = POSTING_WINGMAN;
  s.postings[0].m_Value = 5;
  s.postings[4].m_Type = POSTING_MISSION;
  s.postings[4].m_Value = 76;
  s.postings[4].m_Params.m_Param[3] = 2;
  for (int16_t& a : s.aliv) a = 1;
  s.aliv[14] = 0;
  const int32_t counters[ves::tools::SAVE_COUNTER_COUNT] = {12, 0, 85, 3, 22, 2, 60, 32};
  // The copy takes its length from the local array, so s.counters must hold at least
  // SAVE_COUNTER_COUNT values of 32 bits.
  std::memcpy(s.counters, counters, sizeof counters);
  s.clock = {4321, 75};
  s.timed = {1, 120, 100};
  return s;
}

TEST(VdataSave, DemoSlotAndFilledSlotListings) {
  ves::tools::ScratchDir dir(false);
  const std::string filled = dir.write("GAME03.IFF", ves::tools::write_save_file(filled_state(), "Half way"));
  const std::string demo = std::string(VES_DEMO_DIR) + "/saves/GAME03.IFF";  // an empty slot
  struct Case {
    std::string args;
    const char* golden;
  };
  for (const Case& c : {Case{"save " + demo, "save_empty.txt"}, Case{"save --json " + demo, "save_empty.json"},
                        Case{"save " + filled, "save_filled.txt"}, Case{"save --json " + filled, "save_filled.json"}}) {
    const auto r = run_vdata(c.args);
    // A failed run stops here, before its error text could be compared with a golden or, in update
    // mode, written over one.
    ASSERT_EQ(r.code, 0) << c.args << ": " << r.out;
    EXPECT_EQ(check_golden(c.golden, r.out), "") << c.args;
  }
}

TEST(VdataSave, MarksDamagedChunksAndSaysWhyTheGameRefuses) {
  ves::tools::ScratchDir dir(false);
  SaveState s = filled_state();
  // This count is what the expected refusal names. The short, long, missing and additional chunks
  // set up below are only marked in the listing.
  s.ships.m_Count = 40;
  ves::tools::SaveFileOptions odd;
  odd.omit = {"MOUN"};
  odd.sizes = {{"PLAY", 8}, {"PCOM", 424}};
  odd.extra = {{"XTRA", Bytes{1, 2, 3}}, {"LAND", Bytes{9, 0, 0, 0}}};
  const std::string path = dir.write("GAME05.IFF", ves::tools::write_save_file(s, "Odd", odd));
  auto r = run_vdata("save " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // Offsets that are not pinned split a line into two fragments, as for PCOM. PLAY keeps 8 bytes,
  // which still hold the credits. The location, 4 in the state, is listed as 0 because it lies
  // past them.
  for (const char* line : {"\n  PLAY at 304, 8 bytes, short\n", "\n  PCOM at ", ", 424 bytes, long\n",
                           "\n  XTRA at ", ", 3 bytes, unknown\n", ", 4 bytes, repeated\n", "\n  MOUN missing\n",
                           "\nrefused\n  GAME05.IFF: chunk PSHI: count 40 outside 0..19\n",
                           "\n  credits 48250\n  location 0\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  // The missing MOUN chunk gets its mark but no section of its own further down.
  EXPECT_EQ(r.out.find("mounts"), std::string::npos) << r.out;
  r = run_vdata("save --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* part : {"{\"id\": \"PLAY\", \"offset\": 304, \"size\": 8, \"short\": true}",
                           "{\"id\": \"MOUN\", \"missing\": true}",
                           "\"refused\": \"GAME05.IFF: chunk PSHI: count 40 outside 0..19\""}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }

  // A file cut short lists what lies before the cut and refuses the rest.
  Bytes cut = ves::tools::write_save_file(filled_state(), "Cut");
  // The FORM header keeps the length of the whole file, so it now claims more bytes than the 2000
  // that are left.
  cut.resize(2000);
  r = run_vdata("save " + dir.write("GAME06.IFF", cut));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\nrefused\n  GAME06.IFF: chunk FORM runs past the end of the file"), std::string::npos)
      << r.out;

  // Not a save at all, and no file: the game's messages and exit codes.
  r = run_vdata("save " + dir.write("GAME07.IFF", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'N', 'I', 'T'}));
  // The header is well formed, with a big-endian length of 4, and only its type INIT is wrong. The
  // output is the message alone, with no listing before it.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "GAME07.IFF: not a FORM SAVE\n");
  r = run_vdata("save " + dir.file("GAME08.IFF"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file: GAME08.IFF"), std::string::npos) << r.out;
  // Exit code 2 marks a command line without its file name, against 1 for a file that cannot be
  // read as a save.
  EXPECT_EQ(run_vdata("save").code, 2);
}

}  // namespace
