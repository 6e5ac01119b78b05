// Collisions of bolts, missiles and ships, and the damage they do.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Once a frame, after the strategies and the culling.
void detect_collisions(SPACE_WORLD* world);

// Turns the object into debris and a flash; flash -1 creates one.
void destroy_ship(SPACE_WORLD* world, int32_t slot, int32_t flash);
