#include "movie/movie_front_end.h"

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/program.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "platform/os/clock.h"

MOVIE_CONTROL movie_record;

namespace {

// The flags of the game's movies: offset, centred, scan lines, double
// width, own thread with its priority, the caller's brightness, sound, and
// two bits the library does not read; drawn to the back buffer and flipped.
constexpr uint32_t GAME_MOVIE_FLAGS = 0x0B93006E;
constexpr int32_t ABOVE_NORMAL = 1;
constexpr int32_t PICTURE_RAISE = -6;  // rows above the centre

constexpr uint32_t KEY_POLL_MS = 50;
constexpr uint32_t LOCK_RETRY_MS = 10;
constexpr int32_t SCAN_ESCAPE = 1;
constexpr int32_t SCAN_MINUS = 12;
constexpr int32_t SCAN_EQUALS = 13;
constexpr int32_t BRIGHTNESS_STEP = 10;
constexpr int32_t BRIGHTNESS_MAX = 200;

constexpr int32_t COPY_FIRST_ROW = 19;
constexpr int32_t COPY_LAST_ROW = 460;

std::atomic<MOVIE_CONTROL*> g_handle{nullptr};
PLAY_MOVIE_OBSERVER g_observer;

// Locks the primary surface: a lost one is restored first, and one that
// cannot be restored (or is gone) is given up on.
bool lock_primary(ves::dd::Surface* surface, ves::dd::SURFACE_DESC& desc) {
  for (;;) {
    const ves::dd::RESULT r = surface->lock(desc);
    if (r == ves::dd::DD_OK) return true;
    if (r != ves::dd::DDERR_SURFACELOST || surface->restore() != ves::dd::DD_OK) return false;
    ves::os::sleep_ms(LOCK_RETRY_MS);
  }
}

void watch_keys(MOVIE_CONTROL* handle, int32_t& abort) {
  if (key_pressed(SCAN_ESCAPE, KEY_PLAIN, KEY_EDGE)) abort = 1;
  if (key_pressed(SCAN_EQUALS, KEY_PLAIN, KEY_EDGE) && movie_brightness < BRIGHTNESS_MAX) {
    movie_brightness += BRIGHTNESS_STEP;
    movie_set_brightness(handle, movie_brightness);
  }
  if (key_pressed(SCAN_MINUS, KEY_PLAIN, KEY_EDGE) && movie_brightness >= BRIGHTNESS_STEP) {
    movie_brightness -= BRIGHTNESS_STEP;
    movie_set_brightness(handle, movie_brightness);
  }
}

}  // namespace

MOVIE_CONTROL* current_movie() { return g_handle.load(); }

void set_play_movie_observer(PLAY_MOVIE_OBSERVER observer) { g_observer = std::move(observer); }

void movie_copy_back(const MOVIE_CONTROL& record) {
  ves::dd::Surface* surface = primary_surface;
  ves::dd::SURFACE_DESC desc;
  if (!surface || !FRAME_BUFFER || !lock_primary(surface, desc)) return;
  // The reverse colour map: a later index wins an equal pixel, and a pixel
  // of no entry takes the nearest lower one's (0 below the lowest).
  std::vector<uint16_t> map(65536, 0xFFFF);
  for (int i = 0; i < 256; ++i) map[record.m_PackedPixels[i] & 0xFFFF] = uint16_t(i);
  uint16_t last = 0;
  for (uint16_t& m : map) {
    if (m == 0xFFFF)
      m = last;
    else
      last = m;
  }
  for (int32_t y = COPY_FIRST_ROW; y <= COPY_LAST_ROW && y < desc.m_Height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(desc.m_pPixels) +
                                                         size_t(y) * size_t(desc.m_Pitch));
    uint8_t* out = FRAME_BUFFER + size_t(y) * SCREEN_WIDTH;
    for (int32_t x = 0; x < SCREEN_WIDTH / 2 && 2 * x < desc.m_Width; ++x)
      out[2 * x] = out[2 * x + 1] = uint8_t(map[row[2 * x]]);
  }
  while (surface->unlock() == ves::dd::DDERR_SURFACELOST) ves::os::sleep_ms(LOCK_RETRY_MS);
}

int32_t play_movie(const char* name, int32_t clear_before, int32_t fade_after) {
  int32_t abort = 0;
  audio_close();
  change_dir(game_settings.cd_path.c_str());
  if (clear_before) {
    fill_canvas(&screen_canvas, 0);
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    clear_surface(primary_surface);
    clear_surface(back_buffer);
  }
  clear_keys();
  if (g_observer) g_observer(name, clear_before, fade_after);

  std::destroy_at(&movie_record);
  std::construct_at(&movie_record);
  MOVIE_CONTROL& r = movie_record;
  r.m_Flags = GAME_MOVIE_FLAGS;
  r.m_pDirectDraw = direct_draw;
  r.m_pDirectDraw2 = direct_draw2;
  r.m_pPrimary = primary_surface;
  r.m_pBackBuffer = back_buffer;
  r.m_Brightness = movie_brightness;
  r.m_ThreadPriority = ABOVE_NORMAL;
  r.m_YOffset = PICTURE_RAISE;
  MOVIE_CONTROL* handle = movie_play(name, main_window, &r);
  g_handle = handle;

  // A movie that could not be played has no handle to ask.
  while (handle && movie_is_playing(handle) && !abort) {
    watch_keys(handle, abort);
    ves::os::sleep_ms(KEY_POLL_MS);
  }
  if (abort) movie_stop(handle);
  g_handle = nullptr;
  // Also after a movie that ended by itself: its thread is gone before the
  // record is read or cleared.
  movie_join_player(&r);

  movie_copy_back(r);
  for (int i = 0; i < 256; ++i) {
    const uint8_t rgb[3] = {uint8_t(r.m_Palette[i][0] >> 2), uint8_t(r.m_Palette[i][1] >> 2),
                            uint8_t(r.m_Palette[i][2] >> 2)};
    set_palette_entry(i, rgb);
  }
  sync_palette_copy();
  if (fade_after) {
    fade_palette_out();
    mouse_warp(320, 240);
  }
  audio_open(game_settings.install_path.c_str(), 1, 8, 0);
  return abort;
}
