#include <SDL.h>

#include "platform/display/screen.h"
#include "platform/os/sdl_video.h"

namespace ves::dd {
namespace {

SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;

}  // namespace

bool sdl_screen_open(const PIXEL_FORMAT& format) {
  SDL_Window* window = os::sdl::window();
  if (!window) return false;
  if (!g_renderer) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_renderer = SDL_CreateRenderer(window, -1, 0);
    if (!g_renderer) return false;
    SDL_RenderSetLogicalSize(g_renderer, 640, 480);  // keeps 4:3 with black bars
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_renderer, &w, &h);
    SDL_RenderSetIntegerScale(g_renderer, w >= 640 && h >= 480 ? SDL_TRUE : SDL_FALSE);
  }
  if (g_texture) SDL_DestroyTexture(g_texture);
  const uint32_t sdl_format =
      format.m_GreenMask == 0x03E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  g_texture = SDL_CreateTexture(g_renderer, sdl_format, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  return g_texture != nullptr;
}

void sdl_screen_show(const uint16_t* pixels, int32_t width, int32_t height) {
  if (!g_renderer || !g_texture || width != 640 || height != 480) return;
  SDL_UpdateTexture(g_texture, nullptr, pixels, width * 2);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderCopy(g_renderer, g_texture, nullptr, nullptr);
  SDL_RenderPresent(g_renderer);
}

}  // namespace ves::dd
