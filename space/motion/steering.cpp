// The steering operations: demands, wanted speed and drift toward another
// object or a point in its axes, the aiming lead, the orientation blend and
// the face operation.
#include <algorithm>
#include <cmath>

#include "space/motion/motion.h"
#include "space/world/space_world.h"

namespace {

KIT_VECTOR3 position_of(const SPACE_OBJECT& o) { return {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]}; }

bool is_zero(const KIT_VECTOR3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The point an operation aims at: b's position, or the offset in b's axes
// (mount_point_to_world's arithmetic, inline: every ship steers every
// frame).
KIT_VECTOR3 aim_point(const SPACE_WORLD* world, int32_t b, const KIT_VECTOR3& offset) {
  const SPACE_OBJECT& o = world->m_Objects[b];
  KIT_VECTOR3 p = position_of(o);
  if (is_zero(offset)) return p;
  KIT_VECTOR3 turned;
  kit_matrix34_apply_vector(&turned, &offset, &o.m_pActor->m_Matrix);
  kit_vector3_add(&p, &p, &turned);
  return p;
}

// The point in the axes of the matrix: the low-precision (orthonormal)
// inverse applied to it, formed as the offset from the position turned by
// the transposed rows.
KIT_VECTOR3 in_axes(const KIT_MATRIX34& m, const KIT_VECTOR3& point) {
  const float x = point.x - m.m[3][0], y = point.y - m.m[3][1], z = point.z - m.m[3][2];
  return {x * m.m[0][0] + y * m.m[0][1] + z * m.m[0][2], x * m.m[1][0] + y * m.m[1][1] + z * m.m[1][2],
          x * m.m[2][0] + y * m.m[2][1] + z * m.m[2][2]};
}

// The unit direction toward the point in the matrix's axes, a point behind
// turned to the side. The object's own place gives the zero direction (not a
// division by 0), which the behind rule then turns about.
KIT_VECTOR3 steer_direction(const KIT_MATRIX34& m, const KIT_VECTOR3& point) {
  KIT_VECTOR3 q = in_axes(m, point);
  kit_vector3_normalise(&q, &q);
  if (std::fabs(q.x + q.y) < 1.0f && q.z >= 0.0f) q.x = 0.5f;
  return q;
}

// The direction from the object's cell toward the target cell.
KIT_VECTOR3 cell_direction(const SPACE_OBJECT& o, const int32_t cell[3], const int32_t target[3]) {
  KIT_MATRIX34 m = o.m_pActor->m_Matrix;
  m.m[3][0] = float(cell[0]), m.m[3][1] = float(cell[1]), m.m[3][2] = float(cell[2]);
  return steer_direction(m, {float(target[0]), float(target[1]), float(target[2])});
}

bool both_local(const SPACE_WORLD* world, int32_t a, int32_t b) {
  return world->m_Objects[a].m_Loc && world->m_Objects[b].m_Loc;
}

}  // namespace

void steer_demands(SPACE_WORLD* world, int32_t slot, const KIT_VECTOR3& target) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_VECTOR3 q = steer_direction(o.m_pActor->m_Matrix, target);
  o.m_YawDemand = -q.x;
  o.m_RollDemand = 0.0f;
  o.m_PitchDemand = q.y;
}

void steer_demands_cells(SPACE_WORLD* world, int32_t slot, const int32_t cell[3], const int32_t target[3]) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_VECTOR3 q = cell_direction(o, cell, target);
  o.m_YawDemand = -q.x;
  o.m_RollDemand = 0.0f;
  o.m_PitchDemand = q.y;
}

void steer_toward(SPACE_WORLD* world, int32_t a, int32_t b, float gain, int32_t mode, const KIT_VECTOR3& offset) {
  SPACE_OBJECT& o = world->m_Objects[a];
  KIT_VECTOR3 q;
  if (both_local(world, a, b)) {
    q = steer_direction(o.m_pActor->m_Matrix, aim_point(world, b, offset));
  } else {
    int32_t cell[3], target[3];
    object_cell(world, a, cell);
    object_cell(world, b, target);
    q = cell_direction(o, cell, target);
  }
  const float yaw = std::clamp(gain * q.x, -1.0f, 1.0f), pitch = std::clamp(gain * q.y, -1.0f, 1.0f);
  o.m_PitchDemand = pitch;
  o.m_YawDemand = mode == 1 ? 0.0f : -yaw;
  o.m_RollDemand = mode == 0 ? 0.0f : -yaw;
}

