// The game's clock: the 100 Hz timer ticks and the play clock, advanced by the
// sound timer while digital output is open. The game thread also sets both.
#pragma once

#include <atomic>
#include <cstdint>

// +1 every timer tick (100 a second); restarts at 0 when audio opens.
extern std::atomic<int32_t> timer_ticks;

// Play time: the hundredths run 0..6000 and the next tick turns them to 0 and
// adds a minute, so a clock minute is 6001 ticks.
struct PLAY_CLOCK {
  std::atomic<int32_t> m_Hundredths{0};
  std::atomic<int32_t> m_Minutes{0};
};
extern PLAY_CLOCK GAME_CLOCK;

constexpr int32_t GAME_CLOCK_LAST_HUNDREDTH = 6000;

// One timer tick of both counters.
void advance_game_clock();
