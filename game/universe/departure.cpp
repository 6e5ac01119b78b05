// The departure record at take-off: where the flight starts, the player's
// rank from kills and worth, and the clan relations the flight starts from.
#include <algorithm>

#include "game/pad/value_sums.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "space/ai/strategies.h"
#include "space/world/space_world.h"

namespace {

constexpr int64_t WORTH_RANK_STEPS = 16, WORTH_RANK_SPAN = 200000;
constexpr int32_t RANK_MAX = 15;

}  // namespace

int32_t kill_rank(int32_t kills) {
  int32_t rank = 0;
  for (int32_t r = 0; r < KILL_RANK_COUNT; ++r)
    if (kill_rank_table[r].m_Kills <= kills) ++rank;
  return rank;
}

int64_t worth_rank() {
  const int64_t worth =
      int64_t{cargo_value()} + player_state.m_Credits + int64_t{ship_value()} + int64_t{equipment_value()};
  return worth * WORTH_RANK_STEPS / WORTH_RANK_SPAN;
}

void record_departure() {
  departure_location = int16_t(player_state.m_Location);
  const int64_t rank = std::max({int64_t{kill_rank(player_state.m_Kills)}, worth_rank(),
                                 int64_t{player_state.m_MinimumRank}});
  player_state.m_Rank = int32_t(std::min(rank, int64_t{RANK_MAX}));
  copy_clan_relations(&space_world);
}
