// The fixed objects: each row of the base table becomes a parked object at
// every flight, in slots 0-28.
#include <cstring>

#include "game/flow/texts/game_texts.h"
#include "space/world/object_table.h"

namespace {

constexpr int16_t TYPE_CLAN_6_STATION = 15;
constexpr int16_t TYPE_CLAN_7_STATION = 16;

}  // namespace

void create_fixed_objects(SPACE_WORLD* world) {
  for (int32_t b = 0; b < BASE_COUNT; ++b) {
    const BASE_ROW& row = base_table[b];
    const GEO_CELL cell = base_cell(b);
    // Pilot -1 selects the type's default pilot. A row that creates nothing leaves no gap, because
    // the next base takes the lowest free slot.
    const int32_t slot = create_parked_object(world, row.m_Type, -1, CLAN_FIXED, -1, cell.x, cell.y, cell.z);
    if (slot < 0) continue;
    SPACE_OBJECT& o = world->m_Objects[slot];
    std::strncpy(o.m_Id, game_text(row.m_NameText), OBJECT_ID_SIZE - 1);
    // strncpy adds no NUL when the name fills the field, so the last byte is set by hand.
    o.m_Id[OBJECT_ID_SIZE - 1] = 0;
    o.m_Formation = 1;
    if (row.m_Type >= 11 && row.m_Type <= 14) o.m_Role = ROLE_LANDING_STATION;
    // These two types replace CLAN_FIXED with a clan of their own and drop the formation set
    // above.
    if (row.m_Type == TYPE_CLAN_6_STATION) {
      o.m_Formation = 0;
      o.m_Clan = 6;
    } else if (row.m_Type == TYPE_CLAN_7_STATION) {
      o.m_Formation = 0;
      o.m_Clan = 7;
    }
  }
}
