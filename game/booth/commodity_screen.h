// The commodity exchange's own drawing steps (commodity_screen itself is
// among the booth screens): the hold slot hotspots and buttons, and the
// panel of a category with one item chosen.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

// Hotspots 11-20 moved off the screen, then placed with buttons 11 onward
// for the used hold slots; the button count becomes 11 + slot count.
void update_hold_buttons(BOOTH_TERMINAL* booth);
void draw_commodity_panel(BOOTH_TERMINAL* booth, int32_t category, int32_t item);
