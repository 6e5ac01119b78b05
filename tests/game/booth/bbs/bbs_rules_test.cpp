// The bulletin board's rules: the statuses the board shows, and what
// accepting a hold, a wingman and a mission does to the player's record,
// the postings and the mission slots.
#include "game/booth/bbs/bbs_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/placeholder_log.h"
#include "game/booth/ship_types.h"
#include "game/state/missions.h"
#include "game/state/pilot_records.h"

namespace {

// Marks a cargo slot as unused. The commodity alone decides this: a slot with EMPTY and a quantity
// of 7 still counts as free.
constexpr int32_t EMPTY = -1;

struct ENTRY {
  int32_t commodity, quantity, price;
};

// The rules work on global state (player_state, mission_slots, bbs_postings and the placeholder
// log), so the fixture clears all four before a test. Without that, a slot left running or a
// posting left taken would carry over into the next one.
class BoardRules : public testing::Test {
 protected:
  void SetUp() override {
    player_state = PLAYER_STATE{};
    for (MISSION_SLOT& s : mission_slots) s = MISSION_SLOT{};
    for (BBS_POSTING& p : bbs_postings) p = BBS_POSTING{};
    ves::clear_placeholder_calls();
  }
  // Hold type h (its slots and capacity) holding the entries in order.
  static void hold(int32_t h, const std::vector<ENTRY>& entries) {
    player_state.m_HoldType = h;
    player_state.m_CargoSlotsUsed = hold_type_row(h).m_HoldSlots;
    player_state.m_CargoCapacity = hold_type_row(h).m_HoldCapacity;
    // Writes every slot up to CARGO_SLOT_COUNT, those past the given entries as EMPTY, so no cargo
    // of an earlier case is counted.
    for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) {
      const ENTRY e = l < int32_t(entries.size()) ? entries[size_t(l)] : ENTRY{EMPTY, 0, 0};
      player_state.m_CargoCommodity[l] = e.commodity;
      player_state.m_CargoQuantity[l] = e.quantity;
      player_state.m_CargoPrice[l] = e.price;
    }
  }
};

// Each refused case isolates one limit. 200 + 50 units equal hold 0's capacity of 250 and pass,
// 200 + 51 do not; the six goods weigh only six units, so there the slot count alone refuses.
TEST_F(BoardRules, AHoldIsTakenWhenTheCargoFitsItsSlotsAndCapacityAndCompactedFree) {
  struct CASE {
    const char* what;
    int32_t from;  // hold type before
    std::vector<ENTRY> entries;
    int32_t to;
    bool taken;
  };
  // Hold 0 has 5 slots and 250 units, hold 5 10 slots and 1,500 units.
  const CASE cases[] = {
      {"two goods in hold 1 fit hold 0", 1, {{EMPTY, 0, 0}, {3, 10, 40}, {EMPTY, 0, 0}, {5, 2, 120}}, 0, true},
      {"250 units fit hold 0", 5, {{1, 200, 5}, {2, 50, 6}}, 0, true},
      {"251 units do not", 5, {{1, 200, 5}, {2, 51, 6}}, 0, false},
      {"300 units do not", 5, {{1, 300, 5}}, 0, false},
      {"six used slots do not fit five",
       5,
       {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {6, 1, 1}, {7, 1, 1}},
       0,
       false},
      {"a larger hold from none", -1, {}, 5, true},
  };
  for (const CASE& c : cases) {
    // SetUp is run again by hand because all the cases share one test body; each must start from a
    // cleared record.
    SetUp();
    // A from of -1 stands for no hold, so hold() is skipped, as it would look up a row for type
    // -1; only the cargo slots are emptied.
    if (c.from >= 0)
      hold(c.from, c.entries);
    else
      for (int32_t& e : player_state.m_CargoCommodity) e = EMPTY;
    // A fixed sum that must be unchanged whether the hold is accepted or refused.
    player_state.m_Credits = 100;
    // Copied after the case is set up and before the call, so a refusal can be compared with the
    // hold the player had.
    const PLAYER_STATE before = player_state;
    EXPECT_EQ(accept_hold(player_state, c.to), c.taken) << c.what;
    EXPECT_EQ(player_state.m_Credits, 100) << c.what << ": the rent is due at take-off";
    if (!c.taken) {
      EXPECT_EQ(player_state.m_HoldType, before.m_HoldType) << c.what;
      continue;
    }
    // Type, slots and capacity are stored separately in the record and must change together; the
    // last two come from the new type's row.
    EXPECT_EQ(player_state.m_HoldType, c.to) << c.what;
    EXPECT_EQ(player_state.m_CargoSlotsUsed, hold_type_row(c.to).m_HoldSlots) << c.what;
    EXPECT_EQ(player_state.m_CargoCapacity, hold_type_row(c.to).m_HoldCapacity) << c.what;
  }
}

