// Collisions of bolts, missiles and ships, and the damage they do.
#pragma once

struct SPACE_WORLD;

// Once a frame, after the strategies and the culling.
void detect_collisions(SPACE_WORLD* world);
