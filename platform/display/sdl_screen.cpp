#include <SDL.h>

#include "platform/display/picture_fit.h"
#include "platform/display/screen.h"
#include "platform/os/sdl_video.h"

namespace ves::dd {
namespace {

SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
// The picture scaled up by a whole number, which the sharp fit then scales
// down; null until needed, or where the renderer has no target textures.
SDL_Texture* g_sharp = nullptr;
int32_t g_sharp_scale = 0;

// The renderer's vsync where it has one, else any renderer.
SDL_Renderer* create_renderer(SDL_Window* window) {
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return r;
  return SDL_CreateRenderer(window, -1, 0);
}

// The picture at scale times its size, nearest pixels; null when it cannot
// be made.
SDL_Texture* sharp_texture(int32_t scale) {
  if (scale == g_sharp_scale) return g_sharp;
  if (g_sharp) SDL_DestroyTexture(g_sharp);
  g_sharp = nullptr;
  g_sharp_scale = scale;
  if (!SDL_RenderTargetSupported(g_renderer)) return nullptr;
  g_sharp = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640 * scale, 480 * scale);
  if (g_sharp) SDL_SetTextureScaleMode(g_sharp, SDL_ScaleModeLinear);
  return g_sharp;
}

// Copies the picture into the window at its fit: exact, or scaled up with
// nearest pixels and down with linear filtering.
void draw_picture(const PICTURE_FIT& f) {
  const SDL_Rect area{f.x, f.y, f.w, f.h};
  SDL_Texture* sharp = f.mode == SCALE_MODE::SHARP && f.scale > 1 ? sharp_texture(f.scale) : nullptr;
  if (sharp && SDL_SetRenderTarget(g_renderer, sharp) == 0) {
    SDL_SetTextureScaleMode(g_texture, SDL_ScaleModeNearest);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, nullptr);
    SDL_SetRenderTarget(g_renderer, nullptr);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, sharp, nullptr, &area);
    return;
  }
  // Exact, or straight down with linear filtering where there is no scaled
  // copy to be had.
  SDL_SetTextureScaleMode(g_texture, f.mode == SCALE_MODE::EXACT ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderCopy(g_renderer, g_texture, nullptr, &area);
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
  draw_picture(fit_picture(w, h, false));
  SDL_RenderPresent(g_renderer);
}

}  // namespace ves::dd
