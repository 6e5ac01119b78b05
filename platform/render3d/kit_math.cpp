/*
 * Builds and combines the kit's transforms, starting from one table of sines. Angle-based
 * rotations read the table, are written by three small builders, and reach an existing matrix
 * through the pre and post forms, which both end in kit_matrix34_mul. That product and both
 * inverses are formed in a local before they are stored, which is what lets the output be an
 * input. The general inverse, the quaternion conversions and the rolling ball work in double
 * precision and round to float at the end.
 */
#include "platform/render3d/kit_math.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// Sine of every angle: the first quadrant computed in double precision (sine
// up to an eighth of a turn, cosine beyond, for the best rounding) and the
// others by symmetry, so the quarter turns give exact 0 and +-1.
struct SINE_TABLE {
  float value[KIT_ANGLE_TURN];
  SINE_TABLE() {
    constexpr int Q = KIT_ANGLE_TURN / 4;
    // With Q = 16384, one pass fills four mirrored entries: a = 100 writes 100 and 32668 with s,
    // 32868 and 65436 with -s. At a = Q the cosine branch gives cos(0) = 1, so entry 16384 is
    // exactly 1 and entry 49152 exactly -1.
    for (int a = 0; a <= Q; ++a) {
      const double r = 2.0 * PI * a / KIT_ANGLE_TURN;
      const double s = a <= Q / 2 ? std::sin(r) : std::cos(2.0 * PI * (Q - a) / KIT_ANGLE_TURN);
      value[a] = float(s);
      value[2 * Q - a] = float(s);
      value[(2 * Q + a) % KIT_ANGLE_TURN] = float(-s);
      value[(4 * Q - a) % KIT_ANGLE_TURN] = float(-s);
    }
    // The pass for a = 0 ends by storing -0.0 in entries 0 and 32768; these two stores put back a
    // positive zero.
    value[0] = 0.0f;
    value[2 * Q] = 0.0f;
  }
};

// Built on the first call, so code that runs during static initialisation can already use kit_sin.
const SINE_TABLE& sine_table() {
  static const SINE_TABLE table;
  return table;
}

// The 3x3 rotations, as rows.
void rotation_x(KIT_MATRIX34* m, KIT_ANGLE a) {
  // Each row is where one axis goes: Y goes to (0, c, s), so a quarter turn, with s = 1 and c = 0,
  // sends +Y to +Z. The builders overwrite all four rows, which clears any translation.
  const float s = kit_sin(a), c = kit_cos(a);
  *m = {{{1, 0, 0}, {0, c, s}, {0, -s, c}, {0, 0, 0}}};
}
void rotation_y(KIT_MATRIX34* m, KIT_ANGLE a) {
  const float s = kit_sin(a), c = kit_cos(a);
  *m = {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {0, 0, 0}}};
}
void rotation_z(KIT_MATRIX34* m, KIT_ANGLE a) {
  const float s = kit_sin(a), c = kit_cos(a);
  *m = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}}};
}

using ROTATION = void (*)(KIT_MATRIX34*, KIT_ANGLE);

// As r has no translation, row 3 of the product is m's own row 3: the object turns in place.
void pre_rotate(KIT_MATRIX34* m, ROTATION build, KIT_ANGLE a) {
  KIT_MATRIX34 r;
  build(&r, a);
  kit_matrix34_pre(m, &r);
}

// Here m's translation row is multiplied by r too, so the object's position swings round the
// origin of the outer frame.
void post_rotate(KIT_MATRIX34* m, ROTATION build, KIT_ANGLE a) {
  KIT_MATRIX34 r;
  build(&r, a);
  kit_matrix34_post(m, &r);
}

}  // namespace

float kit_sin(KIT_ANGLE a) { return sine_table().value[a]; }

// Uses cos(a) = sin(a + a quarter turn). The cast wraps the sum to 16 bits: a = 49152 gives 65536,
// which becomes entry 0, where the bare int would index past the table.
float kit_cos(KIT_ANGLE a) { return sine_table().value[uint16_t(a + KIT_ANGLE_TURN / 4)]; }

