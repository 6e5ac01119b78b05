// The game texts of the weapons' names, from their description tables; a
// kind outside a table names nothing (text 0).
#pragma once

#include <cstdint>

#include "space/geo/object_types.h"

inline int32_t missile_name_text(int32_t kind) {
  return kind >= 0 && kind < MISSILE_DESCRIPTION_COUNT ? missile_descriptions[kind].m_Values[0] : 0;
}
inline int32_t gun_name_text(int32_t kind) {
  return kind >= 0 && kind < GUN_DESCRIPTION_COUNT ? gun_descriptions[kind].m_Values[0] : 0;
}
inline int32_t countermeasure_name_text(int32_t kind) {
  const int32_t row = kind - FIRST_DESCRIBED_COUNTERMEASURE;
  return row >= 0 && row < COUNTERMEASURE_DESCRIPTION_COUNT ? countermeasure_descriptions[row].m_Values[0] : 0;
}
