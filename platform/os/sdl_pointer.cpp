#include "platform/os/sdl_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/display/picture_fit.h"
#include "platform/os/input_state.h"
#include "platform/os/pointer_motion.h"

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/extensions/XInput2.h>)
#include <X11/extensions/XInput2.h>
#define VES_X11_POINTER 1
#endif

namespace ves::os::sdl {
namespace {

SDL_Window* g_window = nullptr;
POINTER_MOTION g_motion;

// The pointer is at (x, y) in the window: the picture's pointer position, and
// motion where the device reported none.
void pointer_at(double x, double y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  const dd::PICTURE_FIT f = dd::fit_picture(w, h, false);
  if (f.w <= 0 || f.h <= 0) return;
  const auto px = static_cast<int32_t>((x - f.x) * 640 / f.w);
  const auto py = static_cast<int32_t>((y - f.y) * 480 / f.h);
  input::set_cursor(px, py);
  const POINTER_MOTION::DELTA d = g_motion.moved_to(px, py);
  if (d.dx || d.dy) input::add_mouse_motion(d.dx, d.dy);
}

#ifdef VES_X11_POINTER
// The window's own X window, which a renderer may have made anew.
Window xwindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(g_window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

// Raw motion (before the position it leads to) comes only from devices that
// report relative motion; the pointer's positions come from every device.
// The window-system events are taken here and go no further.
int filter(void*, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* m = e->syswm.msg;
  if (!m || m->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = m->msg.x11.event;
  if (x.type == MotionNotify) {
    if (x.xmotion.window == xwindow()) pointer_at(x.xmotion.x, x.xmotion.y);
  } else if (x.type == GenericEvent && x.xcookie.data) {
    if (x.xcookie.evtype == XI_RawMotion) {
      const auto* raw = static_cast<const XIRawEvent*>(x.xcookie.data);
      const XIValuatorState& v = raw->valuators;
      if (v.mask_len > 0 && (XIMaskIsSet(v.mask, 0) || XIMaskIsSet(v.mask, 1))) g_motion.relative_seen();
    } else if (x.xcookie.evtype == XI_Motion) {
      const auto* motion = static_cast<const XIDeviceEvent*>(x.xcookie.data);
      if (motion->event == xwindow()) pointer_at(motion->event_x, motion->event_y);
    }
  }
  return 0;
}
#endif

}  // namespace

bool watch_pointer(SDL_Window* window) {
#ifdef VES_X11_POINTER
  g_window = window;
  if (!window || !xwindow()) return false;
  SDL_SetEventFilter(filter, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
#else
  (void)window;
  return false;
#endif
}

void pointer_area_changed() { g_motion.forget(); }

}  // namespace ves::os::sdl
