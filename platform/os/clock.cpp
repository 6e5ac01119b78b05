/*
 * Tells the time and waits for it, on the steady clock counted from g_start or on the scheduler's
 * virtual time. The public waits turn their argument into an absolute deadline in microseconds and
 * pass it to wait_until, which picks the clock. sleep_ms and wait_vblank also pass a gate point
 * before and after the wait.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <thread>

#include "platform/os/process.h"
#include "platform/os/scheduler.h"
#include "platform/os/sdl_video.h"
#include "platform/os/thread.h"

namespace ves::os {
namespace {

using steady = std::chrono::steady_clock;
const steady::time_point g_start = steady::now();
bool g_display_required = false;

bool decide_headless() {
  const char* h = std::getenv("VESSARION_HEADLESS");
  if (h && std::strcmp(h, "1") == 0) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // Video is started only when one of the display variables is non-empty; a failed start counts as
  // no display.
  if (((x && *x) || (w && *w)) && sdl::start_video()) return false;
  if (g_display_required) {
    std::fprintf(stderr, "no display: set VESSARION_HEADLESS=1 to run without one\n");
    exit_process(1);
  }
  return true;
}

// Waits until t; spin marks a zero sleep.
void wait_until(int64_t t, bool spin) {
  if (!detail::virtual_time()) {
    if (spin)
      sched_yield();
    else
      std::this_thread::sleep_until(g_start + std::chrono::microseconds(t));
    return;
  }
  detail::Scheduler& s = detail::scheduler();
  std::unique_lock lock(s.m_Mutex);
  detail::Task* me = detail::self_task(lock);
  if (me) {
    detail::block(lock, me, t, "a sleep", spin);
  } else if (!spin) {
    // A thread without a scheduler task waits here for the virtual time to reach t; its zero sleep
    // returns at once.
    s.m_Outside.wait(lock, [&] { return detail::virtual_now() >= t; });
  }
}

}  // namespace

bool headless() {
  static const bool h = decide_headless();
  return h;
}

void require_display() {
  // Set before headless() is called, because that decision is made once and reads the flag then.
  g_display_required = true;
  headless();
}

int64_t now_us() {
  if (detail::virtual_time()) return detail::virtual_now();
  return std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - g_start).count();
}

uint32_t tick_count() { return static_cast<uint32_t>(now_us() / 1000); }

void sleep_ms(uint32_t ms) {
  gate_point();
  if (ms == 0)
    wait_until(now_us(), true);
  else
    wait_until(now_us() + int64_t{ms} * 1000, false);
  gate_point();
}

void sleep_until_us(int64_t t) { wait_until(t, false); }

int64_t next_vblank_us(int64_t t) {
  auto end_of = [](int64_t k) { return (k * 1000000 + 59) / 60; };
  // The division gives a first guess, and the loop moves on to a blank strictly after t. For t =
  // 16667, k starts at 1, whose end is 16667 itself, so the result is blank 2 at 33334.
  int64_t k = t < 0 ? 0 : t * 60 / 1000000;
  while (end_of(k) <= t) ++k;
  return end_of(k);
}

void wait_vblank() {
  gate_point();
  wait_until(next_vblank_us(now_us()), false);
  gate_point();
}

}  // namespace ves::os
