#include "platform/os/sdl_video.h"

#include <SDL.h>
#include <atomic>

namespace ves::os::sdl {
namespace {
std::atomic<bool> g_started{false};
}

bool start_video() {
  if (g_started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_started = true;
  return true;
}

bool video_started() { return g_started; }

}  // namespace ves::os::sdl
