// The four ways into the booths that the scene scripts open: the terminal
// with its menu, or straight into the commodity exchange, the repair screen
// or the equipment shop. Each runs on the global BOOTH_TERMINAL and returns
// when the player leaves.
#pragma once

#include "game/booth/booth_terminal.h"

void booth_main(BOOTH_TERMINAL* booth);
void booth_commodities(BOOTH_TERMINAL* booth);
// Both return at once when the player has no ship.
void booth_repair(BOOTH_TERMINAL* booth);
void booth_equipment(BOOTH_TERMINAL* booth);

// The sequence every entry runs around its screens: booth.iff opened and
// form BOOT entered, the pointer at (320, 300), the logo, the assets, the
// opening animation (with `anim trans`), the screens, the closing animation
// (with `anim trans`) and the release. direct is 0 for the menu, 1 for the
// direct entries.
void run_booth_entry(BOOTH_TERMINAL* booth, int32_t direct, void (*screens)(BOOTH_TERMINAL* booth));