TEST_F(BoardRules, CompactingMovesTheUsedSlotsToTheFrontInTheirOrder) {
  // The third slot is EMPTY but carries quantity 7 and price 7, which shows that leftovers in an
  // unused slot are dropped and not moved forward.
  hold(1, {{EMPTY, 0, 0}, {3, 10, 40}, {EMPTY, 7, 7}, {5, 2, 120}});
  ASSERT_TRUE(accept_hold(player_state, 0));
  EXPECT_EQ(player_state.m_CargoSlotsUsed, 5);
  EXPECT_EQ(player_state.m_CargoCapacity, 250);
  // Good 3 moves from slot 1 to 0 and good 5 from slot 3 to 1, and everything behind them becomes
  // EMPTY.
  const int32_t want[CARGO_SLOT_COUNT] = {3, 5, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY};
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) EXPECT_EQ(player_state.m_CargoCommodity[l], want[l]) << l;
  EXPECT_EQ(player_state.m_CargoQuantity[0], 10);
  EXPECT_EQ(player_state.m_CargoPrice[0], 40);
  // Quantity and price must travel with their commodity: slot 1 now holds the 2 units at 120 of
  // good 5, not the 7 and 7 of the unused slot.
  EXPECT_EQ(player_state.m_CargoQuantity[1], 2);
  EXPECT_EQ(player_state.m_CargoPrice[1], 120);
}

// The old wingman's half fee counts toward the new one. With 1,000 credits and an old fee of 400,
// 1,000 + 200 - 900 leaves 300; with 699 the sum is 899, one short of 900, and nothing changes. In
// the last case 1,000 + 450 would be enough, so it is refused only because he is already hired.
TEST_F(BoardRules, AWingmanIsHiredWithHalfTheFeeOfTheOneHeReplacesBack) {
  struct CASE {
    const char* what;
    int32_t credits, hired, hired_fee, n, fee;
    bool taken;
    int32_t credits_after;
  };
  const CASE cases[] = {
      {"1,000 credits, old fee 400, new 900", 1000, 0, 400, 1, 900, true, 300},
      {"exactly enough without one", 900, -1, 0, 1, 900, true, 0},
      {"one credit short", 699, 0, 400, 1, 900, false, 699},
      {"the one already hired is not hired again", 1000, 1, 900, 1, 900, false, 1000},
  };
  for (const CASE& c : cases) {
    player_state.m_Credits = c.credits;
    // A value of -1 means no wingman is hired; that case passes an old fee of 0, so nothing is
    // refunded.
    player_state.m_Wingman = c.hired;
    EXPECT_EQ(hire_wingman(player_state, c.n, c.fee, c.hired_fee), c.taken) << c.what;
    EXPECT_EQ(player_state.m_Credits, c.credits_after) << c.what;
    // A refusal must leave the current wingman in place, as well as the credits.
    EXPECT_EQ(player_state.m_Wingman, c.taken ? c.n : c.hired) << c.what;
  }
}

TEST_F(BoardRules, ThePurchasePowerAndTheTableOfFeesAgree) {
  player_state.m_Credits = 1000;
  player_state.m_Wingman = 0;
  // The fees are read from the table, so the test keeps holding when the table's numbers change.
  const int32_t old_fee = wingman_table(0).m_Fee, fee = wingman_table(1).m_Fee;
  EXPECT_EQ(pilot_purchase_power(player_state), 1000 + old_fee / 2);
  // The expected answer is worked out from the fees, so either outcome is accepted as long as it
  // agrees with the purchase power.
  ASSERT_EQ(accept_wingman(player_state, 1), 1000 + old_fee / 2 >= fee);
  // Hiring him again does nothing (it would only charge half his fee).
  const int32_t credits = player_state.m_Credits;
  // Uses whoever is hired at this point, wingman 1 after an acceptance or 0 after a refusal, so
  // the check works on both paths.
  EXPECT_FALSE(accept_wingman(player_state, player_state.m_Wingman));
  EXPECT_EQ(player_state.m_Credits, credits);
}

