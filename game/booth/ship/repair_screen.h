// The repair screen while it runs, in steps that tests can drive: its
// opening, one frame, the payment dialog and its leaving.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"
#include "game/state/game_state.h"

struct SHAPE_FILE;

// The planned level and its cost of each system, and the selected system.
struct REPAIR_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  SHAPE_FILE* m_pSetA = nullptr;
  SHAPE_FILE* m_pSetB = nullptr;
  int32_t m_Plans[SHIP_SYSTEM_COUNT] = {};
  int64_t m_Costs[SHIP_SYSTEM_COUNT] = {};
  int32_t m_Selected = 0;
};

// Enters SHIP and REPR and opens the panel with every plan at its level.
REPAIR_SCREEN open_repair_screen(BOOTH_TERMINAL* booth);
// One frame: input and action (a drag runs until the button is let go;
// leaving with a plan runs the payment dialog), buttons, the pay label and
// the cursor (which presents). The booth's exit flag is set on leaving.
void repair_screen_frame(REPAIR_SCREEN* s);
// Asks to pay for the plans until yes or no is pressed; true when paid.
bool repair_payment_dialog(REPAIR_SCREEN* s);
// Closes the panel, frees the shapes and leaves the forms.
void close_repair_screen(REPAIR_SCREEN* s);
