// The departure record: kill rank, worth rank in 64 bits, the minimum rank
// and the cap at 15, the departure place and the flight's clan relations.
#include <gtest/gtest.h>

#include <climits>

#include "game/pad/value_sums.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "space/geo/geography.h"
#include "space/world/space_world.h"

namespace {

class Departure : public testing::Test {
 protected:
  void SetUp() override {
    player_state = PLAYER_STATE{};
    ship_mounts = SHIP_MOUNTS{};
    // Kind 0 is a real equipment row, so zeroed mounts would not be empty ones; -1 marks a mount
    // as empty.
    for (MOUNT_ENTRY(&list)[MOUNT_ENTRY_COUNT] : ship_mounts.m_Lists)
      for (MOUNT_ENTRY& e : list) e = {-1, 0};
    for (MARKET_ROW& row : market_rows) row = {};
  }
};

TEST_F(Departure, KillRankCountsTheThresholdsReached) {
  // The pairs sit on both sides of a threshold: 19 kills give rank 1 and 20 give rank 2. No kills
  // already count as rank 1, and only a negative number gives 0.
  const std::pair<int32_t, int32_t> cases[] = {{INT_MIN, 0}, {-1, 0},   {0, 1},     {19, 1},
                                               {20, 2},      {2999, 10}, {3000, 11}, {INT_MAX, 11}};
  for (auto [kills, rank] : cases) EXPECT_EQ(kill_rank(kills), rank) << kills;
}

TEST_F(Departure, RankIsTheLargestOfKillsWorthAndMinimumAtMost15) {
  struct CASE {
    int32_t m_Kills, m_Credits, m_Minimum, m_ShipType, m_Rank;
  };
  const CASE cases[] = {
      {20, 0, 0, -1, 2},               // kills alone
      {0, 200000, 0, -1, 15},          // worth 16, capped
      {0, 12500 * 5, 0, -1, 5},        // 62500 x 16 / 200000
      {20, 0, 7, -1, 7},               // the minimum wins
      {3000, 0, 3, -1, 11},            // kills win
      {-5, INT_MAX, 0, 0, 15},         // credits and the ship's value pass 2^31
      {0, INT_MIN, 0, 0, 1},           // a worth far below 0 leaves the kill rank
  };
  for (const CASE& c : cases) {
    // Starts each case from cleared globals, so nothing carries over from the case before.
    SetUp();
    player_state.m_Kills = c.m_Kills;
    player_state.m_Credits = c.m_Credits;
    player_state.m_MinimumRank = c.m_Minimum;
    player_state.m_ShipType = c.m_ShipType;
    for (int32_t& s : player_state.m_Systems) s = 255;
    // No case expects 99, so a departure that left the rank unwritten would fail.
    player_state.m_Rank = 99;
    record_departure();
    EXPECT_EQ(player_state.m_Rank, c.m_Rank) << c.m_Kills << " " << c.m_Credits << " " << c.m_Minimum;
  }
}

TEST_F(Departure, WorthRankSumsPast32Bits) {
  player_state.m_Credits = INT_MAX;
  player_state.m_ShipType = 0;
  for (int32_t& s : player_state.m_Systems) s = 255;
  // The sum is widened before the addition, because INT_MAX plus a ship's value does not fit in 32
  // bits. The credits alone give 2147483647 x 16 / 200000 = 171798, so worth_rank() itself is not
  // capped; the limit of 15 applies to the recorded rank.
  EXPECT_EQ(worth_rank(), (int64_t{INT_MAX} + ship_value()) * 16 / 200000);
}

TEST_F(Departure, RecordsThePlaceAndTheFlightsClanRelations) {
  player_state.m_Location = 5;
  // Neither this -1 nor the 12345 below is an expected result, so the checks pass only if the
  // departure writes the place and every relation.
  departure_location = -1;
  for (auto& row : space_world.m_ClanRelations)
    for (int32_t& r : row) r = 12345;
  record_departure();
  EXPECT_EQ(departure_location, 5);
  for (int32_t a = 0; a < CLAN_COUNT; ++a)
    for (int32_t b = 0; b < CLAN_COUNT; ++b) EXPECT_EQ(space_world.m_ClanRelations[a][b], clan_relation_table[a][b]);
}

}  // namespace
