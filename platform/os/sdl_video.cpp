#include "platform/os/sdl_video.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/display/picture_fit.h"
#include "platform/os/input_state.h"
#include "platform/os/key_table.h"
#include "platform/os/sdl_pointer.h"
#include "platform/os/window.h"

namespace ves::os::sdl {
namespace {

std::atomic<bool> g_started{false};
SDL_Window* g_window = nullptr;
SDL_Joystick* g_joystick = nullptr;
void (*g_refresh)(bool repaint) = nullptr;
// The event that wakes the main thread for a presented frame, and whether
// one is on its way.
std::atomic<uint32_t> g_frame_event{0};
std::atomic<bool> g_frame_pending{false};
// The window needs drawing again (main thread).
bool g_repaint = false;
// The window system gives the pointer's positions (see sdl_pointer.h).
bool g_pointer_watched = false;
// A window not yet fitted to the desktop with its frame, whose size the
// window manager tells only once the window is shown.
bool g_fit_frame = false;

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

void window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: post(WM_CLOSE, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focus(false); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      g_repaint = true;
      pointer_area_changed();
      break;
  }
}

// The pointer's place in the picture, from its place in the window.
void pointer_at(int32_t x, int32_t y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  const dd::PICTURE_FIT f = dd::fit_picture(w, h, false);
  if (f.w <= 0 || f.h <= 0) return;
  input::set_cursor((x - f.x) * 640 / f.w, (y - f.y) * 480 / f.h);
}

// The desktop's usable area: the display less its panels and docks.
SDL_Rect usable_area() {
  SDL_Rect r{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
  return r;
}

// Once the window manager has told the size of the window's frame, the window
// shrinks where it and its frame would not fit the usable area.
void fit_frame() {
  if (!g_fit_frame) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(g_window, &top, &left, &bottom, &right) != 0 || (top | left | bottom | right) == 0)
    return;
  g_fit_frame = false;
  const SDL_Rect u = usable_area();
  const int inside_w = u.w - left - right, inside_h = u.h - top - bottom;
  const dd::PICTURE_FIT f = dd::fit_picture(inside_w, inside_h, true);
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  if (f.window_w <= 0 || (w <= f.window_w && h <= f.window_h)) return;
  SDL_SetWindowSize(g_window, f.window_w, f.window_h);
  SDL_SetWindowPosition(g_window, u.x + left + (inside_w - f.window_w) / 2, u.y + top + (inside_h - f.window_h) / 2);
}

void handle_event(const SDL_Event& e) {
  if (e.type == g_frame_event && e.type != 0) {
    g_frame_pending = false;
    return;
  }
  switch (e.type) {
    case SDL_QUIT: post(WM_CLOSE, 0); break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: g_repaint = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat)
        if (uint8_t code = set1_code(e.key.keysym.scancode)) input::set_key(code, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      input::add_mouse_motion(e.motion.xrel, e.motion.yrel);
      if (!g_pointer_watched) pointer_at(e.motion.x, e.motion.y);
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

// Takes in every waiting event, then shows what changed.
void take_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);
  fit_frame();
  if (g_refresh) g_refresh(std::exchange(g_repaint, false));
}

}  // namespace

bool start_video() {
  if (g_started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) open_joystick();
  const uint32_t frame_event = SDL_RegisterEvents(1);
  g_frame_event = frame_event == uint32_t(-1) ? 0 : frame_event;
  g_started = true;
  return true;
}

bool video_started() { return g_started; }

bool create_window(const char* title) {
  if (!g_started) return true;
  const char* windowed = std::getenv("VESSARION_WINDOWED");
  if (windowed && std::strcmp(windowed, "1") == 0) {
    const SDL_Rect u = usable_area();
    const dd::PICTURE_FIT f = dd::fit_picture(u.w, u.h, true);
    g_window = SDL_CreateWindow(title, u.x + (u.w - f.window_w) / 2, u.y + (u.h - f.window_h) / 2, f.window_w,
                                f.window_h, SDL_WINDOW_RESIZABLE);
    g_fit_frame = true;
  } else {
    // Full screen is a request to the window manager; the window's own place
    // and size cover the display where there is none.
    SDL_Rect screen{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &screen);
    g_window = SDL_CreateWindow(title, screen.x, screen.y, screen.w, screen.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
  }
  if (!g_window) return false;
  g_pointer_watched = watch_pointer(g_window);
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

void set_refresh(void (*refresh)(bool repaint)) { g_refresh = refresh; }

int joystick_count() { return g_started ? SDL_NumJoysticks() : 0; }

void gather_events() {
  if (g_started) take_events();
}

void serve_events_ms(uint32_t ms) {
  if (!g_started) return;
  const uint64_t end = SDL_GetTicks64() + ms;
  for (;;) {
    take_events();
    const uint64_t now = SDL_GetTicks64();
    if (now >= end) return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(end - now))) handle_event(e);
  }
}

void wake_for_frame() {
  const uint32_t type = g_frame_event;
  if (!g_started || type == 0 || g_frame_pending.exchange(true)) return;
  SDL_Event e{};
  e.type = type;
  if (SDL_PushEvent(&e) != 1) g_frame_pending = false;
}

}  // namespace ves::os::sdl
