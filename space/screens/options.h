// The options and help screens of the flight.
#pragma once

struct SPACE_WORLD;

// Each runs until the pilot leaves it.
void options_screen(SPACE_WORLD* world);
void help_screen(SPACE_WORLD* world);
