// Matrices turned at once: look-at from points, in another object's frame
// and between cells, and the gradual turn toward a cell.
#include <cmath>

#include "space/motion/motion.h"

namespace {

// 180 degrees at 182 angle units a degree: 180 x 182 = 32760.
constexpr KIT_ANGLE HALF_TURN = 32760;

// The rows of a matrix whose Z axis is z (a unit vector), with world up; z
// straight up or down gives X (-1, 0, 0).
void set_axes(KIT_MATRIX34* m, const KIT_VECTOR3& z) {
  const KIT_VECTOR3 up = {0.0f, 1.0f, 0.0f};
  KIT_VECTOR3 x, y;
  kit_vector3_cross(&x, &up, &z);
  // With z almost parallel to up the cross product vanishes and has no direction to normalise, so
  // a fixed X is used.
  if (std::fabs(x.x) + std::fabs(x.y) + std::fabs(x.z) < 0x1p-20f)
    x = {-1.0f, 0.0f, 0.0f};
  else
    kit_vector3_normalise(&x, &x);
  kit_vector3_cross(&y, &z, &x);
  m->m[0][0] = x.x, m->m[0][1] = x.y, m->m[0][2] = x.z;
  m->m[1][0] = y.x, m->m[1][1] = y.y, m->m[1][2] = y.z;
  m->m[2][0] = z.x, m->m[2][1] = z.y, m->m[2][2] = z.z;
}

KIT_VECTOR3 cell_point(const int32_t cell[3]) { return {float(cell[0]), float(cell[1]), float(cell[2])}; }

}  // namespace

float look_at(KIT_MATRIX34* matrix, const KIT_VECTOR3& eye, const KIT_VECTOR3& target) {
  KIT_VECTOR3 d;
  // Eye minus target, because objects look along -Z and the Z row must point away from the target.
  // An eye at (0, 0, 10) looking at the origin gets Z (0, 0, 1).
  kit_vector3_sub(&d, &eye, &target);
  const float distance = kit_vector3_length(&d);
  if (distance < 1.0f) return distance;
  kit_vector3_scale(&d, &d, 1.0f / distance);
  set_axes(matrix, d);
  return distance;
}

void look_at_in_frame(KIT_MATRIX34* matrix, const KIT_MATRIX34* frame, const KIT_VECTOR3& position,
                      const KIT_VECTOR3& target) {
  KIT_MATRIX34 inverse, turned;
  kit_matrix34_orthonormal_inverse(&inverse, frame);
  KIT_VECTOR3 eye_there, target_there;
  kit_matrix34_apply_point(&eye_there, &position, &inverse);
  kit_matrix34_apply_point(&target_there, &target, &inverse);
  kit_matrix34_identity(&turned);
  if (look_at(&turned, eye_there, target_there) < 1.0f) return;
  // The half turn about the view axis reverses the X and Y rows and leaves the direction of view
  // alone.
  kit_matrix34_pre_rotate_z(&turned, HALF_TURN);
  // Both position rows are cleared so that the product combines rotations only; the real position
  // is put in afterwards.
  turned.m[3][0] = turned.m[3][1] = turned.m[3][2] = 0.0f;
  KIT_MATRIX34 world_turn = *frame;
  world_turn.m[3][0] = world_turn.m[3][1] = world_turn.m[3][2] = 0.0f;
  kit_matrix34_mul(&turned, &turned, &world_turn);
  kit_matrix34_normalise(&turned);
  turned.m[3][0] = position.x, turned.m[3][1] = position.y, turned.m[3][2] = position.z;
  *matrix = turned;
}

void look_at_cells(KIT_MATRIX34* matrix, const int32_t eye[3], const int32_t target[3]) {
  const KIT_VECTOR3 a = cell_point(eye);
  KIT_VECTOR3 b = cell_point(target), d;
  kit_vector3_sub(&d, &a, &b);
  float length = kit_vector3_length(&d);
  if (length < 1.0f) return;
  if (length > 200.0f) {
    // Halving keeps the direction: a length of 500 becomes 250, then 125.
    while (length > 200.0f) {
      kit_vector3_scale(&d, &d, 0.5f);
      length = kit_vector3_length(&d);
    }
    kit_vector3_sub(&b, &a, &d);
  }
  look_at(matrix, a, b);
}

// The new forward axis is forward + gain x (u - forward): gain 0 keeps the heading and 1 faces the
// target at once.
void turn_toward(KIT_MATRIX34* matrix, const KIT_VECTOR3& eye, const KIT_VECTOR3& target, float gain) {
  const KIT_VECTOR3 forward = {-matrix->m[2][0], -matrix->m[2][1], -matrix->m[2][2]};
  KIT_VECTOR3 u, n;
  kit_vector3_sub(&u, &target, &eye);
  // An eye on the target gives the zero direction, not a division by 0.
  kit_vector3_normalise(&u, &u);
  kit_vector3_sub(&n, &u, &forward);
  kit_vector3_scale(&n, &n, gain);
  kit_vector3_add(&n, &forward, &n);
  // Opposite directions can cancel: with the target straight behind and gain 0.5 the sum is zero,
  // so the matrix is left as it is.
  if (kit_vector3_length(&n) < 0.01f) return;
  KIT_VECTOR3 z;
  kit_vector3_normalise(&z, &n);
  kit_vector3_scale(&z, &z, -1.0f);
  set_axes(matrix, z);
  kit_matrix34_normalise(matrix);
}

void turn_toward_cells(KIT_MATRIX34* matrix, const int32_t eye[3], const int32_t target[3], float gain) {
  turn_toward(matrix, cell_point(eye), cell_point(target), gain);
}
