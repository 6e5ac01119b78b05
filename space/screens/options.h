// The options screen of the flight.
#pragma once

struct SPACE_WORLD;

// Runs until the pilot leaves it.
void options_screen(SPACE_WORLD* world);
