// The 3D kit's mathematics: angles, vectors, 3x4 and 2x3 matrices,
// quaternions and Euler angles.
//
// Conventions (every operation of the kit keeps them):
// - Space is right-handed: X right, Y up, Z toward the viewer; a camera and
//   every object look along their own -Z.
// - KIT_ANGLE is an unsigned 16-bit fraction of a turn (65536 a turn, so
//   degrees x 182 is close). A positive angle turns counter-clockwise seen
//   from the positive end of the axis: about X it takes +Y toward +Z, about
//   Y +Z toward +X, about Z +X toward +Y. Sine and cosine come from one table
//   of 65536 entries computed once in double precision (exact 0 and +-1 at
//   the quarter turns).
// - Points are row vectors multiplied on the left: p' = p M. Rows 0-2 of a
//   3x4 matrix are where the X, Y and Z axes go and row 3 is the
//   translation: p' = x m[0] + y m[1] + z m[2] + m[3]. A vector (a
//   direction) skips the translation.
// - A B (kit_matrix34_mul) applies A first, then B. Pre-multiplying M by A
//   (M = A M) applies A in M's own frame, before M: an object's matrix
//   pre-rotated about X pitches about the object's own X axis.
//   Post-multiplying (M = M A) applies A afterwards, in the frame M maps
//   into (the parent's or the world's).
// - A 2x3 matrix does the same in the plane: rows 0 and 1 are where X and Y
//   go, row 2 the translation.
// - A quaternion {x, y, z, w} for a turn of t radians about the unit axis u
//   is (u sin(t/2), cos(t/2)).
// - Euler angles {a, b, c} stand for the rotation about X by a, then about
//   Y by b, then about Z by c, all about the fixed axes: Rx(a) Ry(b) Rz(c).
#pragma once

#include <cmath>
#include <cstdint>

using KIT_ANGLE = uint16_t;
constexpr int32_t KIT_ANGLE_TURN = 65536;

struct KIT_VECTOR2 {
  float x, y;
};

struct KIT_VECTOR3 {
  float x, y, z;
};

struct KIT_MATRIX34 {
  float m[4][3];  // rows: X axis, Y axis, Z axis, translation
};

struct KIT_MATRIX23 {
  float m[3][2];  // rows: X axis, Y axis, translation
};

struct KIT_QUATERNION {
  float x, y, z, w;
};

struct KIT_EULER {
  KIT_ANGLE a, b, c;  // about X, then Y, then Z
};

// Angles.
float kit_sin(KIT_ANGLE a);
float kit_cos(KIT_ANGLE a);
// The nearest angle to r radians, modulo a turn (r must be finite).
KIT_ANGLE kit_angle_from_radians(double r);

// Vectors. Out may be an input. (Inline: the renderer uses them per vertex.)
inline void kit_vector3_add(KIT_VECTOR3* out, const KIT_VECTOR3* a, const KIT_VECTOR3* b) {
  *out = {a->x + b->x, a->y + b->y, a->z + b->z};
}
inline void kit_vector3_sub(KIT_VECTOR3* out, const KIT_VECTOR3* a, const KIT_VECTOR3* b) {
  *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}
inline void kit_vector3_scale(KIT_VECTOR3* out, const KIT_VECTOR3* a, float s) { *out = {a->x * s, a->y * s, a->z * s}; }
inline float kit_vector3_dot(const KIT_VECTOR3* a, const KIT_VECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}
inline void kit_vector3_cross(KIT_VECTOR3* out, const KIT_VECTOR3* a, const KIT_VECTOR3* b) {
  *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}
inline float kit_vector3_length(const KIT_VECTOR3* a) { return std::sqrt(kit_vector3_dot(a, a)); }
// Unit vector; a zero vector (or one too long to measure) becomes zero.
inline void kit_vector3_normalise(KIT_VECTOR3* out, const KIT_VECTOR3* a) {
  const float l = kit_vector3_length(a);
  if (l > 0.0f && l <= 3.4e38f)
    kit_vector3_scale(out, a, 1.0f / l);
  else
    *out = {0, 0, 0};
}

