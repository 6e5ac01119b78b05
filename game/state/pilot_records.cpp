/*
 * Builds wingman n's row from the header of pilot record n.
 */
#include "game/state/pilot_records.h"

WINGMAN_ROW wingman_table(int32_t n) {
  const int16_t* h = pilot_records[n].m_Header;
  WINGMAN_ROW row{};
  // Going through uint16_t keeps a negative low word's sign out of the high half: words -1 and 0
  // give 65535.
  row.m_Fee = int32_t(uint32_t(uint16_t(h[PILOT_WORD_FEE_LOW])) | uint32_t(uint16_t(h[PILOT_WORD_FEE_HIGH])) << 16);
  row.m_ShipType = h[PILOT_WORD_SHIP];
  row.m_Flag = h[PILOT_WORD_FLAG];
  for (int32_t k = 0; k < PILOT_SKILL_COUNT; ++k) row.m_Skills[k] = h[PILOT_WORD_SKILLS + k];
  return row;
}
