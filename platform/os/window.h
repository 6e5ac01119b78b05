// The game's one window and its message queue, in the manner of the system
// the game was written for: a window class with a window procedure, messages
// posted to a queue, peeked, got and dispatched on the main thread.
//
// The window shows the display full screen (or in a window with
// VESSARION_WINDOWED=1); in headless mode it is only a record. The main thread
// keeps it live while it sleeps in serve_window_ms. Closing it
// posts WM_CLOSE, focus changes post WM_ACTIVATEAPP (wParam 1 gained, 0 lost).
#pragma once

#include <cstdint>

namespace ves::os {

struct WINDOW_REC;
using WINDOW = WINDOW_REC*;
using WINDOW_PROC = intptr_t (*)(WINDOW, uint32_t message, uintptr_t wparam, intptr_t lparam);

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;

struct MESSAGE {
  WINDOW window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// Registers the one window class; false when a class is already registered
// under another name or the arguments are empty.
bool register_window_class(const char* class_name, WINDOW_PROC proc);

// Creates the window of a registered class; null on failure. Starts the
// input script of VESSARION_INPUT when there is one.
WINDOW create_window(const char* class_name, const char* title);
void destroy_window(WINDOW window);  // sends WM_DESTROY first

// What the system does with a message the procedure leaves to it: WM_CLOSE
// destroys the window; everything else is ignored. Returns 0.
intptr_t default_window_proc(WINDOW window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Main thread. True when a message is waiting (it stays in the queue). Takes
// in window-system events first.
bool peek_message(MESSAGE* out);
// Main thread. Waits for a message and removes it; false for the quit
// message.
bool get_message(MESSAGE* out);
// Hands a message to its window's procedure; 0 when it has none.
intptr_t dispatch_message(const MESSAGE& message);
// Any thread.
void post_message(WINDOW window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void post_quit_message(int code);

// Main thread: sleeps ms milliseconds while keeping the window live: window
// events are taken in as they come, and every presented frame, and the last
// one again when the window is exposed or resized, is shown at once. A plain
// sleep in headless mode.
void serve_window_ms(uint32_t ms);

// The window of create_window, while it exists.
WINDOW main_platform_window();

// Selects the blank cursor: the system pointer is never shown over the
// window.
void hide_cursor();

}  // namespace ves::os
