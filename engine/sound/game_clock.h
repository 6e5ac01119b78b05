// The game's clock: the 100 Hz timer ticks and the play clock, advanced by the
// sound timer while digital output is open. The game thread also sets both.
#pragma once

#include <atomic>
#include <cstdint>

// +1 every timer tick (100 a second); restarts at 0 when audio opens.
extern std::atomic<int32_t> timer_ticks;

constexpr int32_t GAME_CLOCK_LAST_HUNDREDTH = 6000;

// A reading of the play clock.
struct PLAY_TIME {
  int32_t m_Hundredths = 0;  // 0..GAME_CLOCK_LAST_HUNDREDTH
  int32_t m_Minutes = 0;
};

// Play time: the hundredths run 0..6000 and the next tick turns them to 0 and
// adds a minute, so a clock minute is 6001 ticks. Both values live in one
// atomic word: a reader always gets the two values of one tick, a tick never
// shows hundredths 6001 or a new minute's hundredths with the old minute, and
// a store sets both at once.
class PLAY_CLOCK {
 public:
  PLAY_TIME read() const;
  void set(int32_t hundredths, int32_t minutes);
  // One timer tick.
  void advance();

 private:
  std::atomic<uint64_t> m_Value{0};  // minutes in the high half, hundredths in the low
};
extern PLAY_CLOCK GAME_CLOCK;

// One timer tick of both counters.
void advance_game_clock();
