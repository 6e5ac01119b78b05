// The actors of the flight and the geometry on them.
#include <gtest/gtest.h>

#include "space/world/object_geometry.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::WorldTest;

// Angles are whole numbers with 16384 to a quarter turn, so 65536 make a full one.
constexpr KIT_ANGLE QUARTER = 16384;

void expect_near(const KIT_VECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

KIT_VECTOR3 position(const SPACE_OBJECT& o) { return {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]}; }

TEST_F(WorldTest, EverySlotProjectileAndLightHasItsActor) {
  int32_t children = 0;
  for (KIT_ACTOR* a = root->m_pFirstChild; a; a = a->m_pNext) ++children;
  EXPECT_EQ(children, SPACE_OBJECT_COUNT + PROJECTILE_COUNT) << "lights are not added";
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    const SPACE_OBJECT& o = object(slot);
    ASSERT_NE(o.m_pActor, nullptr);
    EXPECT_EQ(o.m_pActor->m_Kind, KIT_ACTOR_NONE);
    EXPECT_EQ(o.m_pActor->m_pUser, &o);
    // Pointers are compared, not numbers: the position is the matrix's own translation row, so
    // moving the actor moves the object.
    EXPECT_EQ(o.m_pPosition, o.m_pActor->m_Matrix.m[3]);
    EXPECT_EQ(o.m_Pilot, NO_PILOT);
    EXPECT_EQ(o.m_Type, 0);
  }
  for (const PROJECTILE& p : world->m_Projectiles) {
    EXPECT_EQ(p.m_pActor->m_Kind, KIT_ACTOR_NONE);
    EXPECT_EQ(p.m_pActor->m_Style, KIT_STYLE_EDGES);
    EXPECT_EQ(p.m_pPosition, p.m_pActor->m_Matrix.m[3]);
  }
  for (const LIGHT_SLOT& l : world->m_Lights) {
    EXPECT_EQ(l.m_Object, -1);
    EXPECT_EQ(l.m_pActor->m_pParent, nullptr);
    const KIT_LIGHT* light = kit_actor_light(l.m_pActor);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->m_Type, KIT_LIGHT_POINT);
    EXPECT_EQ(light->m_Constant, 1.0f);
    EXPECT_EQ(light->m_Linear, 0.0f);
    EXPECT_EQ(light->m_Quadratic, 0.0f);
  }
}

TEST_F(WorldTest, ObjectsMoveAndMountPointsTurnWithTheirMatrix) {
  const int32_t a = create_space_object(world.get(), 19, -1, 0, -1, 10.0f, 0.0f, 0.0f);
  const int32_t b = create_space_object(world.get(), 19, -1, 0, -1, 10.0f, 3.0f, 4.0f);
  EXPECT_FLOAT_EQ(object_distance(world.get(), a, b), 5.0f);

  // a turned a quarter about Y: its own -Z (forward) points along world -X.
  kit_matrix34_pre_rotate_y(&object(a).m_pActor->m_Matrix, QUARTER);
  // After the turn its own Z points along world +X. The distance counts along that Z, so -2 is two
  // units forward and takes x from 10 to 8.
  move_object_forward(world.get(), a, -2.0f);
  expect_near(position(object(a)), 8.0f, 0.0f, 0.0f);
  // Own X now points along world -Z: the mount's 1 in X becomes -1 in Z, its 2 in Y stays, and the
  // position (8, 0, 0) is added.
  expect_near(mount_point_to_world(world.get(), a, {1.0f, 2.0f, 0.0f}), 8.0f, 2.0f, -1.0f);

  copy_orientation(world.get(), a, b);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(object(b).m_pActor->m_Matrix.m[row][col], object(a).m_pActor->m_Matrix.m[row][col]);
  expect_near(position(object(b)), 10.0f, 3.0f, 4.0f);

  // A quarter of the way from b to a.
  const float before = object_distance(world.get(), a, b);
  // The gap from (10, 3, 4) to (8, 0, 0) is (-2, -3, -4), and a quarter of it leads to (9.5, 2.25,
  // 3). The return value is the distance left, about 5.39 * 0.75 = 4.04.
  const float left = move_toward(world.get(), b, a, 0.25f);
  EXPECT_NEAR(left, before * 0.75f, 1e-5f);
  expect_near(position(object(b)), 9.5f, 2.25f, 3.0f);
}

TEST(ObjectGeometry, QuadrantOfAPoint) {
  struct CASE {
    float a, b;
    int32_t quadrant;
  };
  // The lines b = a and b = -a part the plane. With b >= -a, a > b gives 3 and otherwise 2; below
  // that line a > b gives 0 and otherwise 1. The ties (1, 1) and (-1, 1) both fall to 2.
  const CASE cases[] = {
      {2, 1, 3}, {1, 2, 2}, {1, 1, 2}, {-1, 1, 2},  // b >= -a
      {-1, -2, 0}, {-2, -1, 1}, {-2, 1, 1}, {0, -1, 0},
  };
  for (const CASE& c : cases) EXPECT_EQ(quadrant_of(c.a, c.b), c.quadrant) << c.a << ", " << c.b;
}

TEST(ObjectGeometry, ScaleMatrixLeavesAnOrthonormalRotation) {
  KIT_MATRIX34 m;
  kit_matrix34_rotate_z(&m, 4000);
  // Halving one component leaves row 0 too short and no longer square to row 1. The translation in
  // row 3 must come through unscaled.
  m.m[0][0] *= 0.5f;  // drifted
  m.m[3][1] = 7.0f;
  scale_matrix(&m);
  for (int row = 0; row < 3; ++row) {
    const KIT_VECTOR3 axis = {m.m[row][0], m.m[row][1], m.m[row][2]};
    EXPECT_NEAR(kit_vector3_length(&axis), 1.0f, 1e-5f) << row;
  }
  const KIT_VECTOR3 x = {m.m[0][0], m.m[0][1], m.m[0][2]}, z = {m.m[2][0], m.m[2][1], m.m[2][2]};
  EXPECT_NEAR(kit_vector3_dot(&x, &z), 0.0f, 1e-5f);
  EXPECT_EQ(m.m[3][1], 7.0f);
}

}  // namespace