// Accepting copies the posting's parameters into the slot, starts the script named by m_Value
// there and marks both as in use.
TEST_F(BoardRules, AMissionStartsInTheFirstFreeBoardSlotWithThePostingsParameters) {
  BBS_POSTING& p = bbs_postings[4];
  p.m_Type = POSTING_MISSION;
  p.m_Value = 96;
  for (int32_t i = 0; i < MISSION_PARAM_COUNT; ++i) p.m_Params.m_Param[i] = 10 + i;
  // Slots 0 and 1 are free on purpose: a search that began at 0 would take one of them, and the
  // checks on slot 2 would fail.
  mission_slots[0].m_State = mission_slots[1].m_State = MISSION_FREE;  // not board slots
  ASSERT_TRUE(accept_mission(p));
  EXPECT_EQ(p.m_Status, POSTING_TAKEN);
  for (int32_t i = 0; i < MISSION_PARAM_COUNT; ++i) EXPECT_EQ(mission_slots[2].m_Params.m_Param[i], 10 + i) << i;
  // The script call is seen through the placeholder log; 96 is the posting's m_Value and 2 the
  // chosen slot. The exact match also proves that it was started only once.
  EXPECT_EQ(ves::placeholder_calls(), std::vector<std::string>{"run_mission_script 96 slot 2 keep 0"});
  EXPECT_EQ(mission_slots[2].m_State, MISSION_RUNNING);
  // Taken: a second accept does nothing.
  ves::clear_placeholder_calls();
  // The posting's status stops this call, although slots 3 and 4 are still free.
  EXPECT_FALSE(accept_mission(p));
  EXPECT_TRUE(ves::placeholder_calls().empty());
}

TEST_F(BoardRules, WithEveryBoardSlotBusyAMissionIsNeitherStartedNorLeftAvailable) {
  // Slots 2 to 4 are the whole range open to the board, so filling these three leaves no room for
  // a mission.
  for (int32_t s = 2; s <= 4; ++s) mission_slots[s].m_State = MISSION_RUNNING;
  bbs_postings[0] = {POSTING_MISSION, 72, POSTING_AVAILABLE, {}, {}};
  bbs_postings[1] = {POSTING_MISSION, 76, POSTING_TAKEN, {}, {}};
  // A copy is offered, so the posting on the board is untouched until update_posting_statuses
  // runs.
  BBS_POSTING before = bbs_postings[0];
  EXPECT_FALSE(accept_mission(before));
  EXPECT_EQ(before.m_Status, POSTING_AVAILABLE);
  EXPECT_TRUE(ves::placeholder_calls().empty());
  // The update turns an available mission to unavailable when no slot is free, but leaves one
  // already taken as it is.
  update_posting_statuses(bbs_postings, player_state);
  EXPECT_EQ(bbs_postings[0].m_Status, POSTING_UNAVAILABLE);
  EXPECT_EQ(bbs_postings[1].m_Status, POSTING_TAKEN);
  // A slot freed later does not make it available again.
  mission_slots[3].m_State = MISSION_FREE;
  update_posting_statuses(bbs_postings, player_state);
  EXPECT_EQ(bbs_postings[0].m_Status, POSTING_UNAVAILABLE);
}

// For holds and wingmen the status is worked out anew from the player's record, whatever it was
// before: hold 3 goes from taken to available and wingman 6 from unavailable to available. The
// mission stays available because the board slots are free.
TEST_F(BoardRules, ThePlayersHoldAndWingmanAreCurrentAndTheOthersAvailable) {
  player_state.m_HoldType = 2;
  player_state.m_Wingman = 7;
  bbs_postings[0] = {POSTING_HOLD, 2, POSTING_AVAILABLE, {}, {}};
  bbs_postings[1] = {POSTING_HOLD, 3, POSTING_TAKEN, {}, {}};
  bbs_postings[2] = {POSTING_WINGMAN, 7, POSTING_AVAILABLE, {}, {}};
  bbs_postings[3] = {POSTING_WINGMAN, 6, POSTING_UNAVAILABLE, {}, {}};
  bbs_postings[4] = {POSTING_MISSION, 80, POSTING_AVAILABLE, {}, {}};
  update_posting_statuses(bbs_postings, player_state);
  const int32_t want[5] = {POSTING_TAKEN, POSTING_AVAILABLE, POSTING_TAKEN, POSTING_AVAILABLE, POSTING_AVAILABLE};
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(bbs_postings[k].m_Status, want[k]) << k;
}

}  // namespace
