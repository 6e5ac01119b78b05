// Placeholder of the mission evaluation until missions are built: the call
// is logged and the slot keeps its state.
#include "engine/core/placeholder_log.h"
#include "game/state/missions.h"

int32_t evaluate_mission_slot(int32_t slot) {
  ves::placeholder_call("evaluate_mission_slot %d", slot);
  if (slot < 0 || slot >= MISSION_SLOT_COUNT) return -1;
  return mission_slots[slot].m_State == MISSION_FREE ? -1 : mission_slots[slot].m_State;
}
