#include "platform/os/sdl_video.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/os/input_state.h"
#include "platform/os/key_table.h"
#include "platform/os/window.h"

namespace ves::os::sdl {
namespace {

std::atomic<bool> g_started{false};
SDL_Window* g_window = nullptr;
SDL_Joystick* g_joystick = nullptr;
void (*g_refresh)() = nullptr;

void open_joystick() {
  if (g_joystick || SDL_NumJoysticks() < 1) return;
  g_joystick = SDL_JoystickOpen(0);
  input::set_joystick_count(SDL_NumJoysticks());
}

bool from_first_joystick(SDL_JoystickID id) {
  return g_joystick && SDL_JoystickInstanceID(g_joystick) == id;
}

void post(uint32_t message, uintptr_t wparam) { post_message(main_platform_window(), message, wparam, 0); }

void focus(bool gained) {
  input::set_focus(gained);
  post(WM_ACTIVATEAPP, gained ? 1 : 0);
}

}  // namespace

bool start_video() {
  if (g_started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) open_joystick();
  g_started = true;
  return true;
}

bool video_started() { return g_started; }

bool create_window(const char* title) {
  if (!g_started) return true;
  const char* windowed = std::getenv("VESSARION_WINDOWED");
  const bool full = !(windowed && std::strcmp(windowed, "1") == 0);
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, full ? 640 : 1280,
                              full ? 480 : 960, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!g_window) return false;
  SDL_SetRelativeMouseMode(SDL_TRUE);
  SDL_RaiseWindow(g_window);
  return true;
}

void hide_window() {
  if (g_window) SDL_HideWindow(g_window);
}

void hide_cursor() {
  if (g_started) SDL_ShowCursor(SDL_DISABLE);
}

SDL_Window* window() { return g_window; }

void set_refresh(void (*refresh)()) { g_refresh = refresh; }

int joystick_count() { return g_started ? SDL_NumJoysticks() : 0; }

void gather_events() {
  if (!g_started) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: post(WM_CLOSE, 0); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) post(WM_CLOSE, 0);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus(false);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat)
          if (uint8_t code = set1_code(e.key.keysym.scancode)) input::set_key(code, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        input::add_mouse_motion(e.motion.xrel, e.motion.yrel);
        input::set_cursor(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEWHEEL: input::add_mouse_wheel(e.wheel.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int n = -1;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: n = 0; break;
          case SDL_BUTTON_RIGHT: n = 1; break;
          case SDL_BUTTON_MIDDLE: n = 2; break;
          case SDL_BUTTON_X1: n = 3; break;
        }
        if (n >= 0) input::set_mouse_button(n, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_JOYDEVICEADDED: open_joystick(); break;
      case SDL_JOYAXISMOTION:
        if (from_first_joystick(e.jaxis.which) && e.jaxis.axis < 3) {
          int v = e.jaxis.value + 32767;
          input::set_joy_axis(e.jaxis.axis, static_cast<uint32_t>(v < 0 ? 0 : v));
        }
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (from_first_joystick(e.jbutton.which))
          input::set_joy_button(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        break;
    }
  }
  if (g_refresh) g_refresh();
}

}  // namespace ves::os::sdl
