// The steering operations and the matrices turned at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "space/motion/motion.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::WorldTest;

// Row 2 of the matrix is the Z axis and ships look along -Z, so the nose is that row negated.
KIT_VECTOR3 forward(const KIT_MATRIX34& m) { return {-m.m[2][0], -m.m[2][1], -m.m[2][2]}; }

void expect_vector(const KIT_VECTOR3& v, float x, float y, float z, const char* what, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance) << what;
  EXPECT_NEAR(v.y, y, tolerance) << what;
  EXPECT_NEAR(v.z, z, tolerance) << what;
}

// Checks all four rows, the position row too, and fails on an infinity as well as on NaN.
bool finite(const KIT_MATRIX34& m) {
  for (const auto& row : m.m)
    for (float v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

class SteeringTest : public WorldTest {
 protected:
  // Type-19 ships at the points, looking along -Z.
  int32_t ship(float x, float y, float z) {
    const int32_t slot = create_space_object(world.get(), 19, -1, 0, -1, x, y, z);
    KIT_MATRIX34& m = matrix(slot);
    // Only the three axis rows are reset. Row 3 is the position and keeps the place the ship was
    // created at.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;  // a slot keeps its last orientation
    return slot;
  }
  KIT_MATRIX34& matrix(int32_t slot) { return object(slot).m_pActor->m_Matrix; }
};

TEST_F(SteeringTest, DemandsTurnTowardThePointByMode) {
  struct CASE {
    const char* what;
    KIT_VECTOR3 target;
    float gain;
    // Says which demand takes the sideways turn: 0 yaw, 1 roll, 2 both.
    int32_t mode;
    float yaw, roll, pitch;
  };
  // The sideways part of the unit direction to a point 10 across and 10 ahead: 10 / sqrt(200) =
  // 0.7071.
  const float s = std::sqrt(0.5f);
  // A demand is the unit direction's component times the gain, held to -1..1: at gain 4 the left
  // case gives 4 x 0.7071 = 2.83 and ends at 1. Straight behind, the sideways component is 0 and
  // would ask for no turn, so a yaw of -0.5 x gain stands in; at gain 4 that is -2, held to -1.
  const CASE cases[] = {
      {"ahead", {0, 0, -10}, 1.0f, 0, 0.0f, 0.0f, 0.0f},
      {"right: yaw to the right", {10, 0, -10}, 1.0f, 0, -s, 0.0f, 0.0f},
      {"above: pitch up", {0, 10, -10}, 1.0f, 0, 0.0f, 0.0f, s},
      {"left, gain 4 clamped", {-10, 0, -10}, 4.0f, 0, 1.0f, 0.0f, 0.0f},
      {"mode 1 rolls", {10, 0, -10}, 1.0f, 1, 0.0f, -s, 0.0f},
      {"mode 2 yaws and rolls", {10, 0, -10}, 1.0f, 2, -s, -s, 0.0f},
      {"straight behind turns about", {0, 0, 10}, 1.0f, 0, -0.5f, 0.0f, 0.0f},
      {"behind, gain 4 clamped", {0, 0, 10}, 4.0f, 0, -1.0f, 0.0f, 0.0f},
  };
  for (const CASE& c : cases) {
    const int32_t a = ship(0, 0, 0), b = ship(c.target.x, c.target.y, c.target.z);
    steer_toward(world.get(), a, b, c.gain, c.mode);
    EXPECT_NEAR(object(a).m_YawDemand, c.yaw, 1e-6f) << c.what;
    EXPECT_NEAR(object(a).m_RollDemand, c.roll, 1e-6f) << c.what;
    EXPECT_NEAR(object(a).m_PitchDemand, c.pitch, 1e-6f) << c.what;
    remove_space_object(world.get(), a);
    remove_space_object(world.get(), b);
  }
}

TEST_F(SteeringTest, AnOffsetIsAPointInTheOtherObjectsAxes) {
  const int32_t a = ship(0, 0, 0), b = ship(0, 0, -20);
  kit_matrix34_rotate_y(&matrix(b), 16384);  // b's Z axis along world +X
  matrix(b).m[3][2] = -20.0f;
  // Taken along the world axes, the offset would end at (0, 0, 0), which is a's own place, and yaw
  // would be -0.5 instead of -0.7071.
  steer_toward(world.get(), a, b, 1.0f, 0, {0, 0, 20});  // 20 units along b's Z: (20, 0, -20)
  EXPECT_NEAR(object(a).m_YawDemand, -std::sqrt(0.5f), 1e-5f);
}

TEST_F(SteeringTest, SteeringTowardItsOwnPlaceTurnsAboutInsteadOfDividingByZero) {
  const int32_t a = ship(3, 4, 5);
  // The direction has length 0 here. The result is the same as for a point straight behind at gain
  // 1.
  steer_toward(world.get(), a, a, 1.0f, 0);
  EXPECT_EQ(object(a).m_YawDemand, -0.5f);
  EXPECT_EQ(object(a).m_PitchDemand, 0.0f);
  const int32_t cell[3] = {7, 8, 9};
  steer_demands_cells(world.get(), a, cell, cell);
  EXPECT_EQ(object(a).m_YawDemand, -0.5f);
  EXPECT_EQ(object(a).m_PitchDemand, 0.0f);
  EXPECT_EQ(object(a).m_pPosition[0], 3.0f) << "the position is restored";
}

TEST_F(SteeringTest, ParkedObjectsSteerByTheirCells) {
  const int32_t a = create_parked_object(world.get(), 19, -1, 0, -1, 100, 50, 100);
  const int32_t b = create_parked_object(world.get(), 19, -1, 0, -1, 110, 50, 100);
  steer_toward(world.get(), a, b, 1.0f, 0);
  // Ten cells along +X is the unit direction (1, 0, 0), so the demand is the full -1 at gain 1.
  EXPECT_NEAR(object(a).m_YawDemand, -1.0f, 1e-6f);
  // A local object's cell: the bubble centre plus its position / 16.
  world->m_CentreX = 100, world->m_CentreY = 50, world->m_CentreZ = 100;
  // The coordinate is first cut to an integer and then shifted right by 4, which rounds negatives
  // down. A division by 16 would turn -1 into 0 and -33 into -2, giving cells 50 and 98.
  const int32_t c = ship(-0.5f, -1.0f, -33.0f);
  int32_t cell[3];
  object_cell(world.get(), c, cell);
  EXPECT_EQ(cell[0], 100) << "-0.5 truncates to 0";
  EXPECT_EQ(cell[1], 49) << "-1 shifts down to -1";
  EXPECT_EQ(cell[2], 97) << "-33 shifts down to -3";
  // Puts c in cell (100, 50, 100), level with b, so that the direction to b is due +X. At its old
  // height and depth it would also have to look up and back.
  object(c).m_pPosition[1] = object(c).m_pPosition[2] = 0.0f;
  face_object(world.get(), c, b, 1.0f, 0);
  expect_vector(forward(matrix(c)), 1.0f, 0.0f, 0.0f, "faces the parked cell east of it", 0.01f);
}

TEST_F(SteeringTest, ApproachSpeed) {
  struct CASE {
    const char* what;
    float distance, wanted, gain, after;
  };
  // One call moves the wanted speed by gain x 0.045: 0.5 + 4 x 0.045 = 0.68 when far, 0.5 - 0.045
  // = 0.455 when near. Both ends are held: 0.99 + 0.045 = 1.035 becomes 1 and 0.03 - 0.045 becomes
  // 0.
  const CASE cases[] = {
      {"nearer than 1 stops at once", 0.5f, 0.8f, 1.0f, 0.0f},
      {"a wanted speed of 0 counts as far", 5.0f, 0.0f, 1.0f, 0.045f},
      {"far: rises by gain x acceleration", 200.0f, 0.5f, 4.0f, 0.68f},
      {"no higher than the max speed", 500.0f, 0.99f, 1.0f, 1.0f},
      {"near: falls", 40.0f, 0.5f, 1.0f, 0.455f},
      {"no lower than 0", 2.0f, 0.03f, 1.0f, 0.0f},
  };
  for (const CASE& c : cases) {
    // The other ship is straight above, off the nose, so the results hold without a facing its
    // goal.
    const int32_t a = ship(0, 0, 0), b = ship(0, c.distance, 0);
    object(a).m_WantedSpeed = c.wanted;
    // This changes the wanted speed only; m_Speed follows it later, in move_space_object.
    approach_speed(world.get(), a, b, c.gain, 0);
    EXPECT_NEAR(object(a).m_WantedSpeed, c.after, 1e-6f) << c.what;
    remove_space_object(world.get(), a);
    remove_space_object(world.get(), b);
  }
}

TEST_F(SteeringTest, DriftTargetFollowsThePointUpToTheMaxDrift) {
  const int32_t a = ship(0, 0, 0), b = ship(100, 0.5f, -300);
  // Each axis steps by gain x 0.01, so 150 calls would reach 1.5 without the limit. At x = 100 the
  // ratio at full drift is 100 / 1 = 100, just not low enough to ease back.
  for (int i = 0; i < 150; ++i) drift_toward(world.get(), a, b, 1.0f);
  EXPECT_FLOAT_EQ(object(a).m_DriftTarget[0], 1.0f) << "stops at the max drift";
  EXPECT_EQ(object(a).m_DriftTarget[1], 0.0f) << "within 1 unit: 0";
  EXPECT_FLOAT_EQ(object(a).m_DriftTarget[2], -1.0f);
  // Near the point (distance / target below 100) it eases back toward 0.
  object(b).m_pPosition[0] = 20.0f;
  // 20 / 0.5 = 40 is below 100, so the target falls by 2 x 0.01 to 0.48.
  object(a).m_DriftTarget[0] = 0.5f;
  drift_toward(world.get(), a, b, 2.0f);
  EXPECT_FLOAT_EQ(object(a).m_DriftTarget[0], 0.48f);
  object(b).m_pPosition[0] = 1.2f;
  // 1.2 / 0.015 = 80 eases back too, but the step of 0.02 is larger than what is left. It must
  // stop at 0 and not swing to -0.005. The distance stays above 1 so that the rule for points
  // within 1 unit does not decide the result.
  object(a).m_DriftTarget[0] = 0.015f;
  drift_toward(world.get(), a, b, 2.0f);
  EXPECT_EQ(object(a).m_DriftTarget[0], 0.0f);
  // Nothing while either is parked.
  const int32_t p = create_parked_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  object(a).m_DriftTarget[0] = 0.3f;
  drift_toward(world.get(), a, p, 1.0f);
  EXPECT_EQ(object(a).m_DriftTarget[0], 0.3f);
}

TEST_F(SteeringTest, LeadDistanceAndCoast) {
  const int32_t a = ship(0, 0, 0), b = ship(0, 0, -80);
  object(b).m_Speed = 0.5f;
  // The lead is a Z offset in the target's own axes, as steer_toward takes it. The nose is -Z, so
  // -5 means 5 units ahead of b, and the gain scales it.
  EXPECT_FLOAT_EQ(lead_distance(world.get(), a, b, 1.0f), -5.0f);
  EXPECT_FLOAT_EQ(lead_distance(world.get(), a, b, 2.0f), -10.0f);

  kit_matrix34_rotate_y(&matrix(a), 49152);  // -Z turned to +X... a quarter turn the other way
  object(a).m_Speed = 0.6f;
  object(a).m_WantedSpeed = 0.8f;
  // Coasting turns forward speed into drift, here 0.6 along +X. The drift target gets the same
  // value, or the next motion steps would pull the drift away from it. Both speeds go to 0, or the
  // forward move would be added on top of the drift.
  coast(world.get(), a);
  const KIT_VECTOR3 f = forward(matrix(a));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(object(a).m_Drift[i], (&f.x)[i] * 0.6f);
    EXPECT_FLOAT_EQ(object(a).m_DriftTarget[i], (&f.x)[i] * 0.6f);
  }
  EXPECT_EQ(object(a).m_Speed, 0.0f);
  EXPECT_EQ(object(a).m_WantedSpeed, 0.0f);
}

TEST_F(SteeringTest, BlendOrientationStepsEachComponentByAFraction) {
  const int32_t a = ship(1, 2, 3), b = ship(0, 0, 0);
  kit_matrix34_rotate_y(&matrix(b), 16384);  // quaternion (0, 0.7071, 0, 0.7071)
  matrix(b).m[3][0] = matrix(b).m[3][1] = matrix(b).m[3][2] = 0.0f;
  blend_orientation(world.get(), a, b, 1.0f);
  KIT_QUATERNION q;
  kit_quaternion_from_matrix34(&q, &matrix(a));
  // Each component moves by a fixed 0.05 toward the other quaternion: y from 0 to 0.05, w from 1
  // to 0.95. The result is then scaled back to unit length, here by 1 / 0.9513.
  const float n = std::sqrt(0.05f * 0.05f + 0.95f * 0.95f);
  EXPECT_NEAR(q.y, 0.05f / n, 1e-5f);
  EXPECT_NEAR(q.w, 0.95f / n, 1e-5f);
  EXPECT_EQ(object(a).m_pPosition[0], 1.0f);
  EXPECT_EQ(object(a).m_pPosition[2], 3.0f);
  // The largest gap, 0.7071 in y, takes about 15 steps of 0.05. The calls beyond that show that
  // the blend settles on the goal instead of swinging around it by a step.
  for (int i = 0; i < 40; ++i) blend_orientation(world.get(), a, b, 1.0f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(matrix(a).m[r][c], matrix(b).m[r][c], 1e-5f) << r << "," << c;
}

TEST(LookAt, RowsAndItsEdges) {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  m.m[3][0] = 7.0f;
  // The distance is returned even when it is too short to turn the matrix.
  EXPECT_FLOAT_EQ(look_at(&m, {0, 0, 0}, {0.5f, 0.5f, 0}), std::sqrt(0.5f));
  KIT_MATRIX34 identity;
  kit_matrix34_identity(&identity);
  identity.m[3][0] = 7.0f;
  // A byte comparison, so even a 0 rewritten as -0 would show.
  EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0) << "under 1 unit nothing changes";

  EXPECT_FLOAT_EQ(look_at(&m, {0, 0, 0}, {10, 0, 0}), 10.0f);
  expect_vector(forward(m), 1, 0, 0, "faces +X");
  expect_vector({m.m[1][0], m.m[1][1], m.m[1][2]}, 0, 1, 0, "world up");
  EXPECT_EQ(m.m[3][0], 7.0f) << "the position row stays";

  // The view direction is parallel to world up here, so the two give no sideways axis and a fixed
  // X row takes its place.
  look_at(&m, {0, 10, 0}, {0, 0, 0});
  expect_vector({m.m[0][0], m.m[0][1], m.m[0][2]}, -1, 0, 0, "straight above: X row (-1, 0, 0)");
  expect_vector(forward(m), 0, -1, 0, "looking down");
}

TEST(LookAt, CellsFarApartAreBroughtNearerAlongTheSameDirection) {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  const int32_t eye[3] = {1000, 20, -5}, target[3] = {1300, 20, -5};
  look_at_cells(&m, eye, target);
  expect_vector(forward(m), 1, 0, 0, "faces the target cell");
  const int32_t near[3] = {1000, 20, -5};
  // Back to looking along -Z, so that an untouched matrix can be told from the +X left by the call
  // above.
  kit_matrix34_identity(&m);
  look_at_cells(&m, eye, near);
  expect_vector(forward(m), 0, 0, -1, "the same cell changes nothing");
}

TEST(LookAt, TurnTowardCellsMovesTheForwardAxisByTheGain) {
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  const int32_t eye[3] = {0, 0, 0}, east[3] = {50, 0, 0};
  turn_toward_cells(&m, eye, east, 0.1f);
  // The new axis is 0.9 x (0, 0, -1) + 0.1 x (1, 0, 0) = (0.1, 0, -0.9), of length 0.9055, and is
  // scaled back to length 1.
  const float l = std::sqrt(0.1f * 0.1f + 0.9f * 0.9f);
  expect_vector(forward(m), 0.1f / l, 0.0f, -0.9f / l, "a tenth of the way");
  for (int i = 0; i < 200; ++i) turn_toward_cells(&m, eye, east, 0.1f);
  expect_vector(forward(m), 1, 0, 0, "in the end facing it", 1e-4f);
  // An eye on the target is the zero direction: the forward axis shrinks
  // toward it but no NaN reaches the matrix.
  KIT_MATRIX34 before = m;
  // With a zero direction 0.9 of the old axis is left, and scaling that to length 1 gives the old
  // axis again.
  turn_toward_cells(&m, east, east, 0.1f);
  EXPECT_TRUE(finite(m));
  expect_vector(forward(m), forward(before).x, forward(before).y, forward(before).z, "unchanged");
  // At gain 1 nothing of the old axis remains, so the sum itself is zero and has no length to
  // divide by. Only finite values are required here, not a particular orientation.
  turn_toward_cells(&m, east, east, 1.0f);
  EXPECT_TRUE(finite(m));
}

}  // namespace
