/*
 * Each call is formatted into a fixed buffer, appended to a bounded queue under one mutex, then
 * printed and passed to the observer once the mutex is released. The quiet flag is a separate
 * atomic, tested before any formatting, so a quiet call costs one load.
 */
#include "engine/core/placeholder_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace ves {

namespace {

std::mutex g_lock;
std::deque<std::string> g_calls;
std::function<void(const std::string&)> g_observer;
std::atomic<bool> g_quiet{false};

}  // namespace

void placeholder_call(const char* format, ...) {
  if (g_quiet.load(std::memory_order_relaxed)) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Copied under the lock and run outside it: an observer that calls placeholder_calls() would
  // otherwise block on the mutex its own thread holds.
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.emplace_back(text);
    if (g_calls.size() > PLACEHOLDER_LOG_LIMIT) g_calls.pop_front();
    observer = g_observer;
  }
  std::printf("placeholder: %s\n", text);
  std::fflush(stdout);
  if (observer) observer(text);
}

std::vector<std::string> placeholder_calls() {
  std::lock_guard<std::mutex> hold(g_lock);
  return {g_calls.begin(), g_calls.end()};
}

void clear_placeholder_calls() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_calls.clear();
}

void set_placeholders_quiet(bool quiet) { g_quiet.store(quiet, std::memory_order_relaxed); }

void set_placeholder_observer(std::function<void(const std::string&)> observer) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_observer = std::move(observer);
}

}  // namespace ves
