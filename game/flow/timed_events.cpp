/*
 * Compares the play clock's minutes with the times kept in timed_event_state and starts story
 * missions or fires hourly events when they are due. A plot row that fires puts the next plot
 * check 60 minutes off; while none fires, the check is repeated on every tick. The saved hourly
 * count doubles as the next event's kind, so the kinds come in order and end after the ninth.
 */
#include "game/flow/timed_events.h"

#include "engine/core/directories.h"
#include "engine/core/disc_prompt.h"
#include "engine/core/settings.h"
#include "engine/core/wrapping.h"
#include "engine/sound/game_clock.h"
#include "game/flow/game_thread.h"
#include "game/scenes/scenes.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"

// Row order is priority: check_plot_triggers fires the first row that passes and leaves the others
// to a later check.
const PLOT_TRIGGER plot_trigger_table[PLOT_TRIGGER_COUNT] = {
    {1, 0, 37, 1, 505, -1},  {1, 0, 11, 1, 509, 24},  {1, 0, 38, 1, 506, -1}, {2, 0, 32, 1, 499, 8},
    {2, 0, 19, 9, 500, 12},  {2, 0, 33, 1, 501, 10},  {2, 0, 35, 1, 503, 17}, {2, 0, 36, 1, 504, 18},
    {2, 0, 10, 1, 508, 523}, {2, 0, 40, 1, 511, 514}, {3, 0, 39, 1, 507, 521}, {3, 0, 34, 1, 502, 15},
    {3, 0, 11, 3, 510, 26},
};

const int16_t hourly_event_flags[HOURLY_EVENT_COUNT] = {108, 98, 115, 95, 123, 102, 100, 133, -1};

TIMED_EVENT_STATE timed_event_state;

namespace {

constexpr int32_t PLOT_CHECK_INTERVAL = 60;  // minutes after a row fired
constexpr int32_t HOURLY_INTERVAL = 60;
constexpr int32_t NEWS_PER_HOURLY_EVENT = 15;
constexpr int32_t NEWS_KINDS = 8;  // kinds 0-7 become news items
constexpr int32_t EVALUATED_EVENT = 500;

void start_story_mission(int32_t event) {
  change_dir(game_settings.install_path.c_str());
  if (event < EVALUATED_EVENT) {
    run_mission_script(event * 4, STORY_MISSION_SLOT, 0);
  } else {
    // Event 523, for example, runs script event (523 - 500) * 4 = 92.
    run_mission_script((event - EVALUATED_EVENT) * 4, STORY_MISSION_SLOT, 0);
    int32_t& left = mission_slots[STORY_MISSION_SLOT].m_LandingsLeft;
    // The count must drop before evaluate_mission_slot looks at the slot.
    left = ves::wrap32(int64_t{left} - 1);
    free_scene();
    free_scene_sound_bank();
    evaluate_mission_slot(STORY_MISSION_SLOT);
    ++scene_reload_flag;
    ++skip_intro_flag;
  }
  // The CD path becomes current whatever directory was current before the call.
  change_dir(game_settings.cd_path.c_str());
}

}  // namespace

void write_timed_event_state(const TIMED_EVENT_STATE& state, uint8_t* out) {
  ves::write_record(state, timed_event_state_fields, out);
}

void read_timed_event_state(const uint8_t* in, TIMED_EVENT_STATE& state) {
  ves::read_record(in, state, timed_event_state_fields);
}

static_assert(ves::record_size<TIMED_EVENT_STATE>(timed_event_state_fields) == TIMED_EVENT_STATE_SIZE);

void reset_timed_events() { timed_event_state = TIMED_EVENT_STATE{}; }

void tick_timed_events() {
  TIMED_EVENT_STATE& s = timed_event_state;
  const int32_t minutes = GAME_CLOCK.read().m_Minutes;
  // The clock and the event minutes come from saved games: their sums wrap.
  if (minutes >= s.m_NextPlotCheck && check_plot_triggers())
    s.m_NextPlotCheck = ves::wrap32(int64_t{minutes} + PLOT_CHECK_INTERVAL);
  if (s.m_HourlyCount < HOURLY_EVENT_COUNT && minutes >= s.m_NextHourly) {
    // Counts from the planned minute, not from now, so a late event does not shift the next. If
    // the clock jumps from 50 to 200, the events of minutes 60, 120 and 180 fire on three ticks in
    // a row.
    s.m_NextHourly = ves::wrap32(int64_t{s.m_NextHourly} + HOURLY_INTERVAL);
    fire_hourly_event(s.m_HourlyCount++);
  }
}

int32_t plot_trigger_condition(int32_t row) {
  if (row < 0 || row >= PLOT_TRIGGER_COUNT) return 0;
  return gamevars[plot_trigger_table[row].m_Gamevar] == plot_trigger_table[row].m_Value ? 1 : 0;
}

int32_t check_plot_triggers() {
  if (test_gameflow_flag(STORY_MISSION_FLAG)) return 0;
  const bool any_disc = gamevars[GAMEVAR_ANY_DISC] == 1;
  for (const PLOT_TRIGGER& row : plot_trigger_table) {
    if (gamevars[row.m_Gamevar] != row.m_Value) continue;
    if (!any_disc && row.m_Disc != current_disc) continue;
    if (row.m_Flag != -1 && test_gameflow_flag(row.m_Flag)) continue;
    // A row without an event still counts as fired: it sets its flag and returns 1, which delays
    // the next check.
    set_gameflow_flag(row.m_Flag != -1 ? row.m_Flag : STORY_MISSION_FLAG, 1);
    if (row.m_Event != -1) start_story_mission(row.m_Event);
    return 1;
  }
  return 0;
}

void fire_hourly_event(int32_t kind) {
  NUMS = ves::wrap32(int64_t{NUMS} + NEWS_PER_HOURLY_EVENT);
  // Kind 8 fails this test and has flag -1, so it just adds 15 to NUMS.
  if (kind >= 0 && kind < NEWS_KINDS) latest_hourly_kind = kind;
  // The kind may come from a script: one outside the table sets no flag.
  if (kind >= 0 && kind < HOURLY_EVENT_COUNT && hourly_event_flags[kind] != -1)
    set_gameflow_flag(hourly_event_flags[kind], 1);
}
