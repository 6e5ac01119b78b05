// Values by the player's rank (0-15): the chance terms of gun fire and
// missile launches, the missile limit, the encounter limit and the agility
// term.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int32_t RANK_COUNT = 16;

struct RANK_ROW {
  int32_t m_GunChance;
  int32_t m_MissileChance;
  int32_t m_MissileLimit;
  int32_t m_EncounterLimit;
  int32_t m_Agility;
};

extern const RANK_ROW RANK_TABLE[RANK_COUNT];

// The row of the rank, the rank clamped to 0-15 (inline: the motion step
// asks for it for every object every frame).
inline const RANK_ROW& rank_row(int32_t rank) { return RANK_TABLE[std::clamp(rank, 0, RANK_COUNT - 1)]; }
