// The exact tests of the collisions: a bolt's (or a drifting object's) path
// against a model's bounding box, the facing of a hit and the quick
// distance that guards every exact test.
#include <algorithm>
#include <cmath>

#include "space/combat/collisions.h"
#include "space/world/space_world.h"

namespace {

enum SIDE { LOW, HIGH, INSIDE };

// Each axis's side of the box and its candidate plane.
bool classify(const float o[3], const float lo[3], const float hi[3], SIDE side[3], float plane[3]) {
  bool inside = true;
  for (int a = 0; a < 3; ++a) {
    if (o[a] < lo[a]) {
      side[a] = LOW, plane[a] = lo[a], inside = false;
    } else if (o[a] > hi[a]) {
      side[a] = HIGH, plane[a] = hi[a], inside = false;
    } else {
      side[a] = INSIDE, plane[a] = o[a];
    }
  }
  return inside;
}

// The point o moving by v against the box lo-hi: a start inside steps back
// by v until some axis is outside, then the entry plane is the one of the
// largest t.
int32_t ray_box(float o[3], const float v[3], const float lo[3], const float hi[3], KIT_VECTOR3* out) {
  // Stepping back by a zero v would never leave the box, and a long way
  // back never ends in floats: no hit for a bolt that does not move, and
  // never more steps back than cross the box's diagonal.
  const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(speed > 0.0f)) return 0;
  SIDE side[3];
  float plane[3];
  if (classify(o, lo, hi, side, plane)) {
    const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    const float steps = std::sqrt(dx * dx + dy * dy + dz * dz) / speed + 1.0f;
    bool inside = true;
    for (int32_t k = 0; inside && float(k) < steps; ++k) {
      for (int a = 0; a < 3; ++a) o[a] -= v[a];
      inside = classify(o, lo, hi, side, plane);
    }
    if (inside) return 0;
  }
  float t[3];
  for (int a = 0; a < 3; ++a) t[a] = side[a] != INSIDE && v[a] != 0.0f ? (plane[a] - o[a]) / v[a] : 0.0f;
  int chosen = 0;
  for (int a = 1; a < 3; ++a)
    if (t[a] > t[chosen]) chosen = a;
  if (t[chosen] < 0.0f) return 0;
  float hit[3];
  for (int a = 0; a < 3; ++a) {
    if (a == chosen) {
      hit[a] = plane[a];
      continue;
    }
    hit[a] = o[a] + t[chosen] * v[a];
    if (side[a] == LOW && hit[a] > hi[a]) return 0;
    if (side[a] == HIGH && hit[a] < lo[a]) return 0;
  }
  *out = {std::clamp(hit[0], lo[0], hi[0]), std::clamp(hit[1], lo[1], hi[1]), std::clamp(hit[2], lo[2], hi[2])};
  return 1;
}

// A point and a velocity of the world taken into the object's axes, tested
// against its model's box.
int32_t object_ray(SPACE_WORLD* world, int32_t slot, const float* position, const float* velocity, KIT_VECTOR3* out) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_MODEL* model = o.m_pActor->m_pModel;
  if (!model) return 0;
  KIT_MATRIX34 inverse;
  kit_matrix34_orthonormal_inverse(&inverse, &o.m_pActor->m_Matrix);
  const KIT_VECTOR3 p{position[0], position[1], position[2]}, w{velocity[0], velocity[1], velocity[2]};
  KIT_VECTOR3 local, turned;
  kit_matrix34_apply_point(&local, &p, &inverse);
  kit_matrix34_apply_vector(&turned, &w, &inverse);
  float start[3] = {local.x, local.y, local.z};
  const float v[3] = {turned.x, turned.y, turned.z};
  const float lo[3] = {model->m_BoundsMin.x, model->m_BoundsMin.y, model->m_BoundsMin.z};
  const float hi[3] = {model->m_BoundsMax.x, model->m_BoundsMax.y, model->m_BoundsMax.z};
  return ray_box(start, v, lo, hi, out);
}

}  // namespace

int32_t hit_facing(float x, float z) {
  if (-x > z) return x > z ? 0 : 1;
  return x > z ? 3 : 2;
}

float quick_distance(const float a[3], const float b[3]) {
  float d[3] = {std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])};
  if (d[1] > d[0]) std::swap(d[0], d[1]);
  if (d[2] > d[0]) std::swap(d[0], d[2]);
  return d[0] + 0.25f * (d[1] + d[2]);
}

int32_t ray_box_hit(SPACE_WORLD* world, int32_t bolt, int32_t slot, KIT_VECTOR3* out) {
  const PROJECTILE& p = world->m_Projectiles[bolt];
  return object_ray(world, slot, p.m_pPosition, p.m_Velocity, out);
}

int32_t ray_box_hit_drift(SPACE_WORLD* world, int32_t mover, int32_t slot, KIT_VECTOR3* out) {
  const SPACE_OBJECT& m = world->m_Objects[mover];
  return object_ray(world, slot, m.m_pPosition, m.m_Drift, out);
}
