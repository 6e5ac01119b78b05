// The scheduler, the flow opcodes and the tests: small programs assembled
// from text and run on a world with objects placed by hand.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "space/ai/strategies.h"
#include "tests/space/ai/strategy_fixture.h"

namespace {

using ves::test::StrategyTest;

constexpr int32_t SHIP = 40;
constexpr int16_t SHIP_TYPE = 19;  // its default strategy is 46

class Strategies : public StrategyTest {};

TEST_F(Strategies, LoopsCountTheirBody) {
  struct Case {
    const char* body;
    int frames;
    int16_t life;   // LIFE after the frames (it also counts down once a frame)
    int16_t level;  // LEV after the frames
  };
  const Case cases[] = {
      {"  loop 1\n  age 1\n  end_loop\n  yield\n  restart\n", 1, 98, 0},
      {"  loop 3\n  age 1\n  end_loop\n  yield\n  restart\n", 1, 96, 0},
      // Count 0 runs until a yield leaves it; the level stays pushed.
      {"  loop 0\n  age 1\n  yield\n  end_loop\n  restart\n", 3, 94, 1},
      // The inner loop's end falls through one level lower.
      {"  loop 2\n  loop 2\n  age 1\n  end_loop\n  end_loop\n  yield\n  restart\n", 1, 95, 0},
  };
  for (const Case& c : cases) {
    programs({{100, c.body}});
    SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
    o.m_Life = 100;
    frames(c.frames);
    EXPECT_EQ(o.m_Life, c.life) << c.body;
    EXPECT_EQ(o.m_Level, c.level) << c.body;
  }
}

TEST_F(Strategies, ReturnAtLevelZeroRestartsTheDefaultVariant) {
  programs({{100, "  return\n"}, {101, "  call 102 @back\n  restart\n"}, {102, "back:\n  return\n"}});
  struct Case {
    uint8_t loc;
    bool wingman;
    int16_t strategy;
    int16_t expect;
  };
  const Case cases[] = {
      {1, false, 100, 46},
      {0, false, 100, 47},
      {1, true, 100, 60},
      {0, true, 100, 61},
      // A return into an odd strategy while local switches to the even default.
      {1, false, 101, 46},
  };
  for (const Case& c : cases) {
    world->m_WingmanObject = c.wingman ? SHIP : -1;
    world->m_FrameCount = SHIP & 3;  // the parked one's turn
    SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, c.strategy, c.loc);
    world->m_fKeepRunning = 1;
    frames(1);
    EXPECT_EQ(o.m_Strat, c.expect) << int(c.loc) << c.wingman << c.strategy;
    EXPECT_EQ(o.m_Stage, 1) << "the new program ran up to its yield";
    EXPECT_EQ(o.m_Level, 0);
  }
}

TEST_F(Strategies, RelativeJumps) {
  // 9999 restarts, 0 goes on with the next instruction.
  programs({{100, "  age 1\n  op 6 0 0 0\n  age 1\n  yield\n  op 6 0 9999 0\n"}});
  SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
  o.m_Life = 100;
  frames(2);
  EXPECT_EQ(o.m_Life, 100 - 2 - 4);
  EXPECT_EQ(o.m_Stage, 4);
}

TEST_F(Strategies, TestsWithoutTheirSubject) {
  struct Case {
    const char* test;
    int16_t result;
  };
  const Case cases[] = {
      {"test_near target 10", 1}, {"test_same_nav leader", 0}, {"test_foe target", 0},
      {"test_target leader", 0},  {"test_leader target", 0},   {"test_near_leader_point 0 0 1000", 0},
      {"test_near_target_point 0 0 1000", 0},
  };
  for (const Case& c : cases) {
    for (int16_t before : {0, 1}) {
      programs({{100, std::string("  test_set ") + std::to_string(before) + "\n  " + c.test + "\n  yield\n  restart\n"}});
      SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
      frames(1);
      EXPECT_EQ(o.m_TestResult, c.result) << c.test << " after " << before;
    }
  }
}

