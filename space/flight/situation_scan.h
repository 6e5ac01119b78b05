// The flight situation scan: the counts of local space, the base and planet
// in reach and the music variables, made again each frame.
#pragma once

struct SPACE_OBJECT;
struct SPACE_WORLD;

void scan_flight_situation(SPACE_WORLD* world);

// A ship hostile to the player: clan 4 or above, or clan 3 while clan 3's
// relation to the player's clan is at least 1.
bool is_hostile(const SPACE_WORLD* world, const SPACE_OBJECT& o);
