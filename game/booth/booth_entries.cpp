/*
 * Each entry hands run_booth_entry a function to run between setup and release. booth_main passes
 * a loop in which the menu and the chosen screen alternate; the other three pass a single screen.
 */
#include "game/booth/booth_entries.h"

#include "game/booth/booth_menu.h"
#include "game/booth/booth_screens.h"
#include "game/state/game_state.h"

namespace {

void menu_screens(BOOTH_TERMINAL* booth) {
  int32_t result = booth_menu(booth, MENU_PAGE_MAIN, 0);
  while (result != MENU_RESULT_LEAVE) {
    const BOOTH_DISPATCH_ROW& row = booth_dispatch_table[result];
    // Row 0 holds a null m_Screen, and the loop test keeps it from being called.
    row.m_Screen(booth, result);
    result = booth_menu(booth, row.m_NextPage, result);
  }
}

}  // namespace

void booth_main(BOOTH_TERMINAL* booth) { run_booth_entry(booth, 0, menu_screens); }

void booth_commodities(BOOTH_TERMINAL* booth) { run_booth_entry(booth, 1, commodity_screen); }

void booth_repair(BOOTH_TERMINAL* booth) {
  if (player_state.m_ShipType == NO_SHIP) return;
  run_booth_entry(booth, 1, repair_screen);
}

void booth_equipment(BOOTH_TERMINAL* booth) {
  if (player_state.m_ShipType == NO_SHIP) return;
  run_booth_entry(booth, 1, equipment_screen);
}
