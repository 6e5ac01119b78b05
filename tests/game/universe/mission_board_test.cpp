// The bulletin board of an arrival, seeded: which postings appear, their
// values, the reset of the repeatable missions and the boards that cannot be
// filled.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/state/game_state.h"
#include "game/state/mission_offers.h"
#include "game/universe/universe.h"

namespace {

// First flags of two runs: wingman w can be hired while flag 144 + w is set, and mission l counts
// as done once flag 220 + l is set.
constexpr int32_t WINGMAN_FLAG = 144, MISSION_FLAG = 220;

class MissionBoard : public testing::Test {
 protected:
  // Leaves a board with nothing in its way: all 26 wingmen for hire, no mission done, every slot
  // free and a rank above the lowest that gets missions. Each test then takes away what it is
  // about.
  void SetUp() override {
    for (uint16_t& w : gameflow_flags) w = 0;
    for (int32_t w = 0; w < 26; ++w) set_gameflow_flag(WINGMAN_FLAG + w, 1);
    for (MISSION_SLOT& s : mission_slots) s.m_State = MISSION_FREE;
    player_state.m_Rank = 5;
    for (int32_t l = 0; l < MISSION_OFFER_COUNT; ++l) m_Offers[l] = {1000, 0, l % 10 == 0};
  }

  int32_t count(int32_t type) const {
    int32_t n = 0;
    for (const BBS_POSTING& b : bbs_postings) n += b.m_Type == type;
    return n;
  }

  // Rows 0, 10, ... 90 may be offered again.
  MISSION_OFFER_ROW m_Offers[MISSION_OFFER_COUNT] = {};
};

TEST_F(MissionBoard, AHoldAndAWingmanAlwaysAndValuesDistinct) {
  // The mix of postings depends on the draws, so the rules are checked over many seeds; the seed
  // is printed to replay a failure.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    srand15(seed);
    fill_mission_board(m_Offers);
    EXPECT_GE(count(POSTING_HOLD), 1) << seed;
    EXPECT_GE(count(POSTING_WINGMAN), 1) << seed;
    EXPECT_GE(count(POSTING_MISSION), 1) << seed;
    EXPECT_EQ(count(POSTING_NONE), 0) << seed;
    std::set<int32_t> wingmen, missions;
    for (const BBS_POSTING& b : bbs_postings) {
      EXPECT_EQ(b.m_Status, 0);
      if (b.m_Type == POSTING_HOLD) {
        EXPECT_GE(b.m_Value, 0);
        EXPECT_LT(b.m_Value, 6);
      } else if (b.m_Type == POSTING_WINGMAN) {
        // insert() reports false for a value already present, which catches the same wingman
        // posted twice. Holds have no such check here, since more than six hold postings must
        // repeat a kind.
        EXPECT_TRUE(wingmen.insert(b.m_Value).second) << seed;
        EXPECT_LT(b.m_Value, 26);
      } else {
        EXPECT_TRUE(missions.insert(b.m_Value).second) << seed;
        // A mission's value is 72 + 4 x its row, so 468 is row 99, the last.
        EXPECT_EQ((b.m_Value - 72) % 4, 0);
        EXPECT_GE(b.m_Value, 72);
        EXPECT_LE(b.m_Value, 468);
      }
    }
  }
}

TEST_F(MissionBoard, HoldKindsDifferWhileTheyCan) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    srand15(seed);
    fill_mission_board(m_Offers);
    std::set<int32_t> holds;
    for (const BBS_POSTING& b : bbs_postings)
      if (b.m_Type == POSTING_HOLD) holds.insert(b.m_Value);
    // Three hold postings must show three kinds, while seven can show only the six there are.
    EXPECT_EQ(int32_t(holds.size()), std::min(count(POSTING_HOLD), 6)) << seed;
  }
}

