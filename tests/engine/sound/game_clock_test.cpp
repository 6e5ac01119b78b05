// The play clock as one pair: a reader racing the timer never sees a torn
// value.
#include "engine/sound/game_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

int64_t total(const PLAY_TIME& t) { return int64_t(t.m_Minutes) * (GAME_CLOCK_LAST_HUNDREDTH + 1) + t.m_Hundredths; }

TEST(GameClock, ReaderRacingTheTimerSeesOnlyWholeTicks) {
  // Starts just before a minute ends, so the race crosses many minute turns.
  GAME_CLOCK.set(5990, 3);
  std::atomic<bool> done{false}, reading{false};
  std::thread timer([&] {
    // The ticks start once the reader reads, however the threads are run.
    while (!reading.load()) std::this_thread::yield();
    for (int i = 0; i < 300000; ++i) GAME_CLOCK.advance();
    done = true;
  });
  int64_t last = total(GAME_CLOCK.read());
  int64_t bad_range = 0, backwards = 0, reads = 0;
  reading = true;
  do {
    const PLAY_TIME t = GAME_CLOCK.read();
    if (t.m_Hundredths < 0 || t.m_Hundredths > GAME_CLOCK_LAST_HUNDREDTH) ++bad_range;
    // Hundredths of a new minute read with the old minute would go back.
    if (total(t) < last) ++backwards;
    last = total(t);
    ++reads;
  } while (!done.load());
  timer.join();
  EXPECT_EQ(bad_range, 0);
  EXPECT_EQ(backwards, 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(total(GAME_CLOCK.read()), total({5990, 3}) + 300000);
}

TEST(GameClock, StoreSetsBothValuesAndTicksGoOnFromThem) {
  GAME_CLOCK.set(6000, 59);
  GAME_CLOCK.advance();
  EXPECT_EQ(GAME_CLOCK.read().m_Hundredths, 0);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 60);
  GAME_CLOCK.set(0, 0);
  GAME_CLOCK.advance();
  EXPECT_EQ(GAME_CLOCK.read().m_Hundredths, 1);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 0);
}

}  // namespace
