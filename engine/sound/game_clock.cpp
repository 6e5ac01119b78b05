#include "engine/sound/game_clock.h"

std::atomic<int32_t> timer_ticks{0};
PLAY_CLOCK GAME_CLOCK;

void advance_game_clock() {
  timer_ticks.fetch_add(1);
  if (GAME_CLOCK.m_Hundredths.fetch_add(1) + 1 > GAME_CLOCK_LAST_HUNDREDTH) {
    GAME_CLOCK.m_Hundredths.store(0);
    GAME_CLOCK.m_Minutes.fetch_add(1);
  }
}
