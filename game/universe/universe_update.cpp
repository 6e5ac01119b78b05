// The arrival update: a landing counted, the mission slots' landings, the
// wingman gone and an empty hold cleared, then from univ.iff the news, the
// local prices, the goods on sale and the bulletin board.
#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "game/state/game_state.h"
#include "game/universe/sale_tables.h"
#include "game/universe/univ_records.h"
#include "game/universe/universe.h"

namespace {

// Locations 25 and above are the equipment and repair stops: no market.
constexpr int32_t FIRST_STOP_LOCATION = 25;
constexpr int32_t SHIP_SALE_FLAG = 126;  // + ship type

// Gameflow flag of item 0 and the sale table of each equipment list.
struct EQUIPMENT_SALE {
  int32_t m_FirstFlag;
  int32_t m_Count;
  const uint8_t (*m_Table)[SALE_LOCATION_COUNT];
};

const EQUIPMENT_SALE equipment_sales[EQUIPMENT_LIST_COUNT] = {
    {87, SALE_EQUIPMENT_COUNT, equipment_sale_table},
    {109, SALE_MISSILE_COUNT, missile_sale_table},
    {118, SALE_GUN_COUNT, gun_sale_table},
};

void count_landing_in_missions() {
  for (int32_t slot = 0; slot < MISSION_SLOT_COUNT; ++slot) {
    if (mission_slots[slot].m_State == MISSION_FREE) continue;
    --mission_slots[slot].m_LandingsLeft;
    evaluate_mission_slot(slot);
  }
}

void empty_hold_and_wingman() {
  PLAYER_STATE& p = player_state;
  p.m_Wingman = -1;
  if (p.m_HoldType != -1) return;
  p.m_CargoCapacity = 0;
  p.m_CargoSlotsUsed = 0;
  for (int32_t i = 0; i < CARGO_SLOT_COUNT; ++i) {
    p.m_CargoCommodity[i] = -1;
    p.m_CargoQuantity[i] = 0;
    p.m_CargoPrice[i] = 0;
  }
}

}  // namespace

void list_ships_on_sale(int32_t location) {
  ships_on_sale.m_Count = 0;
  for (int32_t t = 0; t < SALE_SHIP_COUNT; ++t)
    if ((test_gameflow_flag(SHIP_SALE_FLAG + t) && ship_sale_table[t][location]) || t == player_state.m_ShipType)
      ships_on_sale.m_Type[ships_on_sale.m_Count++] = t;
}

void list_equipment_on_sale(int32_t location) {
  for (int32_t l = 0; l < EQUIPMENT_LIST_COUNT; ++l) {
    const EQUIPMENT_SALE& sale = equipment_sales[l];
    EQUIPMENT_LIST& list = equipment_on_sale.m_Lists[l];
    list.m_Count = 0;
    for (int32_t item = 0; item < sale.m_Count; ++item)
      if (test_gameflow_flag(sale.m_FirstFlag + item) && sale.m_Table[item][location])
        list.m_Entry[list.m_Count++] = item;
  }
}

void update_universe(IFF_FILE* reader) {
  change_dir(game_settings.install_path.c_str());
  ++LAND;
  count_landing_in_missions();
  reader->iff_open_read(UNIV_FILE);
  if (!reader->iff_find_form(ID_BOOT, iff_form_from_start())) fatal_error("Univ IFF - form ID_BOOT");
  empty_hold_and_wingman();
  update_news(reader);
  const int32_t location = player_state.m_Location;
  if (location < FIRST_STOP_LOCATION && location != departure_location) update_prices(reader, location);
  list_ships_on_sale(location);
  list_equipment_on_sale(location);
  fill_mission_board();
  reader->iff_leave_form();
  reader->iff_close();
}
