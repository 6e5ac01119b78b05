// Missions: the five mission slots and their evaluation.
//
// Slot roles: 0 side missions of scene scripts, 1 the story missions (the
// plot triggers start them), 2-4 bulletin-board and encounter missions.
#pragma once

#include <cstdint>

constexpr int32_t MISSION_SLOT_COUNT = 5;
constexpr int32_t STORY_MISSION_SLOT = 1;

// Mission slot states.
constexpr int32_t MISSION_FREE = 0;
constexpr int32_t MISSION_RUNNING = 1;
constexpr int32_t MISSION_SUCCEEDED = 2;
constexpr int32_t MISSION_FAILED = 3;

struct MISSION_SLOT {
  int32_t m_Reserved = -1;
  int32_t m_State = MISSION_FREE;
  int32_t m_ScriptNumber = -1;   // follow-ups are relative to it
  int32_t m_FrameDeadline = -1;  // flight frames
  int32_t m_LandingsLeft = -1;   // decremented at each arrival; fails at 0
};

extern MISSION_SLOT mission_slots[MISSION_SLOT_COUNT];

// Evaluates the slot; its state afterwards, -1 for a free slot.
int32_t evaluate_mission_slot(int32_t slot);
