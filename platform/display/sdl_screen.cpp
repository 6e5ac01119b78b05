#include <SDL.h>

#include "platform/display/screen.h"
#include "platform/os/sdl_video.h"

namespace ves::dd {
namespace {

SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;

// The renderer's vsync where it has one, else any renderer.
SDL_Renderer* create_renderer(SDL_Window* window) {
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return r;
  return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

bool sdl_screen_open(const PIXEL_FORMAT& format) {
  SDL_Window* window = os::sdl::window();
  if (!window) return false;
  if (!g_renderer) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_renderer = create_renderer(window);
    if (!g_renderer) return false;
  }
  if (g_texture) SDL_DestroyTexture(g_texture);
  const uint32_t sdl_format =
      format.m_GreenMask == 0x03E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  g_texture = SDL_CreateTexture(g_renderer, sdl_format, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  return g_texture != nullptr;
}

void sdl_screen_show(const uint16_t* pixels, int32_t first, int32_t last) {
  if (!g_renderer || !g_texture || first < 0 || last >= 480 || first > last) return;
  const SDL_Rect rows{0, first, 640, last - first + 1};
  SDL_UpdateTexture(g_texture, &rows, pixels + first * 640, 640 * 2);
  // The picture's place follows the window's size as it is now.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  const os::PICTURE_AREA a = os::picture_area(w, h);
  const SDL_Rect area{a.x, a.y, a.w, a.h};
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderCopy(g_renderer, g_texture, nullptr, &area);
  SDL_RenderPresent(g_renderer);
}

}  // namespace ves::dd
