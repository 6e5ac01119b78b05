/*
 * Moves, measures and orients objects by reading their position into a kit vector, computing there
 * and writing the result back. Directions and mount points are turned by the actor's matrix first,
 * and the position is added afterwards as a separate step. Slots are used as indices without a
 * check, so callers must pass valid ones.
 */
#include "space/world/object_geometry.h"

#include "space/world/space_world.h"

namespace {

KIT_VECTOR3 position(const SPACE_OBJECT& o) { return {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]}; }

void set_position(SPACE_OBJECT& o, const KIT_VECTOR3& p) {
  o.m_pPosition[0] = p.x;
  o.m_pPosition[1] = p.y;
  o.m_pPosition[2] = p.z;
}

}  // namespace

void move_object_forward(SPACE_WORLD* world, int32_t slot, float distance) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_VECTOR3 axis = {0.0f, 0.0f, distance};
  KIT_VECTOR3 step, p = position(o);
  kit_matrix34_apply_vector(&step, &axis, &o.m_pActor->m_Matrix);
  kit_vector3_add(&p, &p, &step);
  set_position(o, p);
}

float object_distance(const SPACE_WORLD* world, int32_t a, int32_t b) {
  const KIT_VECTOR3 pa = position(world->m_Objects[a]), pb = position(world->m_Objects[b]);
  KIT_VECTOR3 d;
  kit_vector3_sub(&d, &pa, &pb);
  return kit_vector3_length(&d);
}

KIT_VECTOR3 mount_point_to_world(const SPACE_WORLD* world, int32_t slot, const KIT_VECTOR3& point) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  KIT_VECTOR3 turned, p = position(o);
  kit_matrix34_apply_vector(&turned, &point, &o.m_pActor->m_Matrix);
  kit_vector3_add(&p, &p, &turned);
  return p;
}

void copy_orientation(SPACE_WORLD* world, int32_t from, int32_t to) {
  const KIT_MATRIX34& m = world->m_Objects[from].m_pActor->m_Matrix;
  KIT_MATRIX34& n = world->m_Objects[to].m_pActor->m_Matrix;
  // Rows 0 to 2 hold the rotation; the translation in row 3 is left out so the target object stays
  // where it is.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) n.m[row][col] = m.m[row][col];
}

// The lines b = a and b = -a divide the plane: (1, 0) gives 3, (0, 1) gives 2, (-1, 0) gives 1 and
// (0, -1) gives 0. The origin gives 2.
int32_t quadrant_of(float a, float b) {
  if (b >= -a) return a > b ? 3 : 2;
  return a > b ? 0 : 1;
}

float move_toward(SPACE_WORLD* world, int32_t slot, int32_t other, float fraction) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_VECTOR3 target = position(world->m_Objects[other]);
  KIT_VECTOR3 p = position(o), d;
  kit_vector3_sub(&d, &target, &p);
  // A fraction of 0.25 at distance 100 leaves 75, 1 lands on the other object and more overshoots
  // it.
  kit_vector3_scale(&d, &d, fraction);
  kit_vector3_add(&p, &p, &d);
  set_position(o, p);
  return object_distance(world, slot, other);
}

void scale_matrix(KIT_MATRIX34* matrix) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) matrix->m[row][col] *= 10.0f;
  // Normalising takes the factor of ten out again.
  kit_matrix34_normalise(matrix);
}
