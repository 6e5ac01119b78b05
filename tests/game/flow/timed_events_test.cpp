// The plot triggers and the hourly story events, driven by the play clock.
#include "game/flow/timed_events.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/disc_prompt.h"
#include "engine/core/placeholder_log.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"

namespace {

// Each test picks a row of the plot table by setting the gamevar that row asks for, then moves the
// clock or calls the check directly. With gamevars and flags cleared first, no row fires unless a
// test wants it to.
class TimedEvents : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(gameflow_flags, 0, sizeof gameflow_flags);
    std::memset(gamevars, 0, sizeof gamevars);
    for (MISSION_SLOT& s : mission_slots) s = MISSION_SLOT{};
    reset_timed_events();
    // A start other than 0 shows that an hourly event adds to NUMS instead of setting it.
    NUMS = 17;
    latest_hourly_kind = -1;
    current_disc = 1;
    scene_reload_flag = skip_intro_flag = 0;
    ves::clear_placeholder_calls();
  }
  // One planet frame's tick at the given clock minute.
  void tick_at(int32_t minutes) {
    // The hundredths come first and the minutes second; the tests vary only the minutes.
    GAME_CLOCK.set(1234, minutes);
    tick_timed_events();
  }
  std::vector<std::string> calls() const { return ves::placeholder_calls(); }
};

TEST_F(TimedEvents, NewGameStateAndItsSavedLayout) {
  timed_event_state = {7, 8, 9};
  reset_timed_events();
  EXPECT_EQ(timed_event_state.m_HourlyCount, 0);
  EXPECT_EQ(timed_event_state.m_NextHourly, 60);
  EXPECT_EQ(timed_event_state.m_NextPlotCheck, 40);
  uint8_t bytes[TIMED_EVENT_STATE_SIZE];
  write_timed_event_state({3, 240, -1}, bytes);
  // Three 32-bit values, low byte first: the hourly count, the next hourly minute and the next
  // plot check. So 240 is the byte 240 followed by three zeros, and -1 is four 0xFF bytes.
  const uint8_t want[] = {3, 0, 0, 0, 240, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(bytes, want, sizeof want), 0);
  TIMED_EVENT_STATE back;
  read_timed_event_state(bytes, back);
  EXPECT_EQ(back.m_HourlyCount, 3);
  EXPECT_EQ(back.m_NextHourly, 240);
  EXPECT_EQ(back.m_NextPlotCheck, -1);
}

TEST_F(TimedEvents, PlotCheckWaitsForItsMinuteThenFiresARow) {
  gamevars[37] = 1;  // row 0: disc 1, flag 505, no event
  tick_at(39);
  EXPECT_EQ(test_gameflow_flag(505), 0);
  tick_at(40);
  EXPECT_NE(test_gameflow_flag(505), 0);
  // The next check is 60 minutes after the minute at which this one ran: 40 + 60 = 100.
  EXPECT_EQ(timed_event_state.m_NextPlotCheck, 100);
  EXPECT_TRUE(calls().empty());
  // A row whose flag is set never fires again.
  EXPECT_EQ(check_plot_triggers(), 0);
}

TEST_F(TimedEvents, OnlyTheFirstRowThatHoldsFires) {
  gamevars[37] = 1;  // row 0
  gamevars[11] = 1;  // row 1: flag 509, script 24 x 4
  tick_at(40);
  EXPECT_NE(test_gameflow_flag(505), 0);
  EXPECT_EQ(test_gameflow_flag(509), 0);
  EXPECT_TRUE(calls().empty());
  // The other waits 60 minutes.
  tick_at(99);
  EXPECT_EQ(test_gameflow_flag(509), 0);
  // Row 0 still meets its condition, but its flag is now set, so the search passes on to row 1.
  tick_at(100);
  EXPECT_NE(test_gameflow_flag(509), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"run_mission_script 96 slot 1 keep 0"});
}

TEST_F(TimedEvents, DiscIsIgnoredWhileGamevar30Is1) {
  gamevars[32] = 1;  // row 3: disc 2, flag 499, script 8 x 4
  EXPECT_EQ(check_plot_triggers(), 0);  // disc 1 in the drive
  gamevars[GAMEVAR_ANY_DISC] = 1;
  EXPECT_EQ(check_plot_triggers(), 1);
  EXPECT_NE(test_gameflow_flag(499), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"run_mission_script 32 slot 1 keep 0"});
  // This row starts its script without evaluating the mission slot, so the scene is not reloaded.
  EXPECT_EQ(scene_reload_flag, 0);
}

TEST_F(TimedEvents, StoryMissionUnderWayHoldsTheRowsBackEveryFrame) {
  gamevars[37] = 1;
  set_gameflow_flag(STORY_MISSION_FLAG, 1);
  tick_at(45);
  tick_at(45);
  EXPECT_EQ(test_gameflow_flag(505), 0);
  // A check held back by the story mission does not move its due minute, so the row fires on the
  // first tick after the flag clears. The following check then counts from that tick: 45 + 60 =
  // 105.
  EXPECT_EQ(timed_event_state.m_NextPlotCheck, 40);  // tried again next frame
  set_gameflow_flag(STORY_MISSION_FLAG, 0);
  tick_at(45);
  EXPECT_NE(test_gameflow_flag(505), 0);
  EXPECT_EQ(timed_event_state.m_NextPlotCheck, 105);
}

