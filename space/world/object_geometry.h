// Geometry on the objects' actors: each object's actor matrix takes its own
// axes (it looks along its -Z, +Y up) into the world, its translation being
// the object's position.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

// Moves the object by distance along its own Z axis (negative is forward).
void move_object_forward(SPACE_WORLD* world, int32_t slot, float distance);
// The distance between two objects' positions.
float object_distance(const SPACE_WORLD* world, int32_t a, int32_t b);
// A point given in the object's own axes, in world units.
KIT_VECTOR3 mount_point_to_world(const SPACE_WORLD* world, int32_t slot, const KIT_VECTOR3& point);
// The nine rotation values of one object's matrix into another's.
void copy_orientation(SPACE_WORLD* world, int32_t from, int32_t to);
// The quadrant of the point (a, b): 3 or 2 when b >= -a (3 when a > b),
// else 0 or 1 (0 when a > b).
int32_t quadrant_of(float a, float b);
// Moves the object by the fraction of its distance to the other; returns
// the distance left.
float move_toward(SPACE_WORLD* world, int32_t slot, int32_t other, float fraction);
// Scales the matrix's rotation by 10 and makes it orthonormal again.
void scale_matrix(KIT_MATRIX34* matrix);
