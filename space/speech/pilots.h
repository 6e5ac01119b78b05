// The pilot records (one per PILOT, NO_PILOT none) and the pilots' pictures
// shown on the comms display, shared by reference counts.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// The role an object flown by the pilot gets.
int16_t pilot_role(int16_t pilot);
// Counts a user of the pilot's picture, reading it on the first; nothing
// for NO_PILOT.
void acquire_pilot_picture(SPACE_WORLD* world, int16_t pilot);
// Drops a user, freeing the picture with the last; nothing for NO_PILOT.
void release_pilot_picture(SPACE_WORLD* world, int16_t pilot);
