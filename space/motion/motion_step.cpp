// The motion step of one object a frame, and the operations it shares with
// the steering: the frame factor, the rate angles, the agility and the
// object's cell.
#include <algorithm>
#include <cmath>

#include "game/state/game_state.h"
#include "space/ai/rank_table.h"
#include "space/motion/motion.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

// Moves value toward target by step, stopping at the target: up first, then
// down, as the motion step orders them.
float approach(float value, float target, float step) {
  if (target > value) value = std::min(value + step, target);
  if (target < value) value = std::max(value - step, target);
  return value;
}

// Step 9 on one world axis: the drift follows its target, within the max
// drift on the side it moves to.
float drift_step(float drift, float target, float accel, float max_drift) {
  if (drift < target) drift = std::min(std::min(drift + accel, target), max_drift);
  if (drift > target) drift = std::max(std::max(drift - accel, target), -max_drift);
  return drift;
}

// The matrix pre-rotated about one of its own axes (0 X, 1 Y, 2 Z): the
// kit's pre-multiplication by a rotation, which mixes only the two other
// rows and keeps the position.
void pre_turn(KIT_MATRIX34& m, int axis, KIT_ANGLE a) {
  const float s = kit_sin(a), c = kit_cos(a);
  float* u = m.m[(axis + 1) % 3];
  float* v = m.m[(axis + 2) % 3];
  for (int i = 0; i < 3; ++i) {
    const float ui = u[i], vi = v[i];
    u[i] = c * ui + s * vi;
    v[i] = c * vi - s * ui;
  }
}

// The exported operations below, inline here: the step runs for every
// object every frame.
inline float frame_factor(const SPACE_WORLD* world) {
  return world->m_FrameTime > 0 ? float(world->m_FrameTime) * 0.5f : 1.0f;
}

inline KIT_ANGLE angle_of(float degrees) {
  // Rates stay within their limits; anything else is kept inside int.
  const float a = std::isfinite(degrees) ? std::clamp(degrees * 182.0f, -1.0e9f, 1.0e9f) : 0.0f;
  return KIT_ANGLE(int32_t(a));
}

inline float agility_of(const SPACE_WORLD* world, int32_t slot) {
  if (slot == world->m_PlayerObject || slot == world->m_CameraObject) return 1.0f;
  const float skill = float(pilot_skill(world->m_Objects[slot].m_Pilot));
  return skill * float(rank_row(player_state.m_Rank).m_Agility) * 0.01f;
}

}  // namespace

float motion_frame_factor(const SPACE_WORLD* world) { return frame_factor(world); }

KIT_ANGLE rate_angle(float degrees) { return angle_of(degrees); }

float object_agility(const SPACE_WORLD* world, int32_t slot) { return agility_of(world, slot); }

void object_cell(const SPACE_WORLD* world, int32_t slot, int32_t cell[3]) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  if (!o.m_Loc) {
    cell[0] = o.m_X;
    cell[1] = o.m_Y;
    cell[2] = o.m_Z;
    return;
  }
  const int32_t centre[3] = {world->m_CentreX, world->m_CentreY, world->m_CentreZ};
  for (int i = 0; i < 3; ++i) {
    const float limit = 1073741824.0f;
    const float p = std::isfinite(o.m_pPosition[i]) ? std::clamp(o.m_pPosition[i], -limit, limit) : 0.0f;
    cell[i] = centre[i] + (int32_t(p) >> 4);
  }
}

