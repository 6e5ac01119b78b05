/*
 * Advances the tick count and the play clock without a lock; the clock's two values are swapped as
 * one packed word.
 */
#include "engine/sound/game_clock.h"

std::atomic<int32_t> timer_ticks{0};
PLAY_CLOCK GAME_CLOCK;

namespace {

// The uint32_t cast stops negative hundredths from sign-extending into the minutes.
uint64_t pack(int32_t hundredths, int32_t minutes) { return uint64_t(uint32_t(minutes)) << 32 | uint32_t(hundredths); }

PLAY_TIME unpack(uint64_t value) { return {int32_t(uint32_t(value)), int32_t(uint32_t(value >> 32))}; }

}  // namespace

PLAY_TIME PLAY_CLOCK::read() const { return unpack(m_Value.load()); }

void PLAY_CLOCK::set(int32_t hundredths, int32_t minutes) { m_Value.store(pack(hundredths, minutes)); }

void PLAY_CLOCK::advance() {
  uint64_t old = m_Value.load();
  for (;;) {
    PLAY_TIME t = unpack(old);
    if (t.m_Hundredths >= GAME_CLOCK_LAST_HUNDREDTH) {
      t.m_Hundredths = 0;
      t.m_Minutes = int32_t(uint32_t(t.m_Minutes) + 1);
    } else {
      ++t.m_Hundredths;
    }
    // A failed exchange reloads old, so the tick is reworked on top of a concurrent set.
    if (m_Value.compare_exchange_weak(old, pack(t.m_Hundredths, t.m_Minutes))) return;
  }
}

void advance_game_clock() {
  timer_ticks.fetch_add(1);
  GAME_CLOCK.advance();
}
