// The mission status screen of the flight (Alt+D): the objectives page by
// page, the player's finances and rank.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Runs until the pilot leaves it.
void flight_status_screen(SPACE_WORLD* world);
// The page shown next from *page (0-4): the first, moving on, that has a
// text (page 0 always has); *page moves past it.
int32_t next_status_page(int32_t* page);
