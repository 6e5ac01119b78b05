// Gun bolts in flight.
#pragma once

struct SPACE_WORLD;

// Once a frame, before the strategies.
void move_projectiles(SPACE_WORLD* world);
