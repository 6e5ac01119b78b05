// The flight situation scan: the counts of local space and the music
// variables, made again each frame.
#pragma once

struct SPACE_WORLD;

void scan_flight_situation(SPACE_WORLD* world);