KIT_ANGLE kit_angle_from_radians(double r) {
  const double turns = r / (2.0 * PI);
  // Subtracting the floor brings negative angles into range: -pi/2 is -0.25 turn, leaving 0.75 and
  // 49152 units. A fraction just under 1 can round to 65536, which the mask below turns into 0.
  const double units = std::nearbyint((turns - std::floor(turns)) * KIT_ANGLE_TURN);
  return KIT_ANGLE(int64_t(units) & 0xFFFF);
}

// ---- 3x4 matrices

void kit_matrix34_identity(KIT_MATRIX34* m) { *m = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}}; }

void kit_matrix34_copy(KIT_MATRIX34* out, const KIT_MATRIX34* a) { *out = *a; }

void kit_matrix34_mul(KIT_MATRIX34* out, const KIT_MATRIX34* a, const KIT_MATRIX34* b) {
  KIT_MATRIX34 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  (i == 3 ? b->m[3][j] : 0.0f);
  *out = r;
}

void kit_matrix34_pre(KIT_MATRIX34* m, const KIT_MATRIX34* a) { kit_matrix34_mul(m, a, m); }

void kit_matrix34_post(KIT_MATRIX34* m, const KIT_MATRIX34* a) { kit_matrix34_mul(m, m, a); }

void kit_matrix34_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a) { rotation_x(m, a); }
void kit_matrix34_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a) { rotation_y(m, a); }
void kit_matrix34_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a) { rotation_z(m, a); }

void kit_matrix34_pre_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a) { pre_rotate(m, rotation_x, a); }
void kit_matrix34_pre_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a) { pre_rotate(m, rotation_y, a); }
void kit_matrix34_pre_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a) { pre_rotate(m, rotation_z, a); }
void kit_matrix34_post_rotate_x(KIT_MATRIX34* m, KIT_ANGLE a) { post_rotate(m, rotation_x, a); }
void kit_matrix34_post_rotate_y(KIT_MATRIX34* m, KIT_ANGLE a) { post_rotate(m, rotation_y, a); }
void kit_matrix34_post_rotate_z(KIT_MATRIX34* m, KIT_ANGLE a) { post_rotate(m, rotation_z, a); }

float kit_matrix34_inverse(KIT_MATRIX34* out, const KIT_MATRIX34* a) {
  // Cofactors in double precision; rows of the inverse of the 3x3 part.
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a->m[i][j];
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  // A singular or overflowing 3x3 part, or one holding NaN, stops here before out is touched.
  if (det == 0.0 || !std::isfinite(det)) return 0.0f;
  const double k = 1.0 / det;
  // The transposed cofactors over the determinant: scaling by 2 on each axis gives det = 8, c00 =
  // 4 and r[0][0] = 0.5.
  double r[3][3] = {
      {c00 * k, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k, (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k},
      {c01 * k, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k},
      {c02 * k, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k, (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k},
  };
  KIT_MATRIX34 inv;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) inv.m[i][j] = float(r[i][j]);
    // The translation becomes -t times the inverse 3x3 part. With that scale and t = (4, 0, 0) it
    // is (-2, 0, 0), which takes 2x + 4 back to x.
    inv.m[3][j] = float(-(double(a->m[3][0]) * r[0][j] + double(a->m[3][1]) * r[1][j] + double(a->m[3][2]) * r[2][j]));
  }
  *out = inv;
  return float(det);
}

void kit_matrix34_orthonormal_inverse(KIT_MATRIX34* out, const KIT_MATRIX34* a) {
  KIT_MATRIX34 inv;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inv.m[i][j] = a->m[j][i];
  for (int j = 0; j < 3; ++j)
    inv.m[3][j] = -(a->m[3][0] * inv.m[0][j] + a->m[3][1] * inv.m[1][j] + a->m[3][2] * inv.m[2][j]);
  *out = inv;
}

