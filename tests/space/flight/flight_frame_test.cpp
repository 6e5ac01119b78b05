// The frame loop: the end codes and their landing scenes, the frame clock,
// the gun cooling by the cooler's grade, the death countdown and the
// tractor.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "space/combat/collisions.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/local/flight_events.h"
#include "space/local/local_space.h"
#include "space/world/object_table.h"
#include "tests/space/flight/flight_fixture.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::FlightTest;
using ves::test::WorldTest;

TEST_F(FlightTest, AnEndCodeLandsInItsSceneAndLeavesBeforeTheGunCooling) {
  struct Case {
    int32_t code, scene;
  };
  // The code is the location and the scene is looked up from it, so the two differ in each case.
  // Code 0 is a real end with scene 1, not a sign for no end.
  const Case cases[] = {{18, 26}, {34, 30}, {0, 1}, {17, 35}, {LOCATION_TIMEOUT, 38}};
  set_up_flight(world.get());
  for (const Case& c : cases) {
    // All cases share one set-up, so the marks of the previous landing are cleared by hand. The
    // two counters start at 0 so that any step past the early exit would show.
    world->m_fLeave = 0;
    world->m_EndCode = c.code;
    world->m_GunCooling = 0;
    world->m_FrameCount = 0;
    run_flight_frame(world.get());
    EXPECT_EQ(world->m_fLeave, 1) << c.code;
    // The location is kept in two places, and a landing must write both.
    EXPECT_EQ(gamevars[GAMEVAR_LOCATION], c.code);
    EXPECT_EQ(player_state.m_Location, c.code);
    EXPECT_EQ(gamevars[GAMEVAR_SCENE], c.scene) << c.code;
    EXPECT_EQ(world->m_GunCooling, 0) << "the frame ended before the gun cooling";
    EXPECT_EQ(world->m_FrameCount, 0) << "and before the frame clock";
  }
  tear_down_flight(world.get());
}

TEST_F(FlightTest, AFrameWithoutAnEndRunsToItsEndAndCountsItself) {
  set_up_flight(world.get());
  run_flight_frame(world.get());
  run_flight_frame(world.get());
  EXPECT_EQ(world->m_fLeave, 0);
  EXPECT_EQ(flight_frame_counter, 2);
  // This counter stayed at 0 in the landing test, so a 2 here shows that both frames got as far as
  // the frame clock.
  EXPECT_EQ(world->m_FrameCount, 2);
  tear_down_flight(world.get());
}

// Encounters come in flight, one roll in 256 frames, unless a local ship
// runs the strategy that forbids them.
TEST_F(FlightTest, AShipInStrategyTwentyStopsTheFramesEncounters) {
  // The second pass is the control: it shows that encounters do come within the same number of
  // frames, so their absence in the first pass is the strategy's doing.
  for (bool forbidden : {true, false}) {
    SCOPED_TRACE(forbidden);
    set_up_flight(world.get());
    // The same seed in both passes makes the random rolls repeatable.
    srand15(3);
    const int32_t quiet = create_space_object(world.get(), 90, -1, 2, -1, 0.0f, 0.0f, -300.0f);
    ASSERT_GE(quiet, 0);
    // Ships the set-up's own encounters brought are not counted.
    bool there[SPACE_OBJECT_COUNT] = {};
    // Taken after the quiet ship is created, so that ship is not counted as an encounter either.
    for (int32_t s = 0; s < SPACE_OBJECT_COUNT; ++s) there[s] = object(s).m_Type > 0;
    int32_t met = 0;
    // The frames hold about eleven of the rolls, 3000 / 256, and the loop stops at the first
    // encounter.
    for (int frame = 0; frame < 3000 && !met; ++frame) {
      // Written anew before each frame, so a change of strategy during one frame cannot carry over
      // to the next.
      object(quiet).m_Strat = forbidden ? STRAT_NO_ENCOUNTERS : 0;
      run_flight_frame(world.get());
      for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s)
        met += !there[s] && s != world->m_PlayerObject && object(s).m_Duration == DUR_LOCAL &&
               object(s).m_Type != TYPE_STELLAR && object(s).m_Flags & OBJECT_SHIP;
    }
    EXPECT_EQ(met == 0, forbidden);
    tear_down_flight(world.get());
    // The old world must be torn down before this replaces it; the second pass then starts from an
    // empty one.
    world = std::make_unique<SPACE_WORLD>();
  }
}