TEST_F(MissionBoard, NoMissionBelowRankTwoOrWithoutAFreeSlot) {
  struct CASE {
    int32_t rank;
    int32_t running;  // slots 2 to 2 + running - 1 run
  };
  // The case with running slots comes last because slots are not freed between cases. It fills
  // slots 2, 3 and 4, which leaves no room for a mission even at rank 7.
  for (const CASE c : {CASE{1, 0}, CASE{0, 0}, CASE{7, 3}}) {
    player_state.m_Rank = c.rank;
    for (int32_t s = 2; s < 2 + c.running; ++s) mission_slots[s].m_State = MISSION_RUNNING;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      srand15(seed);
      fill_mission_board(m_Offers);
      EXPECT_EQ(count(POSTING_MISSION), 0) << c.rank << " " << seed;
      EXPECT_EQ(count(POSTING_NONE), 0);
    }
  }
  // Slots 0 and 1 do not count.
  player_state.m_Rank = 2;
  for (int32_t s = 0; s < 2; ++s) mission_slots[s].m_State = MISSION_RUNNING;
  // Slots 2 and 3 still run from the last case, so this one free slot is enough for a mission to
  // be posted.
  mission_slots[4].m_State = MISSION_FREE;
  srand15(1);
  fill_mission_board(m_Offers);
  EXPECT_GE(count(POSTING_MISSION), 1);
}

TEST_F(MissionBoard, WithEveryMissionDoneTheRepeatableOnesReopen) {
  for (int32_t l = 0; l < MISSION_OFFER_COUNT; ++l) set_gameflow_flag(MISSION_FLAG + l, 1);
  srand15(2);
  fill_mission_board(m_Offers);
  ASSERT_GE(count(POSTING_MISSION), 1);
  for (const BBS_POSTING& b : bbs_postings)
    if (b.m_Type == POSTING_MISSION) {
      // Value 112 is row (112 - 72) / 4 = 10, a repeatable one; 116 would be row 11 and fail.
      EXPECT_EQ((b.m_Value - 72) / 4 % 10, 0) << b.m_Value;
    }
  // Reopening clears the done flags of the repeatable rows only; the other ninety stay done.
  for (int32_t l = 0; l < MISSION_OFFER_COUNT; ++l)
    EXPECT_EQ(test_gameflow_flag(MISSION_FLAG + l) != 0, l % 10 != 0) << l;
}

// Each of these boards used to draw for ever.
TEST_F(MissionBoard, BoardsThatCannotBeFilledLeaveEmptyPostings) {
  // One wingman to hire: a second wingman posting stays empty.
  for (int32_t w = 1; w < 26; ++w) set_gameflow_flag(WINGMAN_FLAG + w, 0);
  // Records that at least one seed asked for a second wingman. Without it the loop could pass
  // without reaching the case it is for.
  bool two_asked = false;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    srand15(seed);
    fill_mission_board(m_Offers);
    int32_t wingmen = 0;
    for (const BBS_POSTING& b : bbs_postings)
      if (b.m_Type == POSTING_WINGMAN) {
        ++wingmen;
        EXPECT_EQ(b.m_Value, 0);
      }
    EXPECT_EQ(wingmen, 1) << seed;
    two_asked |= count(POSTING_NONE) > 0;
  }
  EXPECT_TRUE(two_asked);
  // Every mission done and none repeatable: no mission posting.
  for (int32_t l = 0; l < MISSION_OFFER_COUNT; ++l) set_gameflow_flag(MISSION_FLAG + l, 1);
  // A zeroed table marks no row as repeatable, so with every mission done there is nothing to
  // reopen.
  const MISSION_OFFER_ROW none[MISSION_OFFER_COUNT] = {};
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    srand15(seed);
    fill_mission_board(none);
    EXPECT_EQ(count(POSTING_MISSION), 0) << seed;
    EXPECT_GE(count(POSTING_NONE), 1) << seed;
  }
}

TEST_F(MissionBoard, TheDemoTableOffersItsRepeatableMissions) {
  for (int32_t l = 0; l < MISSION_OFFER_COUNT; ++l) set_gameflow_flag(MISSION_FLAG + l, 1);
  srand15(8);
  fill_mission_board();
  for (const BBS_POSTING& b : bbs_postings)
    if (b.m_Type == POSTING_MISSION) {
      // The value is turned back into a row of the built-in table, which is used when no table is
      // passed.
      EXPECT_NE(mission_offer_table[(b.m_Value - 72) / 4].m_Flag, 0);
    }
}

}  // namespace
