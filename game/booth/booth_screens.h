// The booth screens the menu and the direct entries open. Each runs until
// the player leaves it.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"

void commodity_screen(BOOTH_TERMINAL* booth);
void ship_dealer_screen(BOOTH_TERMINAL* booth);
void repair_screen(BOOTH_TERMINAL* booth);
void equipment_screen(BOOTH_TERMINAL* booth);
void news_screen(BOOTH_TERMINAL* booth);
void bbs_screen(BOOTH_TERMINAL* booth);
// result 7-10 chooses public records category 0-3.
void records_screen(BOOTH_TERMINAL* booth, int32_t result);
void test_booth_screen(BOOTH_TERMINAL* booth);
