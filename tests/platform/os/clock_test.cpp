// The virtual clock of headless mode, the managed threads and the pause gate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/thread.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using namespace ves::os;

// What happened when, in virtual microseconds since the test began.
struct Log {
  std::mutex mutex;
  std::vector<std::pair<std::string, int64_t>> events;
  int64_t base = now_us();
  void add(const std::string& what) {
    std::lock_guard lock(mutex);
    events.emplace_back(what, now_us() - base);
  }
};

TEST(Clock, IsVirtualInHeadlessMode) {
  ASSERT_TRUE(g_headless);
  EXPECT_TRUE(headless());
  const int64_t t = now_us();
  sleep_ms(250);
  EXPECT_EQ(now_us(), t + 250000);
  EXPECT_EQ(tick_count(), static_cast<uint32_t>(now_us() / 1000));
}

TEST(Clock, ThreadsSleepingDifferentPeriodsAdvanceTimeExactly) {
  Log log;
  Thread a = start_thread([&] {
    for (int i = 0; i < 4; ++i) {
      sleep_ms(30);
      log.add("a");
    }
  }, 65536, "a");
  Thread b = start_thread([&] {
    for (int i = 0; i < 3; ++i) {
      sleep_ms(50);
      log.add("b");
    }
  }, 65536, "b");
  a.join();
  b.join();
  const std::vector<std::pair<std::string, int64_t>> want = {
      {"a", 30000}, {"b", 50000}, {"a", 60000}, {"a", 90000}, {"b", 100000}, {"a", 120000}, {"b", 150000}};
  EXPECT_EQ(log.events, want);
  EXPECT_EQ(now_us() - log.base, 150000);
}

TEST(Clock, EqualDeadlinesRunInStartOrder) {
  for (int round = 0; round < 20; ++round) {
    Log log;
    std::vector<Thread> threads;
    for (int i = 0; i < 4; ++i)
      threads.push_back(start_thread([&log, i] {
        sleep_ms(10);
        log.add(std::to_string(i));
        sleep_ms(10);
        log.add(std::to_string(i));
      }, 65536, "tie"));
    for (auto& t : threads) t.join();
    std::vector<std::string> order;
    for (auto& e : log.events) order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "0", "1", "2", "3"}));
  }
}

TEST(Clock, AbsoluteDeadlinesDoNotDrift) {
  Log log;
  Thread timer = start_thread([&] {
    int64_t next = log.base;
    for (int i = 0; i < 5; ++i) {
      sleep_ms(3);  // work that takes time between the waits
      next += 10000;
      sleep_until_us(next);
      log.add("tick");
    }
  }, 65536, "timer");
  timer.join();
  ASSERT_EQ(log.events.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(log.events[i].second, (i + 1) * 10000);
  // A deadline in the past returns at once.
  const int64_t t = now_us();
  sleep_until_us(t - 5000);
  EXPECT_EQ(now_us(), t);
}

TEST(Clock, ZeroSleepLetsAPollingLoopSeeTimePass) {
  std::atomic<bool> flag{false};
  const int64_t start = now_us();
  Thread setter = start_thread([&] {
    sleep_ms(25);
    flag = true;
  }, 65536, "setter");
  int polls = 0;
  while (!flag) {
    sleep_ms(0);
    ++polls;
  }
  EXPECT_EQ(now_us() - start, 25000);
  EXPECT_LE(polls, 2);
  setter.join();
}

TEST(Clock, VerticalBlankIsAFixedSixtyHertzClock) {
  EXPECT_EQ(next_vblank_us(0), 16667);
  EXPECT_EQ(next_vblank_us(16666), 16667);
  EXPECT_EQ(next_vblank_us(16667), 33334);
  EXPECT_EQ(next_vblank_us(999999), 1000000);
  EXPECT_EQ(next_vblank_us(1000000), 1016667);
  wait_vblank();
  const int64_t t = now_us();
  EXPECT_EQ(next_vblank_us(t - 1), t);  // on a blank's end
  wait_vblank();
  EXPECT_EQ(now_us(), next_vblank_us(t));
}

TEST(Gate, ParkedGameThreadDoesNotStallOthers) {
  std::atomic<int> game_steps{0};
  std::atomic<bool> stop{false};
  close_gate();
  EXPECT_TRUE(gate_closed());
  Thread game = start_thread([&] {
    while (!stop) {
      sleep_ms(10);
      ++game_steps;
    }
  }, 261120, "game", true);
  Log log;
  Thread other = start_thread([&] {
    for (int i = 0; i < 10; ++i) sleep_ms(10);
    log.add("done");
  }, 65536, "other");
  other.join();
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].second, 100000);
  EXPECT_EQ(game_steps, 0);  // parked at its first sleep
  sleep_ms(500);
  EXPECT_EQ(game_steps, 0);

  const int64_t opened = now_us();
  open_gate();
  open_gate();  // idempotent
  sleep_ms(35);
  EXPECT_EQ(game_steps, 3);
  close_gate();
  close_gate();
  sleep_ms(100);
  EXPECT_EQ(game_steps, 3);  // the sleep it was in ends at the closed gate
  sleep_ms(100);
  EXPECT_EQ(game_steps, 3);
  stop = true;
  open_gate();
  game.join();
  EXPECT_GE(now_us() - opened, 235000);
}