// The message time-out clears the cockpit's message flag, never the line a
// booking of credits shows for its 75 frames.
TEST_F(FlightTest, ACreditLineShowsForItsSeventyFiveFrames) {
  set_up_flight(world.get());
  timer_ticks = 1000;  // a flight under way: the ticks are past the time-out
  change_credits(world.get(), 50);
  for (int k = 0; k < 10; ++k) run_flight_frame(world.get());
  // Ten frames take 75 down to 65. Had the message time-out cleared the line, the count would not
  // be there.
  EXPECT_EQ(world->m_MessageFrames, 65);
  tear_down_flight(world.get());
}

TEST_F(WorldTest, AFrameOfNoTicksCountsFive) {
  world->m_FrameStart = 400;
  world->m_TotalTime = 10;
  world->m_FrameCount = 3;
  timer_ticks = 400;
  // The clock stands at the frame's start, so the difference is 0 and 5 is used in its place,
  // which takes the total from 10 to 15.
  close_frame_clock(world.get());
  EXPECT_EQ(world->m_FrameTime, 5);
  EXPECT_EQ(world->m_TotalTime, 15);
  EXPECT_EQ(world->m_FrameCount, 4);
  // Now 400 - 398 = 2 ticks have passed, and a count above 0 is taken as it is: 15 + 2 = 17.
  world->m_FrameStart = 398;
  close_frame_clock(world.get());
  EXPECT_EQ(world->m_FrameTime, 2);
  EXPECT_EQ(world->m_TotalTime, 17);
  // The tick counter is global, so it is put back for the tests that follow.
  timer_ticks = 0;
}

TEST_F(WorldTest, TheGunsCoolEveryThirdFrameByTheCoolersGrade) {
  // The heat taken off at one cooling, indexed by grade; index 0 stands for no cooler, which the
  // world stores as -1.
  const int32_t cooling[] = {75, 144, 186, 228, 450};
  for (int32_t grade = 0; grade <= 4; ++grade) {
    world->m_GunCoolerLevel = grade == 0 ? -1 : grade;
    world->m_SystemCondition[4] = 255;
    world->m_GunHeat = 10000;
    world->m_GunCooling = 0;
    world->m_GunWarningTick = 1 << 30;
    int32_t heats[6];
    for (int32_t& h : heats) {
      cool_guns(world.get());
      h = world->m_GunHeat;
    }
    const int32_t once = 10000 - cooling[grade];
    // A counter of 0 cools on the first call, and the next two calls leave the heat alone. Grade 1
    // gives 9856 three times, then 9712 three times.
    const int32_t expected[6] = {once, once, once, once - cooling[grade], once - cooling[grade], once - cooling[grade]};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(heats[f], expected[f]) << "grade " << grade << " frame " << f;
  }
}

TEST_F(WorldTest, TheHeatStopsAtZeroAndAWreckedGunSystemMayNotCool) {
  world->m_GunCoolerLevel = 4;
  world->m_SystemCondition[4] = 255;
  // A grade 4 cooler takes off 450, which would leave -350 without the stop at zero.
  world->m_GunHeat = 100;
  world->m_GunCooling = 0;
  cool_guns(world.get());
  EXPECT_EQ(world->m_GunHeat, 0);
  // Condition 0: no cooling whenever a random number is below 255 x 128 / 3
  // = 10880, about a third of the time.
  world->m_SystemCondition[4] = 0;
  int32_t cooled = 0;
  for (int k = 0; k < 300; ++k) {
    world->m_GunHeat = 1000;
    // Resetting the counter makes each call a cooling frame, so a call that leaves the heat
    // unchanged is due to the random number.
    world->m_GunCooling = 0;
    cool_guns(world.get());
    cooled += world->m_GunHeat < 1000;
  }
  // About two thirds of the 300 calls, some 200, should cool. The bounds lie 50 to either side,
  // about six standard deviations, so chance hardly ever breaks them.
  EXPECT_GT(cooled, 150);
  EXPECT_LT(cooled, 250);
}

