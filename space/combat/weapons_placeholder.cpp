// Placeholder of the weapons until they are built: every ship is of class 0
// with its mount points, shots and launches are named in the placeholder
// log and create nothing, and every bolt heats the guns by 500.
#include "engine/core/placeholder_log.h"
#include "space/combat/weapons.h"

namespace {

constexpr int32_t PLACEHOLDER_HEAT = 500;

MOUNT_POINTS class_zero() {
  MOUNT_POINTS p = {};
  p.m_Points[MISSILE_POINTS] = {0.0f, -0.5f, 0.25f};
  p.m_Points[GUN_POINTS + 0] = {0.75f, -0.25f, -1.74f};
  p.m_Points[GUN_POINTS + 1] = {-0.75f, -0.25f, -1.74f};
  p.m_Points[GUN_POINTS + 2] = {2.37f, 0.0f, -0.99f};
  p.m_Points[GUN_POINTS + 3] = {-2.37f, 0.0f, -0.99f};
  return p;
}

}  // namespace

void fire_gun(SPACE_WORLD*, int32_t owner, int16_t type, const KIT_VECTOR3& point) {
  ves::placeholder_call("fire_gun %d %d %g %g %g", owner, type, double(point.x), double(point.y),
                        double(point.z));
}

int32_t launch_guided_missile(SPACE_WORLD*, int32_t owner, int16_t type, const KIT_VECTOR3&) {
  ves::placeholder_call("launch_guided_missile %d %d", owner, type);
  return -1;
}

int32_t ship_class_of(SPACE_WORLD*, int16_t) { return 0; }

const MOUNT_POINTS& ship_mount_points(int32_t) {
  static const MOUNT_POINTS points = class_zero();
  return points;
}

int32_t bolt_heat(int16_t) { return PLACEHOLDER_HEAT; }
