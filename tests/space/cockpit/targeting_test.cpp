// The target overlay on a flight of the demo data: gun range, the lock's
// steps, the brackets behind the camera, the lead reticle's gunsight flag,
// the targeting gate, target stepping and the vector shapes' interpreter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "space/cockpit/targeting.h"
#include "space/cockpit/vector_shapes.h"
#include "space/controls/flight_keys.h"
#include "space/world/object_table.h"
#include "tests/space/cockpit/cockpit_fixture.h"

namespace {

constexpr int32_t TARGET = 60;
constexpr int16_t FIGHTER = 19;
constexpr uint8_t IN_RANGE = 111, OUT_OF_RANGE = 47;

class TargetingTest : public ves::test::CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // The ships the set-up's encounters brought would be candidates too.
    for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s)
      if (s != world->m_PlayerObject && s != world->m_CameraObject && object(s).m_Type > 0 &&
          object(s).m_Flags & OBJECT_SHIP)
        remove_space_object(world.get(), s);
    face_forward();
    for (int a = 0; a < 3; ++a) player().m_pPosition[a] = 0.0f;
    // The camera sits on the player and looks along -Z.
    KIT_MATRIX34& c = object(world->m_CameraObject).m_pActor->m_Matrix;
    kit_matrix34_identity(&c);
    for (int a = 0; a < 3; ++a) c.m[3][a] = player().m_pPosition[a];
    world->m_View = 0;
    world->m_LockState = -1;
    clear_screen();
  }
  void clear_screen() { std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT); }
  SPACE_OBJECT& target_at(float x, float y, float z) {
    SPACE_OBJECT& t = place(TARGET, FIGHTER, x, y, z);
    t.m_Speed = 0.0f;
    player().m_Target = TARGET;
    return t;
  }
  int32_t drawn() const {
    int32_t n = 0;
    for (int32_t i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) n += FRAME_BUFFER[i] != 0;
    return n;
  }
};

TEST_F(TargetingTest, ATargetAtExactly272IsOutOfGunRange) {
  struct CASE {
    float distance;
    int16_t in_range;
    int32_t bracket_y;  // the row of the triangle's top above the target
    uint8_t colour;
  };
  for (const CASE& c : {CASE{272.0f, 0, 240 - 17, OUT_OF_RANGE}, CASE{271.0f, 1, 240 - 35, IN_RANGE}}) {
    clear_screen();
    SPACE_OBJECT& t = target_at(0.0f, 0.0f, -c.distance);
    draw_target_overlay(world.get());
    EXPECT_EQ(t.m_InGunRange, c.in_range) << c.distance;
    EXPECT_EQ(t.m_OnScreen, 2);
    EXPECT_EQ(t.m_Targeted, 1);
    EXPECT_EQ(pixel(320, c.bracket_y), c.colour) << c.distance;
  }
}

TEST_F(TargetingTest, TheLockGrowsEveryOtherFrameInTheWindowToExactlyOne) {
  game_settings.m_GlobalSound = game_settings.m_CompSpeech = 1;
  world->m_MissilesLoaded = 2;
  restart_missile_lock(world.get());
  target_at(0.0f, 0.0f, -200.0f);
  draw_target_overlay(world.get());
  EXPECT_FLOAT_EQ(world->m_LockProgress, 0.03f);
  draw_target_overlay(world.get());
  EXPECT_FLOAT_EQ(world->m_LockProgress, 0.03f);
  draw_target_overlay(world.get());
  EXPECT_FLOAT_EQ(world->m_LockProgress, 0.06f);
  for (int32_t f = 0; f < 80; ++f) draw_target_overlay(world.get());
  EXPECT_EQ(world->m_LockProgress, 1.0f);
  EXPECT_EQ(calls("play_speech VOXL 0 "), 1);
  // Out of the window a complete lock stays complete.
  object(TARGET).m_pPosition[0] += 300.0f;
  for (int32_t f = 0; f < 10; ++f) draw_target_overlay(world.get());
  EXPECT_EQ(world->m_LockProgress, 1.0f);
  EXPECT_EQ(calls("play_speech VOXL 0 "), 1);
}

TEST_F(TargetingTest, AnIncompleteLockDecaysOutOfTheWindowToZero) {
  world->m_MissilesLoaded = 1;
  restart_missile_lock(world.get());
  world->m_LockProgress = 0.02f;
  target_at(300.0f, 0.0f, -200.0f);
  draw_target_overlay(world.get());
  EXPECT_FLOAT_EQ(world->m_LockProgress, 0.005f);
  draw_target_overlay(world.get());
  draw_target_overlay(world.get());
  EXPECT_EQ(world->m_LockProgress, 0.0f);
}

