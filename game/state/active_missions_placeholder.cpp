// Placeholder of the mission count until missions are built, counting as
// the missions will.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"

int32_t count_active_missions() {
  ves::placeholder_call("count_active_missions");
  int32_t n = 1;
  if (mission_slots[STORY_MISSION_SLOT].m_State == MISSION_RUNNING || gamevars[GAMEVAR_STORY_OBJECTIVE] != -1) ++n;
  for (int32_t s = 2; s < MISSION_SLOT_COUNT; ++s)
    if (mission_slots[s].m_State == MISSION_RUNNING) ++n;
  return n;
}
