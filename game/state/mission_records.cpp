/*
 * Holds the mission slots and mission ships, and puts a slot or link back to its empty state. The
 * static asserts tie each field list to its saved size, so a field added to one alone stops the
 * build.
 */
#include <algorithm>
#include <iterator>

#include "game/state/missions.h"

MISSION_SLOT mission_slots[MISSION_SLOT_COUNT];
MISSION_OBJECT mission_objects[MISSION_OBJECT_COUNT];

static_assert(ves::record_size<MISSION_LINK>(mission_link_fields) == MISSION_LINK_SIZE);
static_assert(ves::record_size<MISSION_PARAMS>(mission_params_fields) == MISSION_PARAMS_SIZE);
static_assert(ves::record_size<MISSION_SLOT>(mission_slot_fields) == MISSION_SLOT_SIZE);
static_assert(ves::record_size<MISSION_OBJECT>(mission_object_fields) == MISSION_OBJECT_SIZE);

// Every field but the parameters and the pad bytes.
void reset_mission_slot(MISSION_SLOT& s) {
  // The member initialisers leave counter kinds, follow-ups and flag entries at 0, so even a new
  // slot needs this call to be empty.
  s.m_Reserved = -1;
  s.m_State = MISSION_FREE;
  s.m_ScriptNumber = s.m_FrameDeadline = s.m_LandingsLeft = -1;
  s.m_Answer = s.m_MissionSystem = s.m_ReleaseMode = 0;
  std::fill(std::begin(s.m_Counter), std::end(s.m_Counter), int16_t(0));
  std::fill(std::begin(s.m_CounterInUse), std::end(s.m_CounterInUse), int16_t(0));
  std::fill(std::begin(s.m_CounterKind), std::end(s.m_CounterKind), int16_t(-1));
  s.m_Needed = 0;
  for (int32_t k = 0; k < OUTCOME_COUNT; ++k) {
    // 0 would be a script offset, so no follow-up has its own value.
    s.m_FollowUp[k] = FOLLOW_UP_FREE;
    s.m_Reward[k] = s.m_Command35[k] = s.m_Command36[k] = s.m_Message[k] = s.m_Command33[k] = 0;
    // Flag 0 and gamevar 0 exist, hence -1 for an empty entry.
    std::fill(std::begin(s.m_FlagsSet[k]), std::end(s.m_FlagsSet[k]), -1);
    std::fill(std::begin(s.m_FlagsClear[k]), std::end(s.m_FlagsClear[k]), -1);
    std::fill(std::begin(s.m_GamevarIndex[k]), std::end(s.m_GamevarIndex[k]), -1);
    std::fill(std::begin(s.m_GamevarValue[k]), std::end(s.m_GamevarValue[k]), -1);
  }
  // Rewards are multiplied by this, so 0 would cancel them.
  s.m_RewardMultiplier = 1;
}

// A new link needs this too: its counters start at 0, a real counter index.
void reset_mission_link(MISSION_LINK& l) {
  l.m_Slot = -1;
  std::fill(std::begin(l.m_Counter), std::end(l.m_Counter), int16_t(-1));
  std::fill(std::begin(l.m_Value), std::end(l.m_Value), int16_t(0));
}