void approach_speed(SPACE_WORLD* world, int32_t a, int32_t b, float gain, int32_t, const KIT_VECTOR3& offset) {
  SPACE_OBJECT& o = world->m_Objects[a];
  const OBJECT_TYPE& type = object_type_table[o.m_Type];
  const KIT_VECTOR3 p = in_axes(o.m_pActor->m_Matrix, aim_point(world, b, offset));
  const float h = kit_vector3_length(&p);
  if (h < 1.0f) {
    o.m_WantedSpeed = 0.0f;
  } else if (o.m_WantedSpeed == 0.0f || h / o.m_WantedSpeed >= 100.0f) {
    o.m_WantedSpeed = std::min(o.m_WantedSpeed + gain * type.m_SpeedAccel, type.m_MaxSpeed);
  } else {
    o.m_WantedSpeed = std::max(o.m_WantedSpeed - gain * type.m_SpeedAccel, 0.0f);
  }
}

void drift_toward(SPACE_WORLD* world, int32_t a, int32_t b, float gain, const KIT_VECTOR3& offset) {
  if (!both_local(world, a, b)) return;
  SPACE_OBJECT& o = world->m_Objects[a];
  const OBJECT_TYPE& type = object_type_table[o.m_Type];
  const KIT_VECTOR3 p = aim_point(world, b, offset);
  const float d[3] = {p.x - o.m_pPosition[0], p.y - o.m_pPosition[1], p.z - o.m_pPosition[2]};
  const float step = type.m_DriftAccel * gain;
  for (int i = 0; i < 3; ++i) {
    float& target = o.m_DriftTarget[i];
    if (std::fabs(d[i]) < 1.0f) {
      target = 0.0f;
    } else if (target == 0.0f || std::fabs(d[i] / target) >= 100.0f) {
      target = std::clamp(target + (d[i] > 0.0f ? step : -step), -type.m_MaxDrift, type.m_MaxDrift);
    } else if (target > 0.0f) {
      target = std::max(target - step, 0.0f);
    } else {
      target = std::min(target + step, 0.0f);
    }
  }
}

float lead_distance(SPACE_WORLD* world, int32_t a, int32_t b, float gain) {
  // object_distance's arithmetic, inline.
  const KIT_VECTOR3 pa = position_of(world->m_Objects[a]), pb = position_of(world->m_Objects[b]);
  KIT_VECTOR3 d;
  kit_vector3_sub(&d, &pa, &pb);
  return kit_vector3_length(&d) / AIM_BOLT_SPEED * gain * world->m_Objects[b].m_Speed;
}

void blend_orientation(SPACE_WORLD* world, int32_t a, int32_t b, float gain) {
  KIT_MATRIX34& m = world->m_Objects[a].m_pActor->m_Matrix;
  KIT_QUATERNION qa, qb;
  kit_quaternion_from_matrix34(&qa, &m);
  kit_quaternion_from_matrix34(&qb, &world->m_Objects[b].m_pActor->m_Matrix);
  const float step = 0.05f * gain;
  float* from[4] = {&qa.x, &qa.y, &qa.z, &qa.w};
  const float to[4] = {qb.x, qb.y, qb.z, qb.w};
  for (int i = 0; i < 4; ++i) {
    float& v = *from[i];
    if (v < to[i]) v = std::min(v + step, to[i]);
    else if (v > to[i]) v = std::max(v - step, to[i]);
  }
  KIT_MATRIX34 turned;
  kit_matrix34_from_quaternion(&turned, &qa);
  for (int i = 0; i < 3; ++i) turned.m[3][i] = m.m[3][i];
  kit_matrix34_normalise(&turned);
  m = turned;
}

void face_object(SPACE_WORLD* world, int32_t a, int32_t b, float, int32_t flag, const KIT_VECTOR3& offset) {
  SPACE_OBJECT& o = world->m_Objects[a];
  KIT_MATRIX34& m = o.m_pActor->m_Matrix;
  if (both_local(world, a, b)) {
    const KIT_VECTOR3 target = aim_point(world, b, offset);
    if (flag == 1)
      look_at_in_frame(&m, &world->m_Objects[b].m_pActor->m_Matrix, position_of(o), target);
    else
      look_at(&m, position_of(o), target);
    return;
  }
  int32_t cell[3], target[3];
  object_cell(world, a, cell);
  object_cell(world, b, target);
  look_at_cells(&m, cell, target);
}
