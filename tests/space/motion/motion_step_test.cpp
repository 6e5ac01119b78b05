// The motion step: rates toward the demands within the limits, the speed
// toward the wanted speed, the forward move and the drift.
#include <gtest/gtest.h>

#include "space/motion/motion.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::WorldTest;

class MotionStepTest : public WorldTest {
 protected:
  // A type-19 ship at the origin looking along -Z, flown by the player so
  // that it turns with agility 1.
  int32_t ship() {
    const int32_t slot = create_space_object(world.get(), 19, -1, 0, -1, 0.0f, 0.0f, 0.0f);
    world->m_PlayerObject = slot;
    world->m_FrameTime = 2;  // t = 1
    kit_matrix34_identity(&object(slot).m_pActor->m_Matrix);  // a slot keeps its last orientation
    return slot;
  }
  KIT_VECTOR3 position(int32_t slot) {
    const float* p = object(slot).m_pPosition;
    return {p[0], p[1], p[2]};
  }
};

TEST_F(MotionStepTest, SpeedFollowsTheWantedSpeedAndMayUndershootForAFrame) {
  struct CASE {
    float speed, wanted;
    float speed_after, z_after;  // the ship moves along -Z by its new speed
  };
  const CASE cases[] = {
      {0.52f, 0.5f, 0.475f, -0.475f},  // a full step down, below the wanted speed
      {0.475f, 0.5f, 0.5f, -0.5f},     // and up again, stopping at it
      {0.0f, 1.0f, 0.045f, -0.045f},
      {0.03f, 0.0f, 0.0f, 0.0f},  // would go negative: 0, and no move
      {0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const CASE& c : cases) {
    const int32_t slot = ship();
    object(slot).m_Speed = c.speed;
    object(slot).m_WantedSpeed = c.wanted;
    move_space_object(world.get(), slot);
    EXPECT_FLOAT_EQ(object(slot).m_Speed, c.speed_after) << c.speed << " toward " << c.wanted;
    EXPECT_FLOAT_EQ(position(slot).z, c.z_after) << c.speed << " toward " << c.wanted;
    remove_space_object(world.get(), slot);
  }
}

TEST_F(MotionStepTest, EnginesOffDecelerateWhileTheDriftGoesOn) {
  const int32_t slot = ship();
  SPACE_OBJECT& o = object(slot);
  o.m_Damage = DAMAGE_ENGINES_OFF;
  o.m_WantedSpeed = 1.0f;
  o.m_Speed = 0.5f;
  o.m_DriftTarget[0] = 0.5f;
  move_space_object(world.get(), slot);
  EXPECT_EQ(o.m_WantedSpeed, 0.0f);
  EXPECT_FLOAT_EQ(o.m_Speed, 0.455f);
  EXPECT_FLOAT_EQ(o.m_Drift[0], 0.01f);
  EXPECT_FLOAT_EQ(position(slot).x, 0.01f);
  EXPECT_FLOAT_EQ(position(slot).z, -0.455f);
}

TEST_F(MotionStepTest, RatesFollowTheDemandsWithinTheLimits) {
  struct CASE {
    const char* name;
    int16_t damage;
    int32_t frame_time;
    bool player;
    float roll_demand, roll_rate, roll_after;
  };
  const CASE cases[] = {
      {"a step of 0.3 x t", 0, 2, true, 1.0f, 0.0f, 0.3f},
      {"t from a frame of 4 ticks", 0, 4, true, 1.0f, 0.0f, 0.6f},
      {"a frame time of 0 counts as t 1", 0, 0, true, 1.0f, 0.0f, 0.3f},
      {"a demand of 0 brings the rate back by the step", 0, 2, true, 0.0f, 1.0f, 0.7f},
      {"and stops at 0", 0, 2, true, 0.0f, 0.2f, 0.0f},
      {"a demand of 4 reaches only the limit", 0, 2, true, 4.0f, 2.6f, 2.7f},
      {"a rate above the limit is clamped", 0, 2, true, 4.0f, 3.5f, 2.7f},
      {"no turning zeroes the demand", DAMAGE_NO_TURNING, 2, true, 1.0f, 1.0f, 0.7f},
      {"agility 0.7 at rank 0 for another pilot", 0, 2, false, 1.0f, 1.8f, 1.89f},
  };
  for (const CASE& c : cases) {
    const int32_t slot = ship();
    if (!c.player) world->m_PlayerObject = -1;
    world->m_FrameTime = c.frame_time;
    SPACE_OBJECT& o = object(slot);
    o.m_Damage = c.damage;
    o.m_RollDemand = c.roll_demand;
    o.m_RollRate = c.roll_rate;
    move_space_object(world.get(), slot);
    EXPECT_NEAR(o.m_RollRate, c.roll_after, 1e-6f) << c.name;
    if (c.damage & DAMAGE_NO_TURNING) {
      EXPECT_EQ(o.m_RollDemand, 0.0f) << c.name;
    }
    remove_space_object(world.get(), slot);
  }
}

TEST_F(MotionStepTest, TheTurnIsTheKitsPreRotationAboutXThenYThenZ) {
  const int32_t slot = ship();
  SPACE_OBJECT& o = object(slot);
  KIT_MATRIX34& m = o.m_pActor->m_Matrix;
  kit_matrix34_rotate_y(&m, 5000);
  kit_matrix34_pre_rotate_x(&m, 700);
  m.m[3][0] = 4.0f;
  KIT_MATRIX34 want = m;
  o.m_PitchRate = 1.0f, o.m_YawRate = -2.0f, o.m_RollRate = 0.5f;
  o.m_PitchDemand = 1.0f / 2.7f, o.m_YawDemand = -2.0f / 2.7f, o.m_RollDemand = 0.5f / 2.7f;
  move_space_object(world.get(), slot);
  // The rates stay (they are at their targets): angles 182, -364 and 91,
  // truncated toward zero.
  kit_matrix34_pre_rotate_x(&want, 182);
  kit_matrix34_pre_rotate_y(&want, KIT_ANGLE(-364));
  kit_matrix34_pre_rotate_z(&want, 91);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m.m[r][c], want.m[r][c]) << r << "," << c;
}

