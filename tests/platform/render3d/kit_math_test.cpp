// Angles and matrices against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render3d/kit_math.h"

namespace {

// A full turn is 65536 units, so 16384 is 90 degrees and 8192 is 45.
constexpr KIT_ANGLE QUARTER = 16384;
const float R2 = std::sqrt(0.5f);

// The fourth row holds the move. Points are row vectors multiplied from the left, which is why the
// first matrix of a product acts first.
KIT_MATRIX34 translation(float x, float y, float z) {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// Source and destination are the same object, so each case that uses this also needs the function
// to work in place.
KIT_VECTOR3 point(const KIT_MATRIX34& m, KIT_VECTOR3 p) {
  kit_matrix34_apply_point(&p, &p, &m);
  return p;
}

// One case packs up to three results into a vector, so matrices, angles and determinants can share
// a single comparison. The tolerance applies to each component.
struct CASE {
  const char* name;
  std::function<KIT_VECTOR3()> compute;
  KIT_VECTOR3 expected;
  float tolerance = 1e-5f;
};

// R2 is used in this table's initialisers, so it has to be defined above it. The lambdas run only
// when the test calls them.
const CASE CASES[] = {
    {"sines at the quarter turns",
     [] { return KIT_VECTOR3{kit_sin(0), kit_sin(QUARTER), kit_sin(2 * QUARTER)}; }, {0, 1, 0}},
    {"sine three quarters, cosines", [] { return KIT_VECTOR3{kit_sin(3 * QUARTER), kit_cos(0), kit_cos(QUARTER)}; },
     {-1, 1, 0}},
    {"an eighth of a turn", [] { return KIT_VECTOR3{kit_sin(8192), kit_cos(8192), kit_cos(2 * QUARTER)}; },
     {R2, R2, -1}},
    {"about X takes Y to Z",
     [] {
       KIT_MATRIX34 m;
       // Builds the whole matrix, so m may start uninitialised. The pre and post forms change an
       // existing matrix and need a valid one first.
       kit_matrix34_rotate_x(&m, QUARTER);
       return point(m, {0, 1, 0});
     },
     {0, 0, 1}},
    {"about Y takes Z to X",
     [] {
       KIT_MATRIX34 m;
       kit_matrix34_rotate_y(&m, QUARTER);
       return point(m, {0, 0, 1});
     },
     {1, 0, 0}},
    {"about Z takes X to Y",
     [] {
       KIT_MATRIX34 m;
       kit_matrix34_rotate_z(&m, QUARTER);
       return point(m, {1, 0, 0});
     },
     {0, 1, 0}},
    {"pre-rotation turns in the own frame, then moves",
     [] {
       KIT_MATRIX34 m = translation(5, 0, 0);
       // (1, 0, 0) turns to (0, 1, 0), then moves by 5 to (5, 1, 0).
       kit_matrix34_pre_rotate_z(&m, QUARTER);
       return point(m, {1, 0, 0});
     },
     {5, 1, 0}},
    {"post-rotation moves, then turns",
     [] {
       KIT_MATRIX34 m = translation(5, 0, 0);
       // The same matrices in the other order: (1, 0, 0) moves to (6, 0, 0), then turns to (0, 6,
       // 0).
       kit_matrix34_post_rotate_z(&m, QUARTER);
       return point(m, {1, 0, 0});
     },
     {0, 6, 0}},
    {"pre-rotation about X and post-rotation about Y",
     [] {
       KIT_MATRIX34 m;
       kit_matrix34_identity(&m);
       kit_matrix34_pre_rotate_x(&m, QUARTER);   // (0, 1, 0) -> (0, 0, 1)
       kit_matrix34_post_rotate_y(&m, QUARTER);  // then -> (1, 0, 0)
       return point(m, {0, 1, 0});
     },
     {1, 0, 0}},
    {"a vector skips the translation",
     [] {
       const KIT_MATRIX34 m = translation(5, 6, 7);
       KIT_VECTOR3 v{1, 2, 3};
       // Only the upper three rows count for a direction, so the move by (5, 6, 7) leaves it as it
       // was.
       kit_matrix34_apply_vector(&v, &v, &m);
       return v;
     },
     {1, 2, 3}},
    {"the product applies its left matrix first",
     [] {
       KIT_MATRIX34 a, b, ab;
       kit_matrix34_rotate_x(&a, QUARTER);
       b = translation(0, 0, 10);
       kit_matrix34_mul(&ab, &a, &b);  // (0, 1, 0) -> (0, 0, 1) -> (0, 0, 11)
       return point(ab, {0, 1, 0});
     },
     {0, 0, 11}},
    {"pre- and post-multiplication",
     [] {
       KIT_MATRIX34 m = translation(1, 0, 0), s = translation(0, 0, 0), r;
       s.m[0][0] = 2;  // doubles x
       kit_matrix34_pre(&m, &s);  // x doubled, then moved: 2 + 1
       r = translation(1, 0, 0);
       kit_matrix34_post(&r, &s);  // moved, then doubled: (1 + 1) 2
       return KIT_VECTOR3{point(m, {1, 0, 0}).x, point(r, {1, 0, 0}).x, 0};
     },
     {3, 4, 0}},
    {"general inverse of a scale and a move",
     [] {
       KIT_MATRIX34 m = translation(1, 2, 3), inv;
       m.m[0][0] = 2;
       m.m[1][1] = 4;
       m.m[2][2] = 0.5f;
       const float det = kit_matrix34_inverse(&inv, &m);
       // Undoes the move, then the scale: (3 - 1) / 2, (6 - 2) / 4 and (3.5 - 3) / 0.5 are 1 each,
       // which sum to 3. The determinant is 2 * 4 * 0.5 = 4.
       const KIT_VECTOR3 p = point(inv, {3, 6, 3.5f});
       return KIT_VECTOR3{p.x + p.y + p.z, det, 0};
     },
     {3, 4, 0}},
    {"orthonormal inverse",
     [] {
       KIT_MATRIX34 m, inv;
       kit_matrix34_rotate_z(&m, QUARTER);
       m.m[3][0] = 1;
       m.m[3][1] = 2;
       m.m[3][2] = 3;
       kit_matrix34_orthonormal_inverse(&inv, &m);
       // Taking off the move (1, 2, 3) leaves (0, 1, 0), and the reverse turn brings that back to
       // X.
       return point(inv, {1, 3, 3});
     },
     {1, 0, 0}},
    {"re-normalising keeps Z's direction and rebuilds X and Y",
     [] {
       // X is skewed and no axis has unit length. Afterwards the axes are the plain unit ones and
       // the last row is unchanged, so (1, 2, 3) only moves by (7, 8, 9).
       KIT_MATRIX34 m{{{1, 1, 0}, {0, 2, 0}, {0, 0, 3}, {7, 8, 9}}};
       kit_matrix34_normalise(&m);
       return point(m, {1, 2, 3});
     },
     {8, 10, 12}},
    {"Euler: X, then Y, then Z",
     [] {
       KIT_MATRIX34 m;
       const KIT_EULER e{0, QUARTER, QUARTER};
       kit_matrix34_from_euler(&m, &e);  // (0, 0, 1) -> (1, 0, 0) -> (0, 1, 0)
       return point(m, {0, 0, 1});
     },
     {0, 1, 0}},
    {"Euler angles back from a matrix",
     [] {
       KIT_MATRIX34 m;
       // The middle angle is below a quarter turn, so the same three angles can come back. 60000
       // is the same turn as -5536 and must return in the unsigned form; rounding may cost one
       // unit.
       const KIT_EULER e{1000, 2000, 60000};
       kit_matrix34_from_euler(&m, &e);
       KIT_EULER back;
       kit_matrix34_to_euler(&back, &m);
       return KIT_VECTOR3{float(back.a), float(back.b), float(back.c)};
     },
     {1000, 2000, 60000},
     1.0f},
    {"quaternion of a quarter turn about Z",
     [] {
       KIT_MATRIX34 m;
       // The parts are x, y, z, w and hold the half angle: for 90 degrees about Z, z is sin 45 and
       // w is cos 45, both R2.
       const KIT_QUATERNION q{0, 0, R2, R2};
       kit_matrix34_from_quaternion(&m, &q);
       return point(m, {1, 0, 0});
     },
     {0, 1, 0}},
    {"quaternion from a quarter turn about X",
     [] {
       KIT_MATRIX34 m;
       kit_matrix34_rotate_x(&m, QUARTER);
       KIT_QUATERNION q;
       kit_quaternion_from_matrix34(&q, &m);
       return KIT_VECTOR3{q.x, q.y + q.z, q.w};
     },
     {R2, 0, R2}},
    {"rolling ball to the right: the front turns toward +X by dx / radius",
     [] {
       KIT_MATRIX34 m;
       // A distance of 100 on a radius of 100 is a turn of 1 radian; the case below gives 50 / 100
       // = 0.5 toward +Y.
       kit_matrix34_rolling_ball(&m, 100, 0, 100);
       return point(m, {0, 0, 1});
     },
     {std::sin(1.0f), 0, std::cos(1.0f)}},
    {"rolling ball up",
     [] {
       KIT_MATRIX34 m;
       kit_matrix34_rolling_ball(&m, 0, 50, 100);
       return point(m, {0, 0, 1});
     },
     {0, std::sin(0.5f), std::cos(0.5f)}},
    {"2x3 rotation and translation",
     [] {
       KIT_MATRIX23 m;
       kit_matrix23_rotate(&m, QUARTER);
       // Set after the rotation, which fills the whole matrix. The point turns to (0, 1) and moves
       // to (10, 1), while the vector stays (0, 1).
       m.m[2][0] = 10;
       KIT_VECTOR2 p{1, 0}, v{1, 0};
       kit_matrix23_apply_point(&p, &p, &m);
       kit_matrix23_apply_vector(&v, &v, &m);
       return KIT_VECTOR3{p.x, p.y, v.y};
     },
     {10, 1, 1}},
    {"angles from radians wrap",
     [] {
       // Half a turn is 32768. Minus a quarter is -16384, which wraps to 65536 - 16384 = 49152.
       return KIT_VECTOR3{float(kit_angle_from_radians(3.14159265358979)),
                          float(kit_angle_from_radians(-3.14159265358979 / 2)), float(kit_angle_from_radians(0))};
     },
     {32768, 49152, 0}},
};

TEST(KitMath, HandComputedCases) {
  for (const CASE& c : CASES) {
    const KIT_VECTOR3 got = c.compute();
    EXPECT_NEAR(got.x, c.expected.x, c.tolerance) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, c.tolerance) << c.name;
    EXPECT_NEAR(got.z, c.expected.z, c.tolerance) << c.name;
  }
}

TEST(KitMath, InverseOfSingularMatrixFails) {
  // The nines mark the output, so a write to its move row by the failed call would show.
  KIT_MATRIX34 m = translation(1, 2, 3), out = translation(9, 9, 9);
  // A zero row makes the determinant 0, and that return value is how the caller learns there is no
  // inverse.
  m.m[2][0] = m.m[2][1] = m.m[2][2] = 0;
  EXPECT_EQ(kit_matrix34_inverse(&out, &m), 0.0f);
  EXPECT_EQ(out.m[3][0], 9.0f);  // untouched
}

}  // namespace
