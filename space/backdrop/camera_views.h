// The flight's camera views 0-10.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

constexpr int32_t VIEW_COUNT = 11;

// Views seen from inside the player's ship, with the cockpit drawn; the
// others hide it.
inline bool view_shows_cockpit(int32_t view) { return view == 0 || view == 1 || view == 2 || view == 3 || view == 5; }

void select_view(SPACE_WORLD* world, int32_t view);
// The game text of the view's name, shown at the top of the screen.
int32_t view_name_text(int32_t view);
// Where the view's camera sits in the axes of the ship it follows.
KIT_VECTOR3 view_camera_offset(int32_t view);
