// One whole space flight, from launch to landing, death or the end of the
// attract demo's fly-by. Its outcome goes back through the game state.
#pragma once

struct SPACE_WORLD;

void run_space_flight(SPACE_WORLD* world);
