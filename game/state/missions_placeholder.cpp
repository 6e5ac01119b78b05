// Placeholder of the mission evaluation, events and operands until missions
// are built: evaluations are logged and the slot keeps its state; object
// events of a mission are logged; a posting's operands stay as they are and
// draw no random number.
#include "engine/core/placeholder_log.h"
#include "game/state/missions.h"

int32_t evaluate_mission_slot(int32_t slot) {
  ves::placeholder_call("evaluate_mission_slot %d", slot);
  if (slot < 0 || slot >= MISSION_SLOT_COUNT) return -1;
  return mission_slots[slot].m_State == MISSION_FREE ? -1 : mission_slots[slot].m_State;
}

void mission_object_event(MISSION_LINK* link, int32_t event, int32_t object) {
  if (link->m_Slot >= 0) ves::placeholder_call("mission_object_event %d %d %d", link->m_Slot, event, object);
}

void roll_mission_params(MISSION_PARAMS* params) {
  (void)params;
  ves::placeholder_call("roll_mission_params");
}