TEST_F(TimedEvents, EvaluatedRowStartsTheMissionAndReloadsWithoutIntro) {
  current_disc = 2;
  gamevars[10] = 1;  // row 8: flag 508, event 523
  hover_label = "a label";  // freeing the scene forgets it
  bool freed_first = false;
  // The observer looks at the label at the moment of the call, which proves the order: the scene
  // must be freed before the mission slot is evaluated.
  ves::set_placeholder_observer([&](const std::string& call) {
    if (call.rfind("evaluate_mission_slot", 0) == 0) freed_first = hover_label == nullptr;
  });
  EXPECT_EQ(check_plot_triggers(), 1);
  // The observer refers to a local variable, so it is removed before the test returns.
  ves::set_placeholder_observer({});
  EXPECT_NE(test_gameflow_flag(508), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"run_mission_script 92 slot 1 keep 0", "evaluate_mission_slot 1"}));
  EXPECT_TRUE(freed_first);
  EXPECT_EQ(mission_slots[STORY_MISSION_SLOT].m_LandingsLeft, 3);
  EXPECT_EQ(scene_reload_flag, 1);
  EXPECT_EQ(skip_intro_flag, 1);
}

TEST_F(TimedEvents, HourlyEventsFlagsAndNews) {
  struct Event {
    int32_t kind;
    int32_t flag;  // -1 none
  };
  const Event events[] = {{0, 108}, {1, 98}, {2, 115}, {3, 95}, {4, 123}, {5, 102}, {6, 100}, {7, 133}, {8, -1}};
  tick_at(59);
  EXPECT_EQ(NUMS, 17);
  for (const Event& e : events) {
    SCOPED_TRACE(e.kind);
    // Clearing the flags before each event lets the loop below demand that exactly one bit is set,
    // or none for the ninth event.
    std::memset(gameflow_flags, 0, sizeof gameflow_flags);
    const int32_t news = NUMS;
    // Event 0 is due at minute 60 and event 8 at 540, one event for each tick.
    tick_at(60 * (e.kind + 1));
    EXPECT_EQ(NUMS, news + 15);
    EXPECT_EQ(latest_hourly_kind, e.kind == 8 ? 7 : e.kind);  // the ninth is no news item
    // Flags are packed 16 to a word: flag 108 is word 6, bit 12, since 6 * 16 + 12 = 108.
    for (int32_t word = 0; word < GAMEFLOW_FLAG_WORDS; ++word)
      EXPECT_EQ(gameflow_flags[word], e.flag >= 0 && word == e.flag >> 4 ? flag_masks[e.flag & 15] : 0) << word;
    EXPECT_EQ(timed_event_state.m_HourlyCount, e.kind + 1);
    EXPECT_EQ(timed_event_state.m_NextHourly, 60 * (e.kind + 2));
  }
  // No tenth.
  tick_at(100000);
  EXPECT_EQ(timed_event_state.m_HourlyCount, 9);
  EXPECT_EQ(NUMS, 17 + 9 * 15);
}

// A saved game's clock and event minutes near the s32 limit: the sums wrap
// as 32-bit arithmetic does, instead of overflowing.
TEST_F(TimedEvents, SavedMinutesNearTheLimitWrap) {
  gamevars[37] = 1;  // row 0 fires
  // The clock at INT32_MAX is past both due minutes, so a single tick runs the plot check and one
  // hourly event.
  timed_event_state = {0, 2147483600, 40};
  NUMS = INT32_MAX - 5;
  tick_at(INT32_MAX);
  EXPECT_NE(test_gameflow_flag(505), 0);
  // 2147483647 + 60 goes 60 past the top of the range, and the first step past it is INT32_MIN
  // itself, hence + 59.
  EXPECT_EQ(timed_event_state.m_NextPlotCheck, INT32_MIN + 59);
  EXPECT_EQ(timed_event_state.m_HourlyCount, 1);
  // The hourly minute advances from its own due minute and not from the clock, which would have
  // given the same value as the plot check. The result is -2147483636.
  EXPECT_EQ(timed_event_state.m_NextHourly, int32_t(int64_t{2147483600} + 60 - 4294967296));
  // INT32_MAX - 5 + 15 is 10 past the limit, which wraps to INT32_MIN + 9.
  EXPECT_EQ(NUMS, INT32_MIN + 9);
}

TEST_F(TimedEvents, UncalledConditionTestOfARow) {
  EXPECT_EQ(plot_trigger_condition(4), 0);
  gamevars[19] = 9;  // row 4 wants gamevar 19 at 9, whatever the disc and flags
  EXPECT_EQ(plot_trigger_condition(4), 1);
  set_gameflow_flag(500, 1);
  EXPECT_EQ(plot_trigger_condition(4), 1);
  EXPECT_EQ(plot_trigger_condition(13), 0);
  // A negative row number is accepted and answers 0.
  EXPECT_EQ(plot_trigger_condition(-1), 0);
}

}  // namespace
