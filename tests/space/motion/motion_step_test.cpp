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

}  // namespace