TEST_F(WorldTest, TheDeathCountdownRunsFrom350ToOneThenLeaves) {
  world->m_DeathCount = DEATH_COUNT_START;
  world->m_FrameTime = 100;
  // The fourth step would reach -50 and is held at 1. Reaching 1 does not yet leave; that takes
  // one more call which finds the count already there.
  const int32_t expected[] = {250, 150, 50, 1};  // never below 1
  for (int32_t e : expected) {
    count_down_death(world.get());
    EXPECT_EQ(world->m_DeathCount, e);
    EXPECT_EQ(world->m_fLeave, 0);
  }
  world->m_DeathCount = 1;
  count_down_death(world.get());
  EXPECT_EQ(world->m_fLeave, 1) << "at 1 the loop ends after this frame";
  world->m_fLeave = 0;
  world->m_DeathCount = 3;
  // Subtracting a negative time would raise the count and put off the end.
  world->m_FrameTime = -4;
  count_down_death(world.get());
  EXPECT_EQ(world->m_DeathCount, 2) << "a frame time not above 0 counts 1";
  world->m_DeathCount = 0;
  count_down_death(world.get());
  EXPECT_EQ(world->m_fLeave, 0) << "alive: nothing";
}

class Tractor : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world->m_PlayerObject = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
    // The offsets differ in sign and size so that the first step leaves one axis short of the
    // player and brings the other all the way.
    target = create_space_object(world.get(), TYPE_CAMERA, -1, 2, -1, 0.2f, 0.0f, -0.1f);
    world->m_DockTarget = target;
  }
  int32_t target = -1;
};

TEST_F(Tractor, ThePullMovesTheTargetToThePlayerAndDocksIt) {
  world->m_DockApproach = 1;
  // Without models the limit is 0: nothing is near enough. Give the player
  // a radius through a model of its own.
  KIT_MODEL* model = kit_model_allocate("ship", 0, 0);
  model->m_Radius = 1.0f;
  object(world->m_PlayerObject).m_pActor->m_pModel = model;
  // Enters the same model in the cache under the player type's model number, so that a lookup by
  // type reaches the radius as well.
  world->m_ModelCache[object_type_table[19].m_Model].m_Slots[0] = 0;
  world->m_ModelSlots[0].m_pModel = model;
  step_tractor(world.get());
  // One step moves an axis by 0.15: 0.2 becomes 0.05, while -0.1 would pass the player and stops
  // at 0.
  EXPECT_FLOAT_EQ(object(target).m_pPosition[0], 0.05f);
  EXPECT_FLOAT_EQ(object(target).m_pPosition[2], 0.0f) << "an axis stops at the player's value";
  EXPECT_EQ(world->m_DockTarget, target);
  // The last 0.05 is covered here. Docking waits for a step in which nothing had to move, which is
  // the third.
  step_tractor(world.get());
  EXPECT_FLOAT_EQ(object(target).m_pPosition[0], 0.0f);
  EXPECT_EQ(world->m_DockTarget, target) << "it moved this frame";
  step_tractor(world.get());
  EXPECT_EQ(object(target).m_Type, 0) << "taken into the bay";
  EXPECT_EQ(world->m_DockTarget, -1);
  EXPECT_EQ(world->m_DockApproach, 0);
  world->m_ModelSlots[0].m_pModel = nullptr;
  world->m_ModelCache[object_type_table[19].m_Model].m_Slots[0] = 0;
}

TEST_F(Tractor, AFarTargetIsDroppedWithOrWithoutThePull) {
  // Without models both limits are 0.
  world->m_DockApproach = 1;
  // The target is about 0.22 away, beyond a limit of 0. It is let go but stays in the world,
  // unlike a docked one.
  step_tractor(world.get());
  EXPECT_EQ(world->m_DockTarget, -1);
  EXPECT_EQ(world->m_DockApproach, 0);
  EXPECT_NE(object(target).m_Type, 0);
  // The first drop also ended the approach, so this repeats the case with the pull off.
  world->m_DockTarget = target;
  step_tractor(world.get());
  EXPECT_EQ(world->m_DockTarget, -1);
}

}  // namespace
