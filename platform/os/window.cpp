/*
 * Keeps one window class, one window record and a mutex-guarded message queue. Any thread may
 * post; the main thread takes in SDL events, removes messages and hands them to the window
 * procedure. A Signal wakes get_message when something is posted.
 */
#include "platform/os/window.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform/os/clock.h"
#include "platform/os/input_script.h"
#include "platform/os/sdl_video.h"
#include "platform/os/thread.h"

namespace ves::os {

// destroy_window marks the record but does not free it, so a queued message that still points to
// it can be checked and dropped by dispatch_message.
struct WINDOW_REC {
  std::string title;
  WINDOW_PROC proc = nullptr;
  bool destroyed = false;
};

namespace {

struct Queue {
  std::mutex mutex;
  std::deque<MESSAGE> messages;
  Signal posted;
};

Queue& queue() {
  static Queue* q = new Queue;  // messages may be posted while the process ends
  return *q;
}

std::string g_class;
WINDOW_PROC g_proc = nullptr;
WINDOW g_window = nullptr;

}  // namespace

bool register_window_class(const char* class_name, WINDOW_PROC proc) {
  if (!class_name || !*class_name || !proc) return false;
  if (!g_class.empty()) return g_class == class_name && g_proc == proc;
  g_class = class_name;
  g_proc = proc;
  return true;
}

WINDOW create_window(const char* class_name, const char* title) {
  if (g_class.empty() || !class_name || g_class != class_name || g_window) return nullptr;
  headless();  // the backend is chosen before the first window
  auto* w = new WINDOW_REC;
  w->title = title ? title : "";
  w->proc = g_proc;
  if (sdl::video_started() && !sdl::create_window(w->title.c_str())) {
    delete w;
    return nullptr;
  }
  g_window = w;
  start_input_script();
  return w;
}

void destroy_window(WINDOW window) {
  if (!window || window->destroyed) return;
  // The procedure runs before the flag is set, so main_platform_window still returns the window
  // during WM_DESTROY.
  if (window->proc) window->proc(window, WM_DESTROY, 0, 0);
  window->destroyed = true;
  sdl::hide_window();
}

WINDOW main_platform_window() { return g_window && !g_window->destroyed ? g_window : nullptr; }

intptr_t default_window_proc(WINDOW window, uint32_t message, uintptr_t, intptr_t) {
  if (message == WM_CLOSE) destroy_window(window);
  return 0;
}

bool peek_message(MESSAGE* out) {
  // Runs before the lock is taken, because gathered events can become messages and post_message
  // locks the same mutex.
  sdl::gather_events();
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  if (q.messages.empty()) return false;
  if (out) *out = q.messages.front();
  return true;
}

bool get_message(MESSAGE* out) {
  Queue& q = queue();
  for (;;) {
    sdl::gather_events();
    {
      std::lock_guard lock(q.mutex);
      if (!q.messages.empty()) {
        MESSAGE m = q.messages.front();
        q.messages.pop_front();
        if (out) *out = m;
        // The quit message is removed and copied out like the others; only the return value
        // differs.
        return m.message != WM_QUIT;
      }
    }
    // SDL events do not notify this Signal, so with video the wait ends after at most 10 ms to
    // gather them. Headless, only a post can end it.
    q.posted.wait_us(sdl::video_started() ? 10000 : -1);
  }
}

intptr_t dispatch_message(const MESSAGE& message) {
  // Messages posted before the window existed (the input script) go to it.
  WINDOW w = message.window ? message.window : message.message == WM_QUIT ? nullptr : g_window;
  if (!w || !w->proc || w->destroyed) return 0;
  return w->proc(w, message.message, message.wparam, message.lparam);
}

void post_message(WINDOW window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Queue& q = queue();
  {
    std::lock_guard lock(q.mutex);
    q.messages.push_back(MESSAGE{window, message, wparam, lparam});
  }
  q.posted.notify();
}

// A negative code is sign-extended into wparam and comes back when cast to int.
void post_quit_message(int code) { post_message(nullptr, WM_QUIT, static_cast<uintptr_t>(code), 0); }

void hide_cursor() { sdl::hide_cursor(); }

void serve_window_ms(uint32_t ms) {
  if (sdl::video_started())
    sdl::serve_events_ms(ms);
  else
    sleep_ms(ms);
}

}  // namespace ves::os
