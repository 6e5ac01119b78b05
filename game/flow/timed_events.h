// The story clock: the plot trigger table, which starts story missions when
// gamevar conditions hold, and the nine hourly story events, both driven by
// the play clock's minutes once per planet frame.
//
// TIMED_EVENT_STATE as saved (chunk TIME, 12 bytes, s32 little-endian each):
//   0 hourly events fired so far (0-9)
//   4 play-clock minute of the next hourly event
//   8 play-clock minute of the next plot check
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/record_fields.h"

struct PLOT_TRIGGER {
  int16_t m_Disc;      // 1-3, the disc that must be in the drive
  int16_t m_Reserved;  // 0
  int32_t m_Gamevar;   // the gamevar tested
  int32_t m_Value;     // the value it must equal
  int16_t m_Flag;      // set when the row fires, which it then never does again; -1: sets flag 56
  int16_t m_Event;     // -1 none; below 500 story mission script event x 4; 500 and above the
                       // same for event - 500, evaluated at once
};

constexpr int32_t PLOT_TRIGGER_COUNT = 13;
extern const PLOT_TRIGGER plot_trigger_table[PLOT_TRIGGER_COUNT];

// While a story mission runs no plot row fires.
constexpr int32_t STORY_MISSION_FLAG = 56;
constexpr int32_t HOURLY_EVENT_COUNT = 9;
// The flag each hourly kind sets; -1 none.
extern const int16_t hourly_event_flags[HOURLY_EVENT_COUNT];

struct TIMED_EVENT_STATE {
  int32_t m_HourlyCount = 0;
  int32_t m_NextHourly = 60;
  int32_t m_NextPlotCheck = 40;
};

constexpr size_t TIMED_EVENT_STATE_SIZE = 12;

inline constexpr auto timed_event_state_fields = [](auto& io, auto& s) {
  io.s32("hourly_count", s.m_HourlyCount);
  io.s32("next_hourly", s.m_NextHourly);
  io.s32("next_plot_check", s.m_NextPlotCheck);
};
void write_timed_event_state(const TIMED_EVENT_STATE& state, uint8_t* out);
void read_timed_event_state(const uint8_t* in, TIMED_EVENT_STATE& state);

extern TIMED_EVENT_STATE timed_event_state;
// A new game's state: no hourly event yet, the first at minute 60, the
// first plot check at minute 40.
void reset_timed_events();

// Once per planet frame (and after the end credits): the plot check, then
// the hourly event that is due.
void tick_timed_events();
// Fires the first plot row whose conditions hold: 1, or 0 when none does.
int32_t check_plot_triggers();
// Hourly event of kind 0-8: the news pool grows, the kind waits for the news
// and its flag is set.
void fire_hourly_event(int32_t kind);
// 1 when row n's gamevar holds its value, else 0 (also for no such row).
int32_t plot_trigger_condition(int32_t row);