TEST_F(TargetingTest, ATargetBehindTheCameraKeepsItsMarkAndGetsNoBrackets) {
  SPACE_OBJECT& t = target_at(0.0f, 0.0f, -1.5f);
  t.m_OnScreen = 2;
  draw_target_overlay(world.get());
  EXPECT_EQ(t.m_OnScreen, 2);
  for (int32_t y = 200; y < 280; ++y)
    for (int32_t x = 280; x < 360; ++x) ASSERT_NE(pixel(x, y), OUT_OF_RANGE) << x << "," << y;
}

TEST_F(TargetingTest, TheLeadReticleOnTheCrosshairRaisesTheGunsightFlag) {
  SPACE_OBJECT& t = target_at(0.0f, 0.0f, -150.0f);
  draw_target_overlay(world.get());
  EXPECT_EQ(gunsight_on_target, 1);
  t.m_pPosition[0] += 30.0f;
  draw_target_overlay(world.get());
  EXPECT_EQ(gunsight_on_target, 0);
}

TEST_F(TargetingTest, TheGateFollowsTheTargetingSystemsCondition) {
  struct CASE {
    int16_t condition;
    int32_t low, high;  // passes of 1000
  };
  for (const CASE& c : {CASE{255, 1000, 1000}, CASE{0, 0, 1}, CASE{128, 440, 560}}) {
    world->m_SystemCondition[6] = c.condition;
    srand15(7);
    int32_t passes = 0;
    for (int32_t k = 0; k < 1000; ++k) passes += targeting_gate(world.get());
    EXPECT_GE(passes, c.low) << c.condition;
    EXPECT_LE(passes, c.high) << c.condition;
  }
  // An intact system draws no random number.
  world->m_SystemCondition[6] = 255;
  srand15(7);
  targeting_gate(world.get());
  const int32_t next = rand15();
  srand15(7);
  EXPECT_EQ(rand15(), next);
}

TEST_F(TargetingTest, SteppingFindsTheNextCandidateEitherWay) {
  place(148, FIGHTER, 0.0f, 0.0f, -300.0f);
  place(100, FIGHTER, 0.0f, 0.0f, -400.0f).m_Clan = 4;
  struct CASE {
    int32_t start, direction, hostile_only, hostiles, target;
  };
  const CASE cases[] = {
      {29, 1, 0, 0, 148},   // backwards from 29 wraps to 148
      {-1, 0, 0, 0, 100},   // from the start forwards
      {100, 0, 0, 0, 148},  // past the current one
      {148, 0, 1, 1, 100},  // hostile ones only while some are counted
      {100, 0, 1, 0, 148},  // none counted: any ship
  };
  for (const CASE& c : cases) {
    world->m_HostileCount = c.hostiles;
    step_target(world.get(), c.start, c.direction, c.hostile_only);
    EXPECT_EQ(player().m_Target, c.target) << c.start << " " << c.direction;
    EXPECT_EQ(world->m_Slides[SLIDE_TARGET].m_Active, 1);
  }
  // Without a candidate the target slides close.
  object(100).m_Type = object(148).m_Type = 0;
  step_target(world.get(), 100, 0, 0);
  EXPECT_EQ(player().m_Target, -1);
  EXPECT_EQ(world->m_Slides[SLIDE_TARGET].m_Step, SLIDE_CLOSING);
  EXPECT_EQ(world->m_Slides[SLIDE_TARGET_SHIP].m_Step, SLIDE_CLOSING);
}

TEST_F(TargetingTest, TheShapeInterpreterStopsAtAnUnknownCommandAndAtItsWords) {
  struct CASE {
    const char* what;
    std::vector<int32_t> words;
    int32_t count;
    const char* printed;
    bool drawn;
  };
  const CASE cases[] = {
      {"command 0", {0, 1, 111, 0x4000, 0x10000}, 5, "Error! Unknown shape command 0\n", false},
      {"a line", {1, 111, 5, 20, 0, 0x4000, 0x10000}, 7, "", true},
      // The words end before the line: it is not drawn.
      {"cut before the line", {1, 111, 5, 20, 0, 0x4000}, 5, "", false},
      // A gate being skipped stops at the shape's end, not at an end of
      // gate lying past it.
      {"a skipped gate", {1, 111, 5, 20, 0, 10, 70000, 80000, 0x10001, 0x4000}, 8, "", false},
  };
  for (const CASE& c : cases) {
    clear_screen();
    testing::internal::CaptureStdout();
    draw_vector_shape(c.words.data(), c.count, 100, 100, 0.5f);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
    EXPECT_EQ(drawn() > 0, c.drawn) << c.what;
  }
}

}  // namespace
