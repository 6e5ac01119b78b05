#include "engine/core/program.h"

#include "engine/sound/audio.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/input/input.h"
#include "engine/core/settings.h"
#include "game/flow/game_thread.h"
#include "movie/movie_front_end.h"
#include "platform/os/clock.h"
#include "platform/joystick/joystick.h"
#include "platform/os/process.h"

std::atomic<int32_t> quit_flag{0};
std::atomic<int32_t> movie_paused_flag{0};
ves::os::WINDOW main_window = nullptr;
ves::os::Thread game_thread_handle;

namespace {

constexpr int32_t MOVIE_PLAYING = 2;
// How long the shutdown waits for the game thread to reach its next gate
// point.
constexpr uint32_t PARK_TIMEOUT_MS = 2000;

// The program starts in the foreground; a sequence that would repeat the
// state the program is in does nothing.
bool g_active = true;

void deactivate() {
  if (!g_active) return;
  g_active = false;
  // The game thread parks at its next gate point: presents, vertical-blank
  // waits, sleeps, key and mouse polls.
  ves::os::close_gate();
  if (digital_output_open()) pause_voices();
  if (midi_output_open()) pause_music();
  if (MOVIE_CONTROL* movie = current_movie(); movie && (movie_state(movie) & 0xFF) == MOVIE_PLAYING) {
    movie_pause_toggle(movie);
    movie_paused_flag = 1;
  }
}

void activate() {
  if (g_active) return;
  g_active = true;
  if (digital_output_open()) resume_voices();
  if (midi_output_open()) resume_music();
  if (ves::dd::Surface* front = primary_surface) {
    if (front->is_lost() != ves::dd::DD_OK) {
      if (front->restore() != ves::dd::DD_OK) fatal_error("Restore (FrontBuffer) failed!");
      clear_surface(front);
    }
    if (screen_bitmap.m_pPixels) present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  }
  if (ves::dd::Surface* back = back_buffer) {
    if (back->is_lost() != ves::dd::DD_OK && back->restore() != ves::dd::DD_OK)
      fatal_error("Restore (BackBuffer) failed!");
    clear_surface(back);
  }
  ves::os::open_gate();
  if (movie_paused_flag) {
    if (MOVIE_CONTROL* movie = current_movie()) {
      movie_pause_toggle(movie);
      movie_paused_flag = 0;
    }
  }
  ves::os::hide_cursor();
}

}  // namespace

void game_thread_hook() {}

intptr_t main_window_proc(ves::os::WINDOW window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case ves::os::WM_CLOSE:
      quit_flag.store(1);
      break;
    case ves::os::WM_DESTROY:
      ves::os::post_quit_message(0);
      break;
    case ves::os::WM_ACTIVATEAPP:
      if (wparam)
        activate();
      else
        deactivate();
      break;
    case ves::os::WM_SETCURSOR:
    case ves::os::WM_MOUSEMOVE:
      ves::os::hide_cursor();
      return 1;
    case ves::os::WM_ERASEBKGND:
    case ves::os::WM_SYSKEYDOWN:
    case ves::os::WM_SYSKEYUP:
      return 1;
  }
  return ves::os::default_window_proc(window, message, wparam, lparam);
}

int32_t pump_message() {
  ves::os::MESSAGE message;
  if (ves::os::peek_message(&message)) {
    if (ves::os::get_message(&message)) ves::os::dispatch_message(message);
  }
  return 0;
}

int32_t create_main_window() {
  if (!ves::os::register_window_class(WINDOW_CLASS_NAME, main_window_proc)) return 0;
  main_window = ves::os::create_window(WINDOW_CLASS_NAME, WINDOW_CLASS_NAME);
  return main_window ? 1 : 0;
}

int win_main() {
  // 1. One copy only.
  if (!ves::os::acquire_instance_lock(INSTANCE_NAME)) return 0;
  // 2. The joysticks.
  joystick_count = joyGetNumDevs();
  // 3. The settings.
  if (read_settings() == 0) fatal_error("You must run 'install.exe' to install Vessarion 2 to your hard-disk.");
  // 4-5. The window.
  if (!create_main_window()) return 0;
  // 6-8. The display, cleared.
  start_display();
  ves::os::hide_cursor();
  clear_surface(primary_surface);
  clear_surface(back_buffer);
  // 9-11. Input and audio.
  start_input(nullptr);
  audio_startup();
  clear_keys();
  // 12-13. The game thread.
  pump_message();
  game_thread_handle = ves::os::start_thread([] { game_thread_main(nullptr); }, GAME_THREAD_STACK, "game", true);

  run_main_loop();
  stop_program();
  return 0;
}

void run_main_loop() {
  for (;;) {
    pump_message();
    // The 20 ms pause keeps the window live: presented frames show at once.
    ves::os::serve_window_ms(20);
    poll_keyboard();
    if (quit_flag.exchange(0) != 0) break;
  }
}

void stop_program() {
  // The game thread may still run: park it before anything goes away.
  ves::os::close_gate();
  const bool parked = ves::os::wait_until_parked(PARK_TIMEOUT_MS);
  clear_surface(primary_surface);
  clear_surface(back_buffer);
  stop_display();
  audio_shutdown();
  // A game thread that did not reach a gate point in time may be reading the
  // input devices: they are left to the process exit then.
  if (parked) stop_input();
  ves::os::release_instance_lock();
}
