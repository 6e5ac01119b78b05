// The cockpit drawn over the rendered scene.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// System 0's condition from the player's armour.
void update_hull_condition(SPACE_WORLD* world);
void draw_cockpit(SPACE_WORLD* world);

// The armed missiles at the locked target.
void fire_missiles(SPACE_WORLD* world);
