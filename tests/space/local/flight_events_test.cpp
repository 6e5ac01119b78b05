/*
 * Checks how a flight in local space ends, by docking, death or timeout, and how random missions
 * start and local ships are sent away. Each test sets fields of one world and a few globals, calls
 * the function under test by hand and reads the result from the world, the global slots or the
 * recorded placeholder calls. An m_EndCode of -1 means the flight goes on, so the fixture sets it
 * before each test. Nothing advances by itself: where time matters, the tests step the frames, the
 * timer ticks and the cooldowns themselves.
 */
#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/local/flight_events.h"
#include "tests/space/local/local_fixture.h"

namespace ves::test {
namespace {

// The gamevars, gameflow flags and mission slots are globals that outlive the world, so a value
// left by one test would reach the next.
class EventsTest : public LocalTest {
 protected:
  void SetUp() override {
    LocalTest::SetUp();
    game_settings.m_GlobalSound = 1;
    for (int32_t& v : gamevars) v = 0;
    for (uint16_t& w : gameflow_flags) w = 0;
    world->m_EndCode = -1;
  }
  void TearDown() override {
    for (uint16_t& w : gameflow_flags) w = 0;
    for (MISSION_SLOT& s : mission_slots) reset_mission_slot(s);
    LocalTest::TearDown();
  }
};

// The end code is 18 plus the base: base 3 gives 21, base 16 gives 34, while -1 and 17 end
// nothing. Base 0 ends the flight in mode 0 at 150 units but not at 150.5, and not without gamevar
// 26. Base 3 needs mode 2, less than 600 units and a delay of 0. The delay drops by one per check
// even out of range: 7 at 700 units becomes 6.
TEST_F(EventsTest, ArrivalByBaseDistanceAndMode) {
  struct Case {
    int32_t base;
    float distance;
    int32_t mode;
    int16_t delay;
    int32_t gamevar26;
    int32_t end;
    int16_t delay_after;
  };
  const Case cases[] = {
      {-1, 10.0f, 2, 0, 1, -1, 0},   {17, 10.0f, 2, 0, 1, -1, 0},  {0, 150.0f, 0, 0, 1, 18, 0},
      {0, 150.0f, 0, 0, 0, -1, 0},   {0, 150.5f, 0, 0, 1, -1, 0},  {3, 599.0f, 2, 0, 0, 21, 0},
      {3, 599.0f, 2, 50, 0, -1, 49}, {3, 600.0f, 2, 0, 0, -1, 0},  {3, 700.0f, 2, 7, 0, -1, 6},
      {16, 10.0f, 2, 0, 0, 34, 0},   {3, 10.0f, 1, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("base " + std::to_string(c.base) + " at " + std::to_string(c.distance) + " mode " +
                 std::to_string(c.mode));
    world->m_EndCode = -1;
    world->m_NearestBase = c.base;
    world->m_BaseDistance = c.distance;
    world->m_ArrivalMode = c.mode;
    world->m_ArrivalDelay = c.delay;
    gamevars[26] = c.gamevar26;
    check_arrival(world.get());
    EXPECT_EQ(world->m_EndCode, c.end);
    EXPECT_EQ(world->m_ArrivalDelay, c.delay_after);
  }
}

// Docking asked with a delay of 50 ends the flight only once the delay has
// run out, and only within 600 units.
TEST_F(EventsTest, DockingWaitsForTheDelay) {
  world->m_NearestBase = 5;
  world->m_BaseDistance = 300.0f;
  world->m_ArrivalMode = 2;
  world->m_ArrivalDelay = 50;
  int frames = 0;
  while (world->m_EndCode == -1 && frames < 100) {
    check_arrival(world.get());
    ++frames;
  }
  // The 50th check takes the delay from 1 to 0 without ending the flight; the 51st finds 0 and
  // ends it with 18 + 5 = 23.
  EXPECT_EQ(frames, 51);
  EXPECT_EQ(world->m_EndCode, 23);
}

// Near a base with nothing asked, the landing prompt is queued once every
// 120 frames.
TEST_F(EventsTest, LandingPromptEvery120Frames) {
  world->m_NearestBase = 2;
  world->m_BaseDistance = 164.0f;
  for (int frame = 0; frame < 360; ++frame) {
    check_arrival(world.get());
    // check_arrival runs alone here, so the loop counts the cooldowns down between checks. The
    // prompt then falls on frames 0, 120 and 240.
    for (int32_t& c : world->m_Cooldown)
      if (c > 0) --c;
  }
  EXPECT_EQ(calls_starting("play_speech SPEECH 353 "), 3);
  world->m_BaseDistance = 165.0f;
  // With the cooldown emptied, only the distance can hold the prompt back: 164 units is near
  // enough, 165 is not.
  world->m_Cooldown[3] = 0;
  check_arrival(world.get());
  EXPECT_EQ(calls_starting("play_speech SPEECH 353 "), 3);
}

TEST_F(EventsTest, DeathLeavesSixWrecksAndCountsDown) {
  for (int16_t delay : {int16_t(0), int16_t(30)}) {
    SCOPED_TRACE(delay);
    // A kill turns the player's ship into a wreck, so each delay needs a fresh world. TearDown
    // comes first to pair with the SetUp already run.
    TearDown();
    SetUp();
    restart_flag = 0;
    const int32_t p = world->m_PlayerObject;
    at(p)[0] = 40.0f;
    mail_slots[2].m_Countdown = 150;
    mission_slots[1].m_State = MISSION_RUNNING;
    const int32_t escort = ship(100, 0, 0, -50);
    object(escort).m_Misn.m_Slot = 1;
    world->m_ArrivalDelay = delay;
    kill_player(world.get());
    EXPECT_EQ(restart_flag, 1);
    EXPECT_EQ(world->m_View, 4);
    // An arrival delay still running at the moment of death gives 9999 instead of 350.
    EXPECT_EQ(world->m_DeathCount, delay ? 9999 : 350);
    EXPECT_EQ(mail_slots[2].m_Countdown, 0);
    EXPECT_EQ(mission_slots[1].m_State, MISSION_FREE);
    EXPECT_EQ(object(escort).m_Misn.m_Slot, -1);
    EXPECT_EQ(object(escort).m_Duration, DUR_LOCAL);
    const SPACE_OBJECT& wreck = object(p);
    EXPECT_EQ(wreck.m_Type, 69);
    EXPECT_EQ(wreck.m_Ship, 0);
    EXPECT_FLOAT_EQ(wreck.m_pPosition[0], 40.0f);
    EXPECT_FLOAT_EQ(wreck.m_Drift[2], 0.3f);
    EXPECT_FLOAT_EQ(wreck.m_DriftTarget[2], 0.3f);
    const SPACE_OBJECT& camera = object(world->m_CameraObject);
    EXPECT_FLOAT_EQ(camera.m_pPosition[0], 40.0f);
    EXPECT_FLOAT_EQ(camera.m_pPosition[2], 100.0f);
    EXPECT_FLOAT_EQ(camera.m_DriftTarget[2], 0.5f);
    EXPECT_FLOAT_EQ(camera.m_Drift[2], 0.3f);
    EXPECT_EQ(camera.m_Strat, 0);
    // The six pieces spin slowly: a tenth of the spin table each way.
    int32_t pieces = 0;
    for (int32_t s = FIRST_SHIP_SLOT; s < SPACE_OBJECT_COUNT; ++s) {
      const SPACE_OBJECT& o = object(s);
      // The player's own slot now holds a wreck of type 69 as well, so it is left out of the six.
      if (s == p || o.m_Type < 68 || o.m_Type > 72) continue;
      bool slow = true;
      for (int a = 0; a < 3; ++a) slow &= std::fabs(o.m_DriftTarget[a]) <= 0.0351f && o.m_Drift[a] == o.m_DriftTarget[a];
      pieces += slow;
    }
    EXPECT_EQ(pieces, 6);

    // A second death changes nothing.
    const int32_t before = others();
    // 120 is neither 350 nor 9999, so a death handled twice would show as a restarted count.
    world->m_DeathCount = 120;
    kill_player(world.get());
    EXPECT_EQ(others(), before);
    EXPECT_EQ(world->m_DeathCount, 120);
    restart_flag = 0;
  }
}

// With gameflow flag 55 the flight ends with code 35 3000 ticks after the
// first check.
TEST_F(EventsTest, EmptyFlightTimesOut) {
  timer_ticks = 500;
  check_flight_timeout(world.get());
  EXPECT_EQ(world->m_TimeoutDeadline, -1);
  set_gameflow_flag(55, 1);
  check_flight_timeout(world.get());
  // The first check with the flag set stores 500 + 3000 = 3500. The flight ends strictly after
  // that tick: not at 3500, but at 3501.
  EXPECT_EQ(world->m_TimeoutDeadline, 3500);
  timer_ticks = 3500;
  check_flight_timeout(world.get());
  EXPECT_EQ(world->m_EndCode, -1);
  timer_ticks = 3501;
  check_flight_timeout(world.get());
  EXPECT_EQ(world->m_EndCode, 35);
}

// Slot 4 is taken, so slot 3 is the highest free one. Round 16 runs script 64 and wraps to 1. At 9
// in 50000, 200000 frames would give about 36 hits on average, and the loop stops at the first so
// that the round steps only once.
TEST_F(EventsTest, RandomMissionTakesTheHighestFreeSlot) {
  player_state.m_Rank = 2;
  player_state.m_CurrentSystem = 2;  // 9 in 50000 a frame
  mission_slots[4].m_State = MISSION_RUNNING;
  mission_event_round = 16;
  // The chance is per frame in 50000: many frames find one.
  for (int frame = 0; frame < 200000 && !called("run_mission_script 64 slot 3 keep 0"); ++frame)
    trigger_mission_event(world.get());
  EXPECT_TRUE(called("run_mission_script 64 slot 3 keep 0"));
  EXPECT_EQ(mission_event_round, 1);
}

// Either condition alone blocks the event: rank 1 without mail, then rank 5 with one message
// counting down. Recorded calls add up over both loops, so the single check at the end covers
// both.
TEST_F(EventsTest, NoRandomMissionBelowRankTwoOrWithMailPending) {
  player_state.m_Rank = 1;
  for (int frame = 0; frame < 100000; ++frame) trigger_mission_event(world.get());
  player_state.m_Rank = 5;
  mail_slots[9].m_Countdown = 1;
  for (int frame = 0; frame < 100000; ++frame) trigger_mission_event(world.get());
  EXPECT_EQ(calls_starting("run_mission_script"), 0);
}

// The old strategy, 70, is saved before STRAT_JUMP replaces it. The DUR_UNIVERSE ship has the same
// strategy, so only the duration tells the two apart.
TEST_F(EventsTest, LocalShipsSentAway) {
  const int32_t local = ship(100, 0, 0, -40);
  object(local).m_Duration = DUR_LOCAL;
  object(local).m_Strat = 70;
  object(local).m_Nav = 225;
  const int32_t kept = ship(100, 0, 0, -60);
  object(kept).m_Duration = DUR_UNIVERSE;
  object(kept).m_Strat = 70;
  send_local_ships_away(world.get());
  EXPECT_EQ(object(local).m_Strat, STRAT_JUMP);
  EXPECT_EQ(object(local).m_SavedStrat, 70);
  EXPECT_EQ(object(local).m_DestNav, 0);
  EXPECT_EQ(object(local).m_Wait, 50);
  EXPECT_EQ(object(kept).m_Strat, 70);
}

}  // namespace
}  // namespace ves::test
