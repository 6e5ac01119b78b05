// Library start and end, and the preferences.
#include "platform/wail32/library.h"

#include <array>

namespace {

constexpr uint32_t PREFERENCES = 32;

std::mutex g_mutex;
std::array<int32_t, PREFERENCES> g_preferences = [] {
  std::array<int32_t, PREFERENCES> p{};
  p[AIL_PREF_SAMPLE_HANDLES] = 16;
  return p;
}();

}  // namespace

namespace wail32 {

int32_t preference(uint32_t number) {
  std::lock_guard lock(g_mutex);
  return number < PREFERENCES ? g_preferences[number] : 0;
}

}  // namespace wail32

extern "C" {

AIL_EXPORT void AIL_startup(void) {}

// Closes every output and ends the timer thread.
AIL_EXPORT void AIL_shutdown(void) {
  wail32::digital::close_all();
  wail32::midi::close_all();
  wail32::timers::stop_thread();
}

AIL_EXPORT int32_t AIL_set_preference(uint32_t number, int32_t value) {
  std::lock_guard lock(g_mutex);
  if (number >= PREFERENCES) return 0;
  const int32_t previous = g_preferences[number];
  g_preferences[number] = value;
  return previous;
}

}  // extern "C"
