// The mission status screen of the flight.
#pragma once

struct SPACE_WORLD;

// Runs until the pilot leaves it.
void flight_status_screen(SPACE_WORLD* world);
