// Ship motion: the motion step that turns and moves every object once a
// frame, and the operations strategies and the player's controls steer
// with (demands, wanted speed, drift target) or turn a matrix at once.
//
// Objects are named by slot. A matrix's rows are the object's axes in the
// world (it looks along its own -Z, +Y up), its fourth row the position;
// turns in the object's own frame pre-multiply it. Rates are in degrees a
// frame and become angles as rate x 182 truncated toward zero, kept to 16
// bits. A cell is 16 world units.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"
#include "space/combat/weapon_tables.h"

struct SPACE_WORLD;

// The speed along -Z that the gun bolts of the first gun kind fly at, which
// aiming leads its targets by.
constexpr float AIM_BOLT_SPEED = float(PROJECTILE_PARAMS[0].m_Speed);

// The frame factor t of the rate accelerations: the frame time in 100 Hz
// ticks x 0.5, or 1.0 when the frame time is 0 or less.
float motion_frame_factor(const SPACE_WORLD* world);
// The kit angle of a rate in degrees: x 182, truncated toward zero, 16 bits.
KIT_ANGLE rate_angle(float degrees);
// The turning factor: 1.0 for the player's ship and the camera object, else
// the pilot's skill x the agility of the player's rank x 0.01.
float object_agility(const SPACE_WORLD* world, int32_t slot);
// The object's cell: its stored cell when parked, else the bubble centre
// plus its position truncated toward zero and divided by 16 rounding down.
void object_cell(const SPACE_WORLD* world, int32_t slot, int32_t cell[3]);

// The motion step: damage flags, rates toward the demands within the type's
// limits, the turn, the speed toward the wanted speed, the forward move and
// the drift.
void move_space_object(SPACE_WORLD* world, int32_t slot);
// The forward velocity becomes drift and drift target; both speeds 0.
void coast(SPACE_WORLD* world, int32_t slot);

// a turns at once to look at b: flag 0 with world up, flag 1 built in b's
// axes; the cells when either is parked. Only gain 1.0 and a zero offset.
void face_object(SPACE_WORLD* world, int32_t a, int32_t b, float gain, int32_t flag,
                 const KIT_VECTOR3& offset = {0, 0, 0});
// a's demands toward b's position, or the offset in b's axes when it is not
// zero. Mode 0 yaws, 1 rolls, 2 yaws and rolls toward the side of the point;
// a point behind turns the object about.
void steer_toward(SPACE_WORLD* world, int32_t a, int32_t b, float gain, int32_t mode,
                  const KIT_VECTOR3& offset = {0, 0, 0});
// a's wanted speed: 0 within 1 unit of the point, rising by gain x the
// type's acceleration while it is 100 frames away or more, else falling.
// The mode has no effect.
void approach_speed(SPACE_WORLD* world, int32_t a, int32_t b, float gain, int32_t mode,
                    const KIT_VECTOR3& offset = {0, 0, 0});
// a's drift target toward the point, per world axis; only when both are
// local.
void drift_toward(SPACE_WORLD* world, int32_t a, int32_t b, float gain, const KIT_VECTOR3& offset = {0, 0, 0});
// How far along b's -Z a bolt fired now from a would meet b (negative).
float lead_distance(SPACE_WORLD* world, int32_t a, int32_t b, float gain);
// a's orientation moves toward b's, each quaternion component by 0.05 x
// gain at most; its position stays.
void blend_orientation(SPACE_WORLD* world, int32_t a, int32_t b, float gain);

// The matrix's rows look from eye toward target with world up (straight
// above or below: X (-1, 0, 0)); the position row stays. Returns the
// distance; below 1 nothing changes.
float look_at(KIT_MATRIX34* matrix, const KIT_VECTOR3& eye, const KIT_VECTOR3& target);
// The look-at built in frame's axes, so that the object's up follows the
// frame's; the matrix keeps the given position.
void look_at_in_frame(KIT_MATRIX34* matrix, const KIT_MATRIX34* frame, const KIT_VECTOR3& position,
                      const KIT_VECTOR3& target);
// look_at between two cells; a target over 200 cells away is brought nearer
// along the same direction by halving.
void look_at_cells(KIT_MATRIX34* matrix, const int32_t eye[3], const int32_t target[3]);
// The forward axis turns toward the target by the gain's share of the way;
// the matrix is made orthonormal again with world up.
void turn_toward_cells(KIT_MATRIX34* matrix, const int32_t eye[3], const int32_t target[3], float gain);
void turn_toward(KIT_MATRIX34* matrix, const KIT_VECTOR3& eye, const KIT_VECTOR3& target, float gain);
// The object's demands toward the target cell, reckoned from its own cell:
// yaw -x, pitch y of the direction in its axes, roll 0.
void steer_demands_cells(SPACE_WORLD* world, int32_t slot, const int32_t cell[3], const int32_t target[3]);
// The same toward a world point from the object's position.
void steer_demands(SPACE_WORLD* world, int32_t slot, const KIT_VECTOR3& target);