TEST_F(Strategies, ASignalIsTakenOnceAndExpires) {
  programs({{100, "  test_signal 7\n  test_signal 7\n  yield\n  restart\n"}});
  SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
  o.m_Signal = 7;
  o.m_SignalTime = 50;
  frames(1);
  EXPECT_EQ(o.m_TestResult, 0) << "the first test took the signal";
  EXPECT_EQ(o.m_Signal, -1);
  // Parked, the countdown still runs every frame.
  o.m_Loc = 0;
  o.m_Strat = 1;
  o.m_Stage = 0;
  o.m_Signal = 3;
  o.m_SignalTime = 50;
  frames(49);
  EXPECT_EQ(o.m_Signal, 3);
  frames(1);
  EXPECT_EQ(o.m_Signal, -1);
}

TEST_F(Strategies, AParkedObjectRunsEveryFourthFrame) {
  programs({{101, "  age 1\n  yield\n  restart\n"}});
  SPACE_OBJECT& o = place(30, SHIP_TYPE, 101, 0);
  o.m_Life = 100;  // a parked object's life does not count down
  std::vector<int32_t> ran;
  for (int32_t f = 0; f < 8; ++f) {
    world->m_FrameCount = f;
    const int16_t before = o.m_Life;
    run_strategies(world.get());
    if (o.m_Life != before) ran.push_back(f);
  }
  EXPECT_EQ(ran, (std::vector<int32_t>{2, 6}));
}

TEST_F(Strategies, ATimedWaitTakesItsCountAndOneRuns) {
  programs({{100, "  wait_for 3\n  age 1\n  yield\n  restart\n"}});
  SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
  o.m_Life = 1000;
  frames(4);
  EXPECT_EQ(o.m_Life, 1000 - 4) << "four runs, each ending in the wait";
  frames(1);
  EXPECT_EQ(o.m_Life, 1000 - 5 - 1);
}

// The faults a program can meet at run time end with the strategy error.
TEST_F(Strategies, FaultsEndWithTheStrategyError) {
  struct Case {
    const char* what;
    const char* body;
    int16_t strategy;
    int16_t stage;
    int16_t saved;
  };
  const Case cases[] = {
      {"an eleventh push", "top:\n  call 100 @top\n  restart\n", 100, 0, 0},
      {"a loop end at level 0", "  end_loop\n  restart\n", 100, 0, 0},
      {"a stage past the end", "  yield\n  restart\n", 100, 2, 0},
      {"a strategy outside 0-173", "  yield\n  restart\n", 200, 0, 0},
      {"op 49's saved strategy", "  resume_saved\n", 100, 0, 300},
      {"a jump to itself", "  op 6 0 -1 0\n  restart\n", 100, 0, 0},
      {"op 76", "  fail\n", 100, 0, 0},
  };
  for (const Case& c : cases) {
    programs({{100, c.body}});
    SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, c.strategy);
    o.m_Stage = c.stage;
    o.m_SavedStrat = c.saved;
    EXPECT_EXIT(frames(1), testing::ExitedWithCode(1), "Strategy error - object Ship 40") << c.what;
  }
}

TEST_F(Strategies, AngerDecaysAndTurnsOnTheAggressor) {
  programs({});
  SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 0);
  SPACE_OBJECT& a = place(41, SHIP_TYPE, 0);
  a.m_Clan = 0;
  o.m_Misn.m_Slot = 3;
  o.m_Aggressor = 41;
  o.m_Anger = 2;
  o.m_Foe = 41;
  frames(1);
  EXPECT_EQ(o.m_Anger, 1);
  frames(1);
  EXPECT_EQ(o.m_Anger, 0);
  EXPECT_EQ(o.m_Foe, -1);
  EXPECT_EQ(o.m_Aggressor, 41) << "the aggressor stays";
  o.m_Anger = 150;
  frames(1);
  EXPECT_EQ(o.m_Anger, 100);
  EXPECT_EQ(o.m_Foe, 41);
  EXPECT_TRUE(called("mission_object_event 3 11 40"));
  // A neutral ship angered by a clan other than 2 or 3 sets clan 3 against it.
  EXPECT_EQ(world->m_ClanRelations[3][0], 15);
  // An aggressor word outside the object table (a base's screen y) is none.
  o.m_Anger = 150;
  o.m_Foe = -1;
  o.m_Aggressor = 320;
  frames(1);
  EXPECT_EQ(o.m_Foe, -1);
}

TEST_F(Strategies, TheTowedHoldNeverKeepsAngerAgainstThePlayer) {
  programs({});
  SPACE_OBJECT& h = place(SHIP, SHIP_TYPE, 0);
  place(41, SHIP_TYPE, 0).m_Clan = 0;
  world->m_HoldObject = SHIP;
  world->m_PlayerObject = 41;
  h.m_Aggressor = 41;
  h.m_Anger = 150;
  frames(1);
  EXPECT_EQ(h.m_Anger, 0);
  EXPECT_EQ(h.m_Foe, -1);
}

