// The program's frame on the main thread: one copy only, the settings, the
// window, the display, input and audio, the game thread, then the message
// loop until the game asks to quit. The window procedure pauses the game when
// the program loses the foreground and repaints it when it comes back.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/os/thread.h"
#include "platform/os/window.h"

constexpr const char* INSTANCE_NAME = "Vessarion2";
constexpr const char* WINDOW_CLASS_NAME = "Vessarion 2 - The Gloamfall (Win95)";
constexpr const char* GAME_CAPTION = "Vessarion 2 - The Gloamfall.";
constexpr uint32_t GAME_THREAD_STACK = 261120;

// 1 asks the main loop to end. The window procedure stores 1, the game thread
// exchanges 1 in, the main loop exchanges it back to 0.
extern std::atomic<int32_t> quit_flag;
// 1 while a movie that was playing is paused because the program lost the
// foreground.
extern std::atomic<int32_t> movie_paused_flag;
extern ves::os::WINDOW main_window;
extern ves::os::Thread game_thread_handle;

// The program: returns 0 in every case that returns (a second copy, a window
// that cannot be made, the end of the game).
int win_main();
intptr_t main_window_proc(ves::os::WINDOW window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The main loop of win_main, until the quit request is taken: dispatches a
// message, keeps the window live for 20 ms (a presented frame shows at once),
// polls the keyboard.
void run_main_loop();
// The shutdown at the end of win_main: parks the game thread (waiting a
// bounded time for it to reach a gate point), clears and stops the display,
// stops audio and input, releases the instance lock.
void stop_program();
// Dispatches at most one waiting message; a quit message is taken without
// being dispatched. Returns 0.
int32_t pump_message();
// Registers the window class and creates main_window: 1, or 0 on failure.
int32_t create_main_window();
// Does nothing; the game thread calls it at its start and before it raises
// quit_flag.
void game_thread_hook();
