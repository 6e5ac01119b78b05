// The weapons' countermeasure release and the damage of a blast, which the
// cockpit and the keys call.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

// A countermeasure object of the type (52-56) from the point in the owner's
// axes: the slot or -1.
int32_t release_countermeasure(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// Damage to one facing (0-3) or all four (-1): 1 when the object was
// destroyed.
int32_t apply_damage(SPACE_WORLD* world, int32_t slot, int16_t damage, int32_t facing);