TEST(Gate, OnlyTheGatedThreadParks) {
  close_gate();
  EXPECT_FALSE(on_gated_thread());
  const int64_t t = now_us();
  gate_point();  // the main thread is not gated
  sleep_ms(5);
  EXPECT_EQ(now_us(), t + 5000);
  open_gate();
}

// Tear-down waits until the game thread is parked at the closed gate or has
// ended, but no longer than its bound.
TEST(Gate, WaitUntilParkedSeesAParkOrTheEndWithinItsBound) {
  struct Case {
    const char* what;
    bool ends;             // the thread ends after its busy wait instead of reaching a gate point
    int64_t busy_us;       // a wait that is no gate point
    bool parked;           // wait_until_parked's answer
    int64_t returns_after; // virtual microseconds
  };
  const Case cases[] = {
      {"parks at its first gate point", false, 30000, true, 30000},
      {"ends", true, 40000, true, 40000},
      {"busy beyond the bound", false, 500000, false, 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_gate();
    Thread game = start_thread([&] {
      sleep_until_us(now_us() + c.busy_us);
      if (!c.ends) sleep_ms(0);
    }, 261120, "game", true);
    const int64_t start = now_us();
    EXPECT_EQ(wait_until_parked(200), c.parked);
    EXPECT_EQ(now_us() - start, c.returns_after);
    open_gate();
    game.join();
  }
}

TEST(Signal, WakesAWaiterAtTheNotifiersTime) {
  Signal sig;
  Log log;
  Thread waiter = start_thread([&] {
    EXPECT_TRUE(sig.wait_us(-1));
    log.add("woken");
    EXPECT_FALSE(sig.wait_us(40000));  // times out
    log.add("timeout");
  }, 65536, "waiter");
  sleep_ms(70);
  sig.notify();
  waiter.join();
  const std::vector<std::pair<std::string, int64_t>> want = {{"woken", 70000}, {"timeout", 110000}};
  EXPECT_EQ(log.events, want);
}

TEST(Signal, NotifyBeforeWaitIsKeptOnce) {
  Signal sig;
  sig.notify();
  sig.notify();  // an event, not a count
  const int64_t t = now_us();
  EXPECT_TRUE(sig.wait_us(0));
  EXPECT_FALSE(sig.wait_us(0));
  EXPECT_FALSE(sig.wait_us(20000));
  EXPECT_EQ(now_us(), t + 20000);
}

TEST(Signal, ProducerAndConsumerHandOverWithoutLosingAnything) {
  Signal ready, taken;
  int slot = 0;
  std::vector<int> got;
  Thread consumer = start_thread([&] {
    for (int i = 0; i < 100; ++i) {
      ready.wait_us(-1);
      got.push_back(slot);
      taken.notify();
    }
  }, 65536, "consumer");
  for (int i = 0; i < 100; ++i) {
    slot = i;
    ready.notify();
    taken.wait_us(-1);
  }
  consumer.join();
  ASSERT_EQ(got.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

// When every thread waits with no deadline, nothing can wake any of them:
// the process says so, naming the waiting threads, and ends with code 3
// instead of hanging.
TEST(ClockDeathTest, EveryThreadWaitingWithoutADeadlineEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    void (*run)();
    const char* message;
  };
  const Case cases[] = {
      {"a signal nobody gives",
       [] {
         Signal never;
         Thread waiter = start_thread([&] { never.wait_us(-1); }, 65536, "waiter");
         waiter.join();
       },
       "deadlock: .*waiting: main \\(a join\\), waiter \\(a signal\\)"},
      {"the game thread parked at a closed gate",
       [] {
         close_gate();
         Signal started;
         Thread game = start_thread([&] {
           started.notify();
           sleep_ms(10);
         }, 261120, "game", true);
         started.wait_us(-1);
         game.join();
       },
       "deadlock: .*waiting: main \\(a join\\), game \\(the pause gate\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(c.run(), testing::ExitedWithCode(3), c.message);
  }
}

// Without a display the game ran headless at full speed, said nothing and
// never ended; tools and test programs still run headless there.
TEST(ClockDeathTest, WithoutADisplayOnlyTheGameRefusesToRun) {
  auto no_display = [] {
    unsetenv("VESSARION_HEADLESS");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  };
  EXPECT_EXIT(
      {
        no_display();
        std::_Exit(headless() ? 7 : 8);
      },
      testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        no_display();
        require_display();
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "^no display: set VESSARION_HEADLESS=1 to run without one\n$");
  EXPECT_EXIT(
      {
        no_display();
        setenv("VESSARION_HEADLESS", "1", 1);
        require_display();
        std::_Exit(headless() ? 7 : 8);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