// 3x4 matrices. Out may be an input everywhere.
void kit_matrix34_identity(KIT_MATRIX34* m);
void kit_matrix34_copy(KIT_MATRIX34* out, const KIT_MATRIX34* a);
void kit_matrix34_mul(KIT_MATRIX34* out, const KIT_MATRIX34* a, const KIT_MATRIX34* b);  // a, then b
void kit_matrix34_pre(KIT_MATRIX34* m, const KIT_MATRIX34* a);   // m = a m
void kit_matrix34_post(KIT_MATRIX34* m, const KIT_MATRIX34* a);  // m = m a
void kit_matrix34_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a);  // builds a rotation
void kit_matrix34_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a);
void kit_matrix34_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a);
void kit_matrix34_pre_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a);  // m = Rx(a) m
void kit_matrix34_pre_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a);
void kit_matrix34_pre_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a);
void kit_matrix34_post_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a);  // m = m Rx(a)
void kit_matrix34_post_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a);
void kit_matrix34_post_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a);
inline void kit_matrix34_apply_point(KIT_VECTOR3* out, const KIT_VECTOR3* p, const KIT_MATRIX34* m) {
  const float x = p->x, y = p->y, z = p->z;
  *out = {x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0],
          x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1],
          x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + m->m[3][2]};
}
inline void kit_matrix34_apply_vector(KIT_VECTOR3* out, const KIT_VECTOR3* v, const KIT_MATRIX34* m) {
  const float x = v->x, y = v->y, z = v->z;
  *out = {x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0], x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1],
          x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2]};
}
// The inverse of any invertible matrix; returns the determinant of its 3x3
// part, and leaves out unchanged when that is 0.
float kit_matrix34_inverse(KIT_MATRIX34* out, const KIT_MATRIX34* a);
// The inverse of a rotation and translation (the 3x3 part transposed): exact
// only for orthonormal matrices, and cheaper.
void kit_matrix34_orthonormal_inverse(KIT_MATRIX34* out, const KIT_MATRIX34* a);
// Makes the 3x3 part orthonormal again, keeping the translation: Z is
// normalised, X becomes the unit Y x Z, Y becomes Z x X. A matrix whose Z or
// Y x Z is zero is left as it is.
void kit_matrix34_normalise(KIT_MATRIX34* m);
// Euler angles (see above) to a rotation, and back from the 3x3 part of an
// orthonormal matrix (b within a quarter turn of 0; at b = +-a quarter turn,
// c is 0).
void kit_matrix34_from_euler(KIT_MATRIX34* m, const KIT_EULER* e);
void kit_matrix34_to_euler(KIT_EULER* e, const KIT_MATRIX34* m);
// Quaternion to rotation (the quaternion is normalised first; a zero one
// gives the identity) and back from an orthonormal 3x3 part (w >= 0).
void kit_matrix34_from_quaternion(KIT_MATRIX34* m, const KIT_QUATERNION* q);
void kit_quaternion_from_matrix34(KIT_QUATERNION* q, const KIT_MATRIX34* m);
// The rolling ball: the rotation that rolls a ball of the given radius
// under a drag of (dx, dy): its front point (0, 0, radius) moves toward
// (dx, dy, 0), turning about the axis (-dy, dx, 0) by hypot(dx, dy) / radius
// radians. No drag, or a radius not above 0, gives the identity.
void kit_matrix34_rolling_ball(KIT_MATRIX34* m, int32_t dx, int32_t dy, int32_t radius);

// 2x3 matrices.
void kit_matrix23_identity(KIT_MATRIX23* m);
void kit_matrix23_rotate(KIT_MATRIX23* m, KIT_ANGLE a);  // builds: X toward Y
void kit_matrix23_apply_point(KIT_VECTOR2* out, const KIT_VECTOR2* p, const KIT_MATRIX23* m);
void kit_matrix23_apply_vector(KIT_VECTOR2* out, const KIT_VECTOR2* v, const KIT_MATRIX23* m);