TEST_F(MotionStepTest, AnglesAreTheRateTimes182TruncatedTowardZero) {
  struct CASE {
    float rate;
    KIT_ANGLE angle;
  };
  const CASE cases[] = {{1.0f, 182}, {0.999f, 181}, {-0.999f, KIT_ANGLE(-181)}, {2.7f, 491}, {-2.7f, KIT_ANGLE(-491)},
                        {0.004f, 0}, {-0.004f, 0},  {400.0f, KIT_ANGLE(72800)}};
  for (const CASE& c : cases) EXPECT_EQ(rate_angle(c.rate), c.angle) << c.rate;
}

TEST_F(MotionStepTest, YawDemandsTurnTheNoseAndPitchDemandsRaiseIt) {
  struct CASE {
    const char* what;
    float yaw, pitch;
    float x_sign, y_sign;  // of the forward axis after the turn
  };
  // The player's controls give yaw -(x axis) and pitch the y axis: a
  // stick or mouse right of centre is a negative yaw demand.
  const CASE cases[] = {
      {"negative yaw: the nose goes right", -1.0f, 0.0f, 1.0f, 0.0f},
      {"positive yaw: left", 1.0f, 0.0f, -1.0f, 0.0f},
      {"positive pitch: up", 0.0f, 1.0f, 0.0f, 1.0f},
      {"negative pitch: down", 0.0f, -1.0f, 0.0f, -1.0f},
  };
  for (const CASE& c : cases) {
    const int32_t slot = ship();
    SPACE_OBJECT& o = object(slot);
    for (int f = 0; f < 10; ++f) {
      o.m_YawDemand = c.yaw;
      o.m_PitchDemand = c.pitch;
      move_space_object(world.get(), slot);
    }
    const KIT_MATRIX34& m = o.m_pActor->m_Matrix;
    const float fx = -m.m[2][0], fy = -m.m[2][1];
    EXPECT_EQ(fx > 0.05f ? 1.0f : fx < -0.05f ? -1.0f : 0.0f, c.x_sign) << c.what;
    EXPECT_EQ(fy > 0.05f ? 1.0f : fy < -0.05f ? -1.0f : 0.0f, c.y_sign) << c.what;
    remove_space_object(world.get(), slot);
  }
}

}  // namespace
