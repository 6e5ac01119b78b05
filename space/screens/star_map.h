// The star map of the flight.
#pragma once

struct SPACE_WORLD;

// Runs until the pilot leaves it.
void star_map_screen(SPACE_WORLD* world);
