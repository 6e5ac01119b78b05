// The options, help and debug screens of the flight.
#pragma once

struct SPACE_WORLD;

// Each runs until the pilot leaves it.
void options_screen(SPACE_WORLD* world);
void help_screen(SPACE_WORLD* world);
// The space debug screen: the object table, a page at a time, a key between
// pages. Nothing in the game calls it.
void space_debug_screen(SPACE_WORLD* world);