void kit_matrix34_normalise(KIT_MATRIX34* m) {
  const KIT_VECTOR3 y{m->m[1][0], m->m[1][1], m->m[1][2]};
  const KIT_VECTOR3 z0{m->m[2][0], m->m[2][1], m->m[2][2]};
  KIT_VECTOR3 z, x, yz;
  kit_vector3_normalise(&z, &z0);
  kit_vector3_cross(&yz, &y, &z);
  kit_vector3_normalise(&x, &yz);
  if (kit_vector3_dot(&z, &z) == 0.0f || kit_vector3_dot(&x, &x) == 0.0f) return;
  KIT_VECTOR3 ny;
  // Z keeps its direction and Y absorbs the correction. z and x are perpendicular unit vectors by
  // now, so ny needs no normalising.
  kit_vector3_cross(&ny, &z, &x);
  const KIT_VECTOR3 rows[3] = {x, ny, z};
  for (int i = 0; i < 3; ++i) {
    m->m[i][0] = rows[i].x;
    m->m[i][1] = rows[i].y;
    m->m[i][2] = rows[i].z;
  }
}

void kit_matrix34_from_euler(KIT_MATRIX34* m, const KIT_EULER* e) {
  KIT_MATRIX34 r;
  rotation_x(m, e->a);
  rotation_y(&r, e->b);
  kit_matrix34_post(m, &r);
  rotation_z(&r, e->c);
  kit_matrix34_post(m, &r);
}

void kit_matrix34_to_euler(KIT_EULER* e, const KIT_MATRIX34* m) {
  // Rx(a) Ry(b) Rz(c) has row 0 = (cb cc, cb sc, -sb), row 1 = (.., .., sa cb)
  // and row 2 = (.., .., ca cb).
  const double sb = -double(m->m[0][2]);
  // Rounding can push the sine slightly past 1, where asin returns NaN, hence the clamp.
  const double b = std::asin(sb > 1.0 ? 1.0 : sb < -1.0 ? -1.0 : sb);
  double a, c;
  // At this bound cos b is about 0.001; nearer the pole the entries that hold a and c are too
  // small for atan2 to separate the two.
  if (std::fabs(sb) < 0.9999995) {
    a = std::atan2(double(m->m[1][2]), double(m->m[2][2]));
    c = std::atan2(double(m->m[0][1]), double(m->m[0][0]));
  } else {
    // Gimbal lock: with c = 0, row 1 is (sa sb, ca, ..).
    a = std::atan2(double(m->m[1][0]) * (sb > 0 ? 1.0 : -1.0), double(m->m[1][1]));
    c = 0.0;
  }
  *e = {kit_angle_from_radians(a), kit_angle_from_radians(b), kit_angle_from_radians(c)};
}

void kit_matrix34_from_quaternion(KIT_MATRIX34* m, const KIT_QUATERNION* q) {
  const double n = double(q->x) * q->x + double(q->y) * q->y + double(q->z) * q->z + double(q->w) * q->w;
  if (!(n > 0.0) || !std::isfinite(n)) {
    kit_matrix34_identity(m);
    return;
  }
  // Dividing by n stands in for normalising, without a square root: q = (0, 0, 1, 1) has n = 2 and
  // s = 1, so zz = wz = 1 and row 0 is (0, 1, 0), a quarter turn taking X to Y.
  const double s = 2.0 / n;
  const double x = q->x, y = q->y, z = q->z, w = q->w;
  const double xx = x * x * s, yy = y * y * s, zz = z * z * s;
  const double xy = x * y * s, xz = x * z * s, yz = y * z * s;
  const double wx = w * x * s, wy = w * y * s, wz = w * z * s;
  *m = {{{float(1 - yy - zz), float(xy + wz), float(xz - wy)},
         {float(xy - wz), float(1 - xx - zz), float(yz + wx)},
         {float(xz + wy), float(yz - wx), float(1 - xx - yy)},
         {0, 0, 0}}};
}

