// The exact hit test of a bolt against a model's box, the facing of a hit
// and the quick distance.
#include <gtest/gtest.h>

#include "tests/space/combat/combat_fixture.h"

namespace {

using ves::test::CombatTest;

// The fixture's ships are boxes of x 2.4, y 0.6, z 3 each way.
TEST_F(CombatTest, ABoltsPathMeetsTheBoxOnItsFirstPlane) {
  const int32_t s = ship(90, 10, 20, 30);
  const struct {
    const char* what;
    KIT_VECTOR3 o, v;
    int32_t hit;
    KIT_VECTOR3 point;
    int32_t facing;
  } cases[] = {
      {"front", {0, 0, -5}, {0, 0, 1}, 1, {0, 0, -3}, 0},
      {"rear", {0, 0, 5}, {0, 0, -8}, 1, {0, 0, 3}, 2},
      {"left", {-5, 0.2f, 0}, {1, 0, 0}, 1, {-2.4f, 0.2f, 0}, 1},
      {"right", {5, 0, -1}, {-2, 0, 0}, 1, {2.4f, 0, -1}, 3},
      {"top", {0, 5, 1}, {0, -1, 0}, 1, {0, 0.6f, 1}, 2},
      {"slanted into the left face", {-5, 0, -2}, {1, 0, 0.2f}, 1, {-2.4f, 0, -1.48f}, 1},
      // A start inside steps back along the path: the bolt came in by the
      // rear.
      {"inside", {0, 0, 1}, {0, 0, -8}, 1, {0, 0, 3}, 2},
      {"inside, slanted", {1, 0, 0}, {2, 0, -4}, 1, {-0.5f, 0, 3}, 2},
      // Parallel to an axis: the other axes keep their coordinates.
      {"parallel to z", {1, 0.3f, -9}, {0, 0, 2}, 1, {1, 0.3f, -3}, 0},
      {"parallel to x", {-9, 0, 2}, {3, 0, 0}, 1, {-2.4f, 0, 2}, 1},
      // The path leaves x's range before it reaches the front plane.
      {"past an edge", {3, 0, -5}, {-1, 0, 0.1f}, 0, {}, 0},
      {"over the top edge", {0, 3, -5}, {0, -0.1f, 1}, 0, {}, 0},
      {"still, outside", {0, 0, -5}, {0, 0, 0}, 0, {}, 0},
      {"still, inside", {0, 0, 0}, {0, 0, 0}, 0, {}, 0},
  };
  PROJECTILE& b = world->m_Projectiles[70];
  b.m_Type = 57;
  for (const auto& c : cases) {
    b.m_pPosition[0] = 10 + c.o.x, b.m_pPosition[1] = 20 + c.o.y, b.m_pPosition[2] = 30 + c.o.z;
    b.m_Velocity[0] = c.v.x, b.m_Velocity[1] = c.v.y, b.m_Velocity[2] = c.v.z;
    KIT_VECTOR3 hit{99, 99, 99};
    ASSERT_EQ(ray_box_hit(world.get(), 70, s, &hit), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(hit.x, c.point.x, 1e-5) << c.what;
    EXPECT_NEAR(hit.y, c.point.y, 1e-5) << c.what;
    EXPECT_NEAR(hit.z, c.point.z, 1e-5) << c.what;
    EXPECT_EQ(hit_facing(hit.x, hit.z), c.facing) << c.what;
  }
}

TEST_F(CombatTest, TheBoxTurnsWithItsShip) {
  const int32_t s = ship(90, 0, 0, 0);
  kit_matrix34_pre_rotate_y(&object(s).m_pActor->m_Matrix, 16384);  // its nose along -X
  PROJECTILE& b = world->m_Projectiles[70];
  b.m_Type = 57;
  b.m_pPosition[0] = -6, b.m_pPosition[1] = 0, b.m_pPosition[2] = 0;
  b.m_Velocity[0] = 4, b.m_Velocity[1] = 0, b.m_Velocity[2] = 0;
  KIT_VECTOR3 hit;
  ASSERT_EQ(ray_box_hit(world.get(), 70, s, &hit), 1);
  EXPECT_NEAR(hit.z, -3.0f, 1e-5) << "its front plane";
  EXPECT_EQ(hit_facing(hit.x, hit.z), 0);
  // An object drifting into it meets the same box.
  const int32_t d = ship(52, -6, 0, 0);
  object(d).m_Drift[0] = 1.0f;
  ASSERT_EQ(ray_box_hit_drift(world.get(), d, s, &hit), 1);
  EXPECT_NEAR(hit.z, -3.0f, 1e-5);
}

TEST_F(CombatTest, FacingsSplitOnTheDiagonals) {
  const struct {
    float x, z;
    int32_t facing;
  } cases[] = {
      {0, -1, 0},     {-1, 0, 1},      {0, 1, 2},      {1, 0, 3},       {1, -1, 3},     {0.99f, -1, 0},
      {1.01f, -1, 3}, {-1, -1, 1},     {-1, -0.99f, 1}, {-0.99f, -1, 0}, {-1, 1, 2},     {-1, 0.99f, 1},
      {1, 1, 2},      {1, 0.99f, 3},   {0, 0, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(hit_facing(c.x, c.z), c.facing) << c.x << ", " << c.z;
}

TEST_F(CombatTest, TheQuickDistanceIsTheLargestAxisAndAQuarterOfTheOthers) {
  const float a[3] = {1, 2, 3};
  const struct {
    float b[3];
    float d;
  } cases[] = {{{1, 2, 3}, 0}, {{11, 2, 3}, 10}, {{5, -2, 5}, 4 + 0.25f * (4 + 2)}, {{-1, 2, -5}, 8 + 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(quick_distance(a, c.b), c.d);
}

}  // namespace
