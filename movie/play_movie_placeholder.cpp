// Placeholder of the movie front end until the movie player is built: the
// call is logged, and the movie is 30 vertical blanks of black, ended early
// by Escape. Keys pressed before it do not count.
#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "movie/play_movie.h"

namespace {
constexpr int32_t MOVIE_VBLANKS = 30;
constexpr int32_t SCAN_ESCAPE = 1;
}  // namespace

int32_t play_movie(const char* name, int32_t clear_first, int32_t fade_after) {
  clear_keys();
  ves::placeholder_call("play_movie %s clear %d fade %d", name, clear_first, fade_after);
  fill_canvas(&screen_canvas, 0);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  int32_t aborted = 0;
  for (int32_t i = 0; i < MOVIE_VBLANKS && !aborted; ++i) {
    wait_vblanks(1);
    if (key_pressed(SCAN_ESCAPE, KEY_PLAIN, KEY_EDGE)) aborted = 1;
  }
  if (fade_after) mouse_warp(320, 240);
  return aborted;
}
