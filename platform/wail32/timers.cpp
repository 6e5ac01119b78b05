// Timers: functions run at a frequency on the library's timer thread, each
// on absolute deadlines (start + n / frequency), so they never drift.
#include "platform/wail32/library.h"

#include "platform/os/clock.h"
#include "platform/os/thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

constexpr int MAX_TIMERS = 16;
// Real time that lags further than this is given up rather than caught up.
constexpr int64_t MAX_LAG_US = 1000000;

struct TIMER {
  bool m_allocated = false;
  bool m_running = false;
  AIL_TIMER_CALLBACK m_callback = nullptr;
  uint32_t m_hertz = 100;
  int64_t m_start = 0;  // microseconds
  int64_t m_ticks = 0;  // callbacks due since the start
};

std::mutex g_mutex;
std::array<TIMER, MAX_TIMERS> g_timers;
ves::os::Thread g_thread;
bool g_quit = false;
AIL_TIMER g_in_callback = -1;
// The library's own thread, by its system id (no thread_local: this library
// is loaded at run time, where dynamic TLS upsets the leak checker).
std::atomic<pid_t> g_timer_thread{0};
bool on_timer_thread() { return g_timer_thread.load() == static_cast<pid_t>(::syscall(SYS_gettid)); }

ves::os::Signal& wake() {
  static auto* signal = new ves::os::Signal;  // outlives the library's threads
  return *signal;
}
ves::os::Signal& callback_done() {
  static auto* signal = new ves::os::Signal;  // outlives the library's threads
  return *signal;
}

int64_t deadline(const TIMER& t) {
  return t.m_start + (t.m_ticks + 1) * 1000000 / t.m_hertz;
}

void timer_main() {
  g_timer_thread = static_cast<pid_t>(::syscall(SYS_gettid));
  std::unique_lock lock(g_mutex);
  while (!g_quit) {
    int due = -1;
    for (int i = 0; i < MAX_TIMERS; ++i)
      if (g_timers[i].m_running && (due < 0 || deadline(g_timers[i]) < deadline(g_timers[due])))
        due = i;
    const int64_t now = ves::os::now_us();
    if (due < 0 || deadline(g_timers[due]) > now) {
      const int64_t wait = due < 0 ? -1 : deadline(g_timers[due]) - now;
      lock.unlock();
      wake().wait_us(wait);
      lock.lock();
      continue;
    }
    TIMER& t = g_timers[due];
    if (!ves::os::headless() && now - deadline(t) > MAX_LAG_US) {
      t.m_start = now;
      t.m_ticks = 0;
    }
    ++t.m_ticks;
    AIL_TIMER_CALLBACK callback = t.m_callback;
    g_in_callback = due;
    lock.unlock();
    if (callback) callback();
    lock.lock();
    g_in_callback = -1;
    callback_done().notify();
  }
  g_timer_thread = 0;
}

bool valid(AIL_TIMER timer) {
  return timer >= 0 && timer < MAX_TIMERS && g_timers[timer].m_allocated;
}

// Waits until the timer's callback is not running, unless the caller is
// that callback.
void wait_for_callback(std::unique_lock<std::mutex>& lock, AIL_TIMER timer) {
  while (!on_timer_thread() && g_in_callback == timer) {
    lock.unlock();
    callback_done().wait_us(1000);
    lock.lock();
  }
}

}  // namespace

namespace wail32::timers {

void stop_thread() {
  ves::os::Thread t;
  {
    std::lock_guard lock(g_mutex);
    for (TIMER& timer : g_timers) timer = TIMER{};
    g_quit = true;
    t = std::move(g_thread);
  }
  wake().notify();
  if (t.joinable() && !on_timer_thread()) t.join();
}

}  // namespace wail32::timers

extern "C" {

AIL_EXPORT AIL_TIMER AIL_register_timer(AIL_TIMER_CALLBACK callback) {
  std::lock_guard lock(g_mutex);
  const auto it = std::find_if(g_timers.begin(), g_timers.end(),
                               [](const TIMER& t) { return !t.m_allocated; });
  if (it == g_timers.end()) return -1;
  if (!g_thread.joinable()) {
    g_quit = false;
    g_thread = ves::os::start_thread(timer_main, 128 * 1024, "ail timer");
    if (!g_thread.joinable()) return -1;
  }
  *it = TIMER{};
  it->m_allocated = true;
  it->m_callback = callback;
  return static_cast<AIL_TIMER>(it - g_timers.begin());
}

AIL_EXPORT void AIL_set_timer_frequency(AIL_TIMER timer, uint32_t hertz) {
  {
    std::lock_guard lock(g_mutex);
    if (!valid(timer) || hertz == 0) return;
    TIMER& t = g_timers[timer];
    t.m_hertz = std::min<uint32_t>(hertz, 100000);
    t.m_start = ves::os::now_us();
    t.m_ticks = 0;
  }
  wake().notify();
}

AIL_EXPORT void AIL_start_timer(AIL_TIMER timer) {
  {
    std::lock_guard lock(g_mutex);
    if (!valid(timer) || g_timers[timer].m_running) return;
    TIMER& t = g_timers[timer];
    t.m_running = true;
    t.m_start = ves::os::now_us();
    t.m_ticks = 0;
  }
  wake().notify();
}

AIL_EXPORT void AIL_stop_timer(AIL_TIMER timer) {
  std::unique_lock lock(g_mutex);
  if (!valid(timer)) return;
  g_timers[timer].m_running = false;
  wait_for_callback(lock, timer);
}

AIL_EXPORT void AIL_release_timer_handle(AIL_TIMER timer) {
  std::unique_lock lock(g_mutex);
  if (!valid(timer)) return;
  g_timers[timer] = TIMER{};
  wait_for_callback(lock, timer);
}

}  // extern "C"
