// The commodity exchange's own steps (commodity_screen itself is among the
// booth screens): its opening, one frame and its leaving, the hold slot
// hotspots and buttons, and the panel of a category with one item chosen.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

// Hotspots 11-20 moved off the screen, then placed with buttons 11 onward
// for the used hold slots; the button count becomes 11 + slot count.
void update_hold_buttons(BOOTH_TERMINAL* booth);
void draw_commodity_panel(BOOTH_TERMINAL* booth, int32_t category, int32_t item);

// The exchange while it runs: the chosen category (0-6) and item (0-4), the
// press counter (frames in a row with a button down on a hotspot; 1 at
// entry, so a press still down does not trade at once) and the quantity step.
struct COMMODITY_SCREEN {
  BOOTH_TERMINAL* m_pBooth = nullptr;
  int32_t m_Category = 0, m_Item = 0;
  int32_t m_PressCounter = 1, m_Step = 1;
};

// Enters form COMM, opens the panel and draws category 0, item 0.
COMMODITY_SCREEN open_commodity_screen(BOOTH_TERMINAL* booth);
// One frame: input, hit test and action, the buttons' looks, the slot boxes
// and headings, the cursor (which presents). The booth's exit flag is set
// once the player leaves.
void commodity_screen_frame(COMMODITY_SCREEN* s);
// Closes the panel, frees the shapes and leaves form COMM.
void close_commodity_screen(BOOTH_TERMINAL* booth);
