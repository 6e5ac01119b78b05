// Gun bolts and guided missiles fired by ships, and the ship classes whose
// mount points they leave from.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

constexpr int32_t MOUNT_POINT_COUNT = 19;
constexpr int32_t MISSILE_POINTS = 0;  // points 0-7
constexpr int32_t GUN_POINTS = 8;      // points 8-15
constexpr int16_t FIRST_BOLT_TYPE = 57;
constexpr int16_t FIRST_MISSILE_TYPE = 43;

// The points of a ship class in the ship's own axes.
struct MOUNT_POINTS {
  KIT_VECTOR3 m_Points[MOUNT_POINT_COUNT];
};

// One bolt of the type (57-65) from the point in the owner's axes, or
// nothing when no projectile slot is free.
void fire_gun(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// A missile object of the type from the point: the slot or -1.
int32_t launch_guided_missile(SPACE_WORLD* world, int32_t owner, int16_t type, const KIT_VECTOR3& point);
// The type's ship class, 0 for a type that carries no listed weapons.
int32_t ship_class_of(SPACE_WORLD* world, int16_t type);
const MOUNT_POINTS& ship_mount_points(int32_t ship_class);
// The heat a bolt of the type adds to the player's guns.
int32_t bolt_heat(int16_t type);
