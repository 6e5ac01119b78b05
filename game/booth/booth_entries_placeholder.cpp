// Placeholders of the booth entries until the menu and the booth screens are
// built: each entry logs its call and runs the entry sequence around one
// generic screen, the commodity exchange's panel with its animated buttons
// and cursor, until its hotspot 0 (leave) is clicked.
#include "engine/core/placeholder_log.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_entries.h"
#include "game/booth/booth_panel.h"
#include "game/state/game_state.h"

namespace {

constexpr int32_t LEAVE_HOTSPOT = 0;

void generic_screen(BOOTH_TERMINAL* booth) {
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::COMM);
  enter_booth_form(booth, v.m_FormA);
  booth->m_pSetA = booth->m_pSetB = load_booth_shapes(booth, ves::make_id("SHP1"));
  open_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  booth->m_Input.m_CursorFrame = 0;
  restore_booth_screen(booth);
  booth->m_Exit = 0;
  while (!booth->m_Exit) {
    read_booth_input(booth);
    const int32_t id = update_booth_buttons(booth);
    if (id == LEAVE_HOTSPOT && booth->m_Input.m_Pressed) booth->m_Exit = 1;
    draw_booth_buttons(booth);
    draw_booth_cursor(booth);
  }
  close_booth_panel(booth, booth->m_pSetA, booth->m_pSetB, v);
  mem_free(booth->m_pSetA);
  booth->m_pSetA = booth->m_pSetB = nullptr;
  booth->m_BoothFile.iff_leave_form();
}

}  // namespace

void booth_main(BOOTH_TERMINAL* booth) {
  ves::placeholder_call("booth_main");
  run_booth_entry(booth, 0, generic_screen);
}

void booth_commodities(BOOTH_TERMINAL* booth) {
  ves::placeholder_call("booth_commodities");
  run_booth_entry(booth, 1, generic_screen);
}

void booth_repair(BOOTH_TERMINAL* booth) {
  ves::placeholder_call("booth_repair");
  if (player_state.m_ShipType == NO_SHIP) return;
  run_booth_entry(booth, 1, generic_screen);
}

void booth_equipment(BOOTH_TERMINAL* booth) {
  ves::placeholder_call("booth_equipment");
  if (player_state.m_ShipType == NO_SHIP) return;
  run_booth_entry(booth, 1, generic_screen);
}
