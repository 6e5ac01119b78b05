// Missions read by the status pages and the texts: the count of running
// missions, the next running slot and the jumps between two systems.
#include <algorithm>

#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/geo/geography.h"

int32_t mission_jumps(int32_t from, int32_t to) {
  if (from < 0 || from >= NAV_POINT_COUNT || to < 0 || to >= NAV_POINT_COUNT) return 0;
  return std::max(route_hops(from, to), 0);
}

int32_t next_running_mission_slot(int32_t slot) {
  for (int32_t k = 1; k <= MISSION_SLOT_COUNT; ++k) {
    const auto s = int32_t(((int64_t{slot} + k) % MISSION_SLOT_COUNT + MISSION_SLOT_COUNT) % MISSION_SLOT_COUNT);
    if (mission_slots[s].m_State == MISSION_RUNNING) return s;
  }
  return -1;
}

int32_t count_active_missions() {
  int32_t n = 1;
  if (mission_slots[STORY_MISSION_SLOT].m_State == MISSION_RUNNING || gamevars[GAMEVAR_STORY_OBJECTIVE] != -1) ++n;
  for (int32_t s = 2; s < MISSION_SLOT_COUNT; ++s)
    if (mission_slots[s].m_State == MISSION_RUNNING) ++n;
  return n;
}
