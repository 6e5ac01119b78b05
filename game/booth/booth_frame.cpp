// One frame of a booth screen: the mouse, the hit test over the panel's
// hotspots (screen coordinates, all bounds exclusive) and the button
// animation that follows it; at its end the animated cursor with its glow and
// the present with its frame limit and the ambient loops.
#include <algorithm>
#include <cstdlib>

#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/input/mouse.h"
#include "engine/sound/audio.h"
#include "engine/sound/game_clock.h"
#include "game/booth/booth_terminal.h"
#include "platform/os/clock.h"

namespace {

bool inside(const BOOTH_HOTSPOT& h, int32_t x, int32_t y) { return h.m_X0 < x && x < h.m_X1 && h.m_Y0 < y && y < h.m_Y1; }

constexpr int32_t TICKS_PER_FRAME = 2;  // one frame per 20 ms at most
constexpr int32_t GLOW_ROWS = REMAP_200 - REMAP_100 + 1;

}  // namespace

void read_booth_input(BOOTH_TERMINAL* booth) {
  BOOTH_INPUT& in = booth->m_Input;
  mouse_position(&in.m_MouseX, &in.m_MouseY);
  mouse_buttons(&in.m_Left, &in.m_Right);
  in.m_Pressed = (in.m_Left || in.m_Right) ? 1 : 0;
}

int32_t find_hotspot_index(const BOOTH_TERMINAL* booth, int32_t x, int32_t y) {
  for (int32_t i = 0; i < booth->m_nHotspots; ++i)
    if (inside(booth->m_Hotspots[i], x, y)) return i;
  return -1;
}

int32_t update_booth_buttons(BOOTH_TERMINAL* booth) {
  const BOOTH_INPUT& in = booth->m_Input;
  const int32_t hit = find_hotspot_index(booth, in.m_MouseX, in.m_MouseY);
  const int32_t id = hit < 0 ? -1 : booth->m_Hotspots[hit].m_Id;
  for (int32_t i = 0; i < booth->m_nButtons; ++i) {
    BOOTH_BUTTON& b = booth->m_Buttons[i];
    if (i == id && in.m_Pressed) {
      if (b.m_Current == b.m_First) b.m_Current = b.m_Click;
      b.m_Current = std::min(b.m_Current + 1, b.m_Click);
    } else if (i == id) {
      b.m_Current = std::min(b.m_Current + 1, b.m_Hover);
    } else {
      b.m_Current = std::max(b.m_Current - 1, b.m_First);
    }
    b.m_Shown = b.m_Current;
  }
  return id;
}

void draw_booth_buttons(BOOTH_TERMINAL* booth) {
  for (int32_t i = 0; i < booth->m_nButtons; ++i) {
    const BOOTH_BUTTON& b = booth->m_Buttons[i];
    if (b.m_Shown == -1) continue;
    draw_shape(&screen_canvas, b.m_Set == 0 ? booth->m_pSetA : booth->m_pSetB, b.m_Shown, b.m_X, b.m_Y);
  }
}

void draw_booth_cursor(BOOTH_TERMINAL* booth) {
  BOOTH_INPUT& in = booth->m_Input;
  if (++in.m_CursorFrame >= BOOTH_CURSOR_FRAMES) in.m_CursorFrame = 0;
  // The square under the cursor, from (x - 1, y - 1); the copies are cut to
  // the screen, so that at the pointer's limits nothing outside it is read or
  // written.
  const int32_t left = in.m_MouseX - 1, top = in.m_MouseY - 1;
  constexpr int32_t LAST = BOOTH_CURSOR_SQUARE - 1;
  copy_bitmap_rect(&screen_bitmap, &booth->m_Scratch.m_Bitmap, left, top, 0, 0, LAST, LAST);
  set_shade_table(booth->m_BoothRemaps[REMAP_100], GLOW_ROWS);
  draw_shape_shaded(&screen_canvas, booth->m_pStandardShapes, STD_CURSOR_GLOW + in.m_CursorFrame, in.m_MouseX,
                    in.m_MouseY);
  draw_shape(&screen_canvas, booth->m_pStandardShapes, STD_CURSOR + in.m_CursorFrame, in.m_MouseX, in.m_MouseY);
  present_booth_frame(booth);
  copy_bitmap_rect(&booth->m_Scratch.m_Bitmap, &screen_bitmap, 0, 0, left, top, LAST, LAST);
}

void present_booth_frame(BOOTH_TERMINAL* booth) {
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  // Only a running timer advances the ticks: audio may count as open
  // without a wave output or a timer, and waiting then would never end.
  if (audio_timer_running()) {
    while (std::abs(timer_ticks.load() - booth->m_LastFrameTick) < TICKS_PER_FRAME) ves::os::sleep_ms(1);
    wait_vblanks(1);
  }
  booth->m_LastFrameTick = timer_ticks.load();
  if (!(game_settings.m_BoothSfx && game_settings.m_GlobalSound && booth->m_AmbientOn)) return;
  for (int32_t& voice : booth->m_AmbientVoices)
    if (!voice_is_playing(voice))
      voice = play_booth_sound(booth, BOOTH_SOUND_AMBIENT + rand15() % BOOTH_AMBIENT_VARIANTS);
}
