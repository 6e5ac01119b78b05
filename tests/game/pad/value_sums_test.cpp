// The worth sums on player records, mounts and market rows set by each
// case: ship wear, equipment per unit, cargo at local prices, the rank
// titles and the clamped total; and the mission count of the status page.
#include "game/pad/value_sums.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/state/missions.h"
#include "game/universe/universe.h"

namespace {

// The sums read global state, so each case starts from a player, mounts and market with nothing of
// value in them.
class ValueSums : public testing::Test {
 protected:
  void SetUp() override {
    player_state = PLAYER_STATE{};
    ship_mounts = SHIP_MOUNTS{};
    // Value-initialised entries are not yet empty mounts: those have kind -1.
    for (MOUNT_ENTRY(&list)[MOUNT_ENTRY_COUNT] : ship_mounts.m_Lists)
      for (MOUNT_ENTRY& e : list) e = {-1, 0};
    for (MARKET_ROW& row : market_rows) row = {};
  }
  static void ship(int32_t type, int32_t level) {
    player_state.m_ShipType = type;
    for (int32_t& s : player_state.m_Systems) s = level;
  }
  // Entry l becomes commodity l, priced by market row l, so {{10, 100}, {5, 40}} is worth 10 * 100
  // + 5 * 40 = 1200. Slots past the entries keep commodity -1, though all 5 count as used.
  static void hold(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    player_state.m_HoldType = 0;
    player_state.m_CargoSlotsUsed = 5;
    for (int32_t& c : player_state.m_CargoCommodity) c = -1;
    int32_t l = 0;
    for (auto [quantity, price] : entries) {
      player_state.m_CargoCommodity[l] = l;
      player_state.m_CargoQuantity[l] = quantity;
      market_rows[l].m_Price = price;
      ++l;
    }
  }
};

TEST_F(ValueSums, ShipEquipmentAndCargoInOneTable) {
  struct CASE {
    const char* m_Name;
    void (*m_Set)();
    int32_t (*m_Sum)();
    int32_t m_Value;
  };
  // One system at 0 costs 90000 - 85665 = 4335, and all of them 21675, five times that. The 426
  // for 16 units is no multiple of 16, so a price rounded per unit first would miss it.
  const CASE cases[] = {
      {"type 0 intact", [] { ship(0, 255); }, ship_value, 90000},
      {"type 0, system 0 at 0",
       [] {
         ship(0, 255);
         player_state.m_Systems[0] = 0;
       },
       ship_value, 85665},
      {"type 0, every system at 0", [] { ship(0, 0); }, ship_value, 68325},
      {"no ship", [] { player_state.m_Systems[0] = 0; }, ship_value, 0},
      {"row 17 with 4 units", [] { ship_mounts.m_Lists[0][3] = {17, 4}; }, equipment_value, 60},
      {"row 20 with 16 units", [] { ship_mounts.m_Lists[0][0] = {20, 16}; }, equipment_value, 426},
      {"a launcher and two guns",
       [] {
         ship_mounts.m_Lists[1][7] = {8, 1};
         ship_mounts.m_Lists[2][0] = {6, 2};
       },
       equipment_value, 33000},
      {"count 0 adds nothing", [] { ship_mounts.m_Lists[0][0] = {3, 0}; }, equipment_value, 0},
      // An empty mount's kind -1 has no row: it must not read before the table.
      {"kind -1 with a count", [] { ship_mounts.m_Lists[2][1] = {-1, 3}; }, equipment_value, 0},
      {"kind past the table", [] { ship_mounts.m_Lists[1][0] = {9, 3}; }, equipment_value, 0},
      {"cargo 10 at 100 and 5 at 40", [] { hold({{10, 100}, {5, 40}}); }, cargo_value, 1200},
      {"cargo past slots used",
       [] {
         // Only the first entry counts: 10 * 100, without the 200 of the second.
         hold({{10, 100}, {5, 40}});
         player_state.m_CargoSlotsUsed = 1;
       },
       cargo_value, 1000},
      {"no hold", [] { market_rows[0].m_Price = 100; }, cargo_value, 0},
      {"cargo beyond s32", [] { hold({{INT_MAX, 2}, {1, 1}}); }, cargo_value, INT_MAX},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.m_Name);
    // The framework runs SetUp once per test, not per row. Without this call the 60 of row 17 in
    // mount 3 would stay and turn the next row's 426 into 486.
    SetUp();
    c.m_Set();
    EXPECT_EQ(c.m_Sum(), c.m_Value);
  }
}

TEST_F(ValueSums, RankTitleIsTheLastRowReached) {
  // Pairs on both sides of a threshold: 59 kills still give 280, 60 give 281. From 3000 on the
  // title stays 289.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 279}, {19, 279}, {20, 280}, {59, 280}, {60, 281}, {2999, 288}, {3000, 289}, {INT_MAX, 289},
      // A saved game may hold kills below 0: they reach no row, row 0 is shown.
      {-5, 279}, {INT_MIN, 279},
  };
  for (auto [kills, text] : cases) EXPECT_EQ(rank_title_text(kills), text) << kills;
}

TEST_F(ValueSums, TotalIsCreditsPlusTheValuesClampedToS32) {
  ship(0, 255);
  hold({{10, 100}, {5, 40}});
  ship_mounts.m_Lists[0][3] = {17, 4};
  player_state.m_Credits = 13500;
  EXPECT_EQ(worth_total(), 13500 + 90000 + 1200 + 60);
  // Near the limit the sum would wrap negative in 32 bits.
  player_state.m_Credits = 2147483000;
  // The values add 91260 to the credits, which passes INT_MAX by 90613.
  EXPECT_EQ(worth_total(), INT_MAX);
  player_state.m_Credits = INT_MIN;
  // Ship, hold and mount are emptied so that nothing lifts the total off INT_MIN.
  ship(-1, 255);
  player_state.m_HoldType = -1;
  ship_mounts.m_Lists[0][3] = {-1, 0};
  EXPECT_EQ(worth_total(), INT_MIN);
}

TEST(ActiveMissions, SlotZeroAlwaysStoryByStateOrGamevarRandomByState) {
  struct CASE {
    int32_t m_States[MISSION_SLOT_COUNT];
    int32_t m_Gamevar46;
    int32_t m_Count;
  };
  // Slot 0 counts even when free. Slot 1 counts once, by state 1 or a gamevar of 3, also when both
  // hold. The others need state 1: {0, 0, 1, 2, 1} gives slots 0, 2 and 4, since state 2 is not
  // counted.
  const CASE cases[] = {
      {{0, 0, 0, 0, 0}, -1, 1},
      {{1, 0, 0, 0, 0}, -1, 1},
      {{0, 1, 0, 0, 0}, -1, 2},
      {{0, 0, 0, 0, 0}, 3, 2},
      {{0, 1, 0, 0, 0}, 3, 2},
      {{0, 0, 1, 2, 1}, -1, 3},
      {{1, 1, 1, 1, 1}, 0, 5},
  };
  for (const CASE& c : cases) {
    for (int32_t s = 0; s < MISSION_SLOT_COUNT; ++s) mission_slots[s].m_State = c.m_States[s];
    gamevars[GAMEVAR_STORY_OBJECTIVE] = c.m_Gamevar46;
    EXPECT_EQ(count_active_missions(), c.m_Count);
  }
}

}  // namespace
