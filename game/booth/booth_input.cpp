// One frame of a booth screen's input: the mouse, the hit test over the
// panel's hotspots (screen coordinates, all bounds exclusive) and the button
// animation that follows it.
#include <algorithm>

#include "engine/core/display.h"
#include "engine/gfx/shapes.h"
#include "engine/input/mouse.h"
#include "game/booth/booth_terminal.h"

namespace {

bool inside(const BOOTH_HOTSPOT& h, int32_t x, int32_t y) { return h.m_X0 < x && x < h.m_X1 && h.m_Y0 < y && y < h.m_Y1; }

}  // namespace

void read_booth_input(BOOTH_TERMINAL* booth) {
  BOOTH_INPUT& in = booth->m_Input;
  mouse_position(&in.m_MouseX, &in.m_MouseY);
  mouse_buttons(&in.m_Left, &in.m_Right);
  in.m_Pressed = (in.m_Left || in.m_Right) ? 1 : 0;
}

// The first match in table order wins, so where hotspots overlap the lower index is found.
int32_t find_hotspot_index(const BOOTH_TERMINAL* booth, int32_t x, int32_t y) {
  for (int32_t i = 0; i < booth->m_nHotspots; ++i)
    if (inside(booth->m_Hotspots[i], x, y)) return i;
  return -1;
}

int32_t update_booth_buttons(BOOTH_TERMINAL* booth) {
  const BOOTH_INPUT& in = booth->m_Input;
  const int32_t hit = find_hotspot_index(booth, in.m_MouseX, in.m_MouseY);
  // The hotspot's id, not its table index, is compared with the button index below; an id without
  // a button of that number animates nothing but is still returned.
  const int32_t id = hit < 0 ? -1 : booth->m_Hotspots[hit].m_Id;
  for (int32_t i = 0; i < booth->m_nButtons; ++i) {
    BOOTH_BUTTON& b = booth->m_Buttons[i];
    if (i == id && in.m_Pressed) {
      // A press on a button at rest jumps straight to the click frame, skipping the hover frames.
      // From any later frame the next line advances by one and stops at m_Click.
      if (b.m_Current == b.m_First) b.m_Current = b.m_Click;
      b.m_Current = std::min(b.m_Current + 1, b.m_Click);
    } else if (i == id) {
      // The minimum also brings a button back to m_Hover in one frame when the press ends on a
      // later frame.
      b.m_Current = std::min(b.m_Current + 1, b.m_Hover);
    } else {
      // Once the pointer has left, the button steps back one frame at a time until it rests at
      // m_First.
      b.m_Current = std::max(b.m_Current - 1, b.m_First);
    }
    b.m_Shown = b.m_Current;
  }
  return id;
}

void draw_booth_buttons(BOOTH_TERMINAL* booth) {
  for (int32_t i = 0; i < booth->m_nButtons; ++i) {
    const BOOTH_BUTTON& b = booth->m_Buttons[i];
    // A shown frame of -1 hides the button.
    if (b.m_Shown == -1) continue;
    draw_shape(&screen_canvas, b.m_Set == 0 ? booth->m_pSetA : booth->m_pSetB, b.m_Shown, b.m_X, b.m_Y);
  }
}