TEST_F(Strategies, ACarrierLaunchesAgainstThePlayer) {
  programs({});
  SPACE_OBJECT& c = place(SHIP, 11, 0);
  place(41, SHIP_TYPE, 0).m_Clan = 0;
  c.m_Aggressor = 41;
  c.m_Anger = 150;
  srand15(99);
  const int32_t pilot = 48 + rand15() % 10;  // drawn first
  const int32_t type = 112 + rand15() % 3;
  srand15(99);
  const auto launched = [&] {
    int32_t n = 0;
    for (const SPACE_OBJECT& o : world->m_Objects)
      n += o.m_Type == type && o.m_Pilot == pilot && o.m_Clan == 3 && o.m_Duration == DUR_LOCAL;
    return n;
  };
  frames(1);
  EXPECT_EQ(launched(), 1);
  EXPECT_EQ(c.m_Anger, 0);
  EXPECT_EQ(world->m_ClanRelations[3][0], 15);
  // Ten encounter ships, or no encounters, and nothing is launched.
  for (auto limit : {std::pair{10, 0}, std::pair{0, 1}}) {
    world->m_CarrierCooldown = 0;
    world->m_EncounterCount = limit.first;
    world->m_fNoEncounters = limit.second;
    c.m_Anger = 150;
    srand15(99);
    frames(1);
    EXPECT_EQ(launched(), 1);
  }
}

TEST_F(Strategies, ThePoliceScanTheHoldForContraband) {
  programs({});
  // A seed whose first number has its low 12 bits clear.
  uint32_t seed = 0;
  for (;; ++seed) {
    srand15(seed);
    if ((rand15() & 0xFFF) == 0) break;
  }
  for (int32_t commodity : {12, 30}) {
    copy_clan_relations(world.get());
    world->m_ClanRelations[3][0] = 0;
    ves::clear_placeholder_calls();
    SPACE_OBJECT& p = place(SHIP, SHIP_TYPE, 0);
    p.m_Clan = 3;
    place(41, 37, 0);
    world->m_HoldObject = 41;
    player_state.m_CargoSlotsUsed = 1;
    player_state.m_CargoCommodity[0] = commodity;
    srand15(seed);
    // Slot 41 goes first and draws nothing.
    frames(1);
    const bool contraband = commodity > 29;
    EXPECT_EQ(world->m_ClanRelations[3][0], contraband ? 15 : 0) << commodity;
    EXPECT_EQ(world->m_ClanRelations[0][3], contraband ? 15 : clan_relation_table[0][3]) << commodity;
    EXPECT_TRUE(called(contraband ? "say_pilot_line 40 7 1" : "say_pilot_line 40 5 1")) << commodity;
  }
}

TEST_F(Strategies, ChoosingAHostileTargetTakesTheWorstRelation) {
  programs({{100, "  choose_target\n  yield\n  restart\n"}});
  SPACE_OBJECT& o = place(SHIP, SHIP_TYPE, 100);
  o.m_Clan = 2;
  for (int32_t k : {50, 51, 52}) place(k, SHIP_TYPE, 0).m_Clan = int16_t(k - 46);  // clans 4, 5, 6
  world->m_ClanRelations[2][4] = 3;
  world->m_ClanRelations[2][5] = 9;
  world->m_ClanRelations[2][6] = 9;
  // Slot 40 (itself, relation 0) ties with the start and draws; 52 ties
  // with 51 and is taken when its number's low two bits are 0.
  int32_t later = 0;
  for (uint32_t seed = 1; seed < 12; ++seed) {
    o.m_Target = -1;
    srand15(seed);
    frames(1);
    srand15(seed);
    (void)rand15();
    const bool takes_later = (rand15() & 3) == 0;
    later += takes_later;
    EXPECT_EQ(o.m_Target, takes_later ? 52 : 51) << seed;
  }
  EXPECT_GT(later, 0);
  // No relation above 0: no target.
  world->m_ClanRelations[2][4] = world->m_ClanRelations[2][5] = world->m_ClanRelations[2][6] = 0;
  o.m_Target = -1;
  frames(1);
  EXPECT_EQ(o.m_Target, -1);
}

}  // namespace