void kit_quaternion_from_matrix34(KIT_QUATERNION* q, const KIT_MATRIX34* mat) {
  // r[i][j] is the usual column-vector matrix: the transpose of the rows.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = mat->m[j][i];
  const double trace = r[0][0] + r[1][1] + r[2][2];
  double x, y, z, w;
  // For a rotation the trace is 4w^2 - 1, so a positive one means |w| > 0.5 and a divisor far from
  // 0. Otherwise the largest diagonal entry picks the component to divide by: a half turn about X
  // has diagonal (1, -1, -1), giving s = 4, x = 1, w = 0.
  if (trace > 0.0) {
    const double s = 0.5 / std::sqrt(trace + 1.0);
    w = 0.25 / s;
    x = (r[2][1] - r[1][2]) * s;
    y = (r[0][2] - r[2][0]) * s;
    z = (r[1][0] - r[0][1]) * s;
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    const double s = 2.0 * std::sqrt(std::fmax(0.0, 1.0 + r[0][0] - r[1][1] - r[2][2]));
    w = (r[2][1] - r[1][2]) / s;
    x = 0.25 * s;
    y = (r[0][1] + r[1][0]) / s;
    z = (r[0][2] + r[2][0]) / s;
  } else if (r[1][1] > r[2][2]) {
    const double s = 2.0 * std::sqrt(std::fmax(0.0, 1.0 + r[1][1] - r[0][0] - r[2][2]));
    w = (r[0][2] - r[2][0]) / s;
    x = (r[0][1] + r[1][0]) / s;
    y = 0.25 * s;
    z = (r[1][2] + r[2][1]) / s;
  } else {
    const double s = 2.0 * std::sqrt(std::fmax(0.0, 1.0 + r[2][2] - r[0][0] - r[1][1]));
    w = (r[1][0] - r[0][1]) / s;
    x = (r[0][2] + r[2][0]) / s;
    y = (r[1][2] + r[2][1]) / s;
    z = 0.25 * s;
  }
  // q and -q are the same rotation; the flip picks the one with w >= 0.
  if (w < 0.0) {
    x = -x;
    y = -y;
    z = -z;
    w = -w;
  }
  *q = {float(x), float(y), float(z), float(w)};
}

void kit_matrix34_rolling_ball(KIT_MATRIX34* m, int32_t dx, int32_t dy, int32_t radius) {
  kit_matrix34_identity(m);
  const double len = std::hypot(double(dx), double(dy));
  if (len == 0.0 || radius <= 0) return;
  const double ux = -double(dy) / len, uy = double(dx) / len;  // the axis, in the XY plane
  // The arc is as long as the drag: dx = 100, dy = 0, radius = 100 turns 1 radian about +Y, and
  // row 2 becomes (0.84, 0, 0.54), so the front moves right.
  const double t = len / radius;
  const double c = std::cos(t), s = std::sin(t), k = 1.0 - c;
  // Rodrigues' rotation about (ux, uy, 0), written as the images of the axes.
  *m = {{{float(c + ux * ux * k), float(ux * uy * k), float(-uy * s)},
         {float(ux * uy * k), float(c + uy * uy * k), float(ux * s)},
         {float(uy * s), float(-ux * s), float(c)},
         {0, 0, 0}}};
}

// ---- 2x3 matrices

void kit_matrix23_identity(KIT_MATRIX23* m) { *m = {{{1, 0}, {0, 1}, {0, 0}}}; }

void kit_matrix23_rotate(KIT_MATRIX23* m, KIT_ANGLE a) {
  const float s = kit_sin(a), c = kit_cos(a);
  *m = {{{c, s}, {-s, c}, {0, 0}}};
}

void kit_matrix23_apply_point(KIT_VECTOR2* out, const KIT_VECTOR2* p, const KIT_MATRIX23* m) {
  const float x = p->x, y = p->y;
  *out = {x * m->m[0][0] + y * m->m[1][0] + m->m[2][0], x * m->m[0][1] + y * m->m[1][1] + m->m[2][1]};
}

void kit_matrix23_apply_vector(KIT_VECTOR2* out, const KIT_VECTOR2* v, const KIT_MATRIX23* m) {
  const float x = v->x, y = v->y;
  *out = {x * m->m[0][0] + y * m->m[1][0], x * m->m[0][1] + y * m->m[1][1]};
}
