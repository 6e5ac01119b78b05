// Placeholder of the mission script runner until it is built: the call is
// logged and the slot starts running the script as a script's start does
// (number, 4 landings left), with no commands run.
#include "engine/core/placeholder_log.h"
#include "game/script/mission_script.h"
#include "game/state/missions.h"

int32_t run_mission_script(int32_t n, int32_t slot, int32_t keep_system) {
  ves::placeholder_call("run_mission_script %d slot %d keep %d", n, slot, keep_system);
  if (slot < 0 || slot >= MISSION_SLOT_COUNT) return 0;
  MISSION_SLOT& s = mission_slots[slot];
  s.m_State = MISSION_RUNNING;
  s.m_ScriptNumber = n;
  s.m_LandingsLeft = 4;
  s.m_FrameDeadline = 180000;
  return 0;
}