void move_space_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  if (o.m_Type <= 0 || o.m_Type >= OBJECT_TYPE_COUNT || !o.m_pActor) return;
  const OBJECT_TYPE& type = object_type_table[o.m_Type];
  KIT_MATRIX34& m = o.m_pActor->m_Matrix;

  if (o.m_Damage & DAMAGE_ENGINES_OFF) o.m_WantedSpeed = 0.0f;
  if (o.m_Damage & DAMAGE_NO_TURNING) o.m_PitchDemand = o.m_RollDemand = o.m_YawDemand = 0.0f;

  // Still and with nothing asked of it (planets, bases, a ship at rest) an
  // object keeps its rates and drift; the speed is 0 and the position takes
  // its zero drift, as the full step would give them.
  if (o.m_RollRate == 0.0f && o.m_PitchRate == 0.0f && o.m_YawRate == 0.0f && o.m_RollDemand == 0.0f &&
      o.m_PitchDemand == 0.0f && o.m_YawDemand == 0.0f && o.m_Speed == 0.0f && o.m_WantedSpeed == 0.0f &&
      o.m_Drift[0] == 0.0f && o.m_Drift[1] == 0.0f && o.m_Drift[2] == 0.0f && o.m_DriftTarget[0] == 0.0f &&
      o.m_DriftTarget[1] == 0.0f && o.m_DriftTarget[2] == 0.0f) {
    o.m_Speed = 0.0f;
    for (int i = 0; i < 3; ++i) o.m_pPosition[i] += o.m_Drift[i];
    return;
  }

  const float k = agility_of(world, slot);
  const float roll_limit = type.m_RateLimits[0], pitch_limit = type.m_RateLimits[1], yaw_limit = type.m_RateLimits[2];
  const float t = frame_factor(world);
  const float roll = std::clamp(approach(o.m_RollRate, o.m_RollDemand * roll_limit * k, type.m_RateAccels[2] * t),
                                -roll_limit, roll_limit);
  const float pitch = std::clamp(
      approach(o.m_PitchRate, o.m_PitchDemand * pitch_limit * k, type.m_RateAccels[1] * t), -pitch_limit, pitch_limit);
  const float yaw =
      std::clamp(approach(o.m_YawRate, o.m_YawDemand * yaw_limit * k, type.m_RateAccels[0] * t), -yaw_limit, yaw_limit);
  o.m_RollRate = roll, o.m_PitchRate = pitch, o.m_YawRate = yaw;

  if (pitch != 0.0f) pre_turn(m, 0, angle_of(pitch));
  if (yaw != 0.0f) pre_turn(m, 1, angle_of(yaw));
  if (roll != 0.0f) pre_turn(m, 2, angle_of(roll));

  // The speed may end a step below the wanted speed and rise again next frame.
  const float wanted = o.m_WantedSpeed;
  float speed = o.m_Speed;
  if (speed < wanted) speed = std::min(speed + type.m_SpeedAccel, wanted);
  if (speed > wanted) speed -= type.m_SpeedAccel;
  const bool moves = !(speed <= 0.0f);
  if (!moves) speed = 0.0f;
  o.m_Speed = speed;

  // The position is worked out in registers and stored once: it lies in
  // the actor's matrix, which every store through it might change. Three
  // scalars, not an array, so that no wide load reads back narrow stores.
  float* at = o.m_pPosition;
  float x = at[0], y = at[1], z = at[2];
  if (moves) {
    x -= m.m[2][0] * speed;
    y -= m.m[2][1] * speed;
    z -= m.m[2][2] * speed;
  }
  const float accel = type.m_DriftAccel, max_drift = type.m_MaxDrift;
  const float dx = drift_step(o.m_Drift[0], o.m_DriftTarget[0], accel, max_drift);
  const float dy = drift_step(o.m_Drift[1], o.m_DriftTarget[1], accel, max_drift);
  const float dz = drift_step(o.m_Drift[2], o.m_DriftTarget[2], accel, max_drift);
  o.m_Drift[0] = dx, o.m_Drift[1] = dy, o.m_Drift[2] = dz;
  at[0] = x + dx, at[1] = y + dy, at[2] = z + dz;
}

void coast(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const KIT_MATRIX34& m = o.m_pActor->m_Matrix;
  for (int i = 0; i < 3; ++i) o.m_Drift[i] = o.m_DriftTarget[i] = -m.m[2][i] * o.m_Speed;
  o.m_Speed = 0.0f;
  o.m_WantedSpeed = 0.0f;
}
