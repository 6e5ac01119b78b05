// The pointer over the scene: hover labels and hover animation, the left
// click's script, the right button's jump to the next hot spot, and the
// label bar.
#include <cstring>

#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/mouse.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/scenes.h"
#include "game/script/script.h"
#include "game/state/game_state.h"

namespace {

// At the spaceport, once flag 50 is set, the booth entrances are closed.
constexpr char CLOSED_BOOTH_PREFIX[] = "Enter Booth";
constexpr int32_t CLOSED_BOOTH_LOCATION = 0;
constexpr int32_t CLOSED_BOOTH_FLAG = 50;

constexpr int32_t LABEL_MARGIN = 20;  // the band is the label's width plus this
constexpr int32_t LABEL_TEXT_Y = 434, LABEL_BAND_LAST = 474, LABEL_BRACKET_Y = 438;
constexpr int32_t BRACKET_LEFT = 18, BRACKET_GAP = 2;  // bracket 0 at x0 - 18, bracket 1 at x1 + 2

// Box edges are outside.
bool inside(const OBJECT_BOX& b, int32_t x, int32_t y) {
  return b.m_X < x && x < b.m_X + b.m_Width && b.m_Y < y && y < b.m_Y + b.m_Height;
}

bool hot(const SCENE_OBJECT* o) { return o->m_Kind != OBJECT_ABSENT && o->m_Clickable; }

bool booth_closed(const SCENE_OBJECT* o) {
  return o->m_pLabel && std::strncmp(o->m_pLabel, CLOSED_BOOTH_PREFIX, sizeof CLOSED_BOOTH_PREFIX - 1) == 0 &&
         player_state.m_Location == CLOSED_BOOTH_LOCATION && test_gameflow_flag(CLOSED_BOOTH_FLAG);
}

void hover_start(SCENE_OBJECT* o) {
  switch (o->type()) {
    case OBJECT_HOVER_PING_PONG:
      if (!o->m_Hovered) {
        o->m_First = o->m_HoverFirst;
        o->m_Last = o->m_HoverLast;
        o->m_Direction = DIRECTION_FORWARD;
      }
      break;
    case OBJECT_HOVER_RUN:
      o->m_Mode = MODE_PING_PONG;
      o->m_Direction = DIRECTION_FORWARD;
      break;
    case OBJECT_IDLE_HOVER:
      o->m_Direction = DIRECTION_FORWARD;
      o->m_Last = o->m_HoverFirst;  // the hover end
      break;
    default:
      break;
  }
  o->m_Hovered = 1;
}

void hover_end(SCENE_OBJECT* o) {
  switch (o->type()) {
    case OBJECT_HOVER_PING_PONG:
      if (o->m_Hovered) {
        o->m_First = o->m_NormalFirst;
        o->m_Last = o->m_NormalLast;
        o->m_Direction = DIRECTION_BACKWARD;
      }
      break;
    case OBJECT_HOVER_RUN:
      o->m_Mode = MODE_PING_PONG;
      o->m_Direction = DIRECTION_BACKWARD;
      break;
    case OBJECT_IDLE_HOVER:
      if (o->m_Frame > o->m_HoverLast) o->m_Direction = DIRECTION_BACKWARD;
      o->m_Last = o->m_HoverLast;  // the idle end
      break;
    default:
      break;
  }
  o->m_Hovered = 0;
}

// The click script runs with the voices stopped and timer_ticks frozen; it
// may free or reload the scene, so the object is not touched afterwards.
void run_click(const uint8_t* script, int16_t x, int16_t y) {
  stop_all_voices();
  const int32_t ticks = timer_ticks.load(std::memory_order_relaxed);
  run_script(script);
  timer_ticks = ticks;
  hover_label = nullptr;
  use_standard_remap();
  mouse_warp(x, y);
  if (redraw_request_flag && !scene_reload_flag) {
    redraw_request_flag = 0;
    redraw_scene();
  }
  restart_ambients();
}

}  // namespace

void check_hot_spots(int16_t x, int16_t y, int16_t left_click) {
  if (film_script) return;
  int32_t inside_count = 0;
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext) {
    if (!hot(o)) continue;
    if (!inside(object_box(o), x, y)) {
      hover_end(o);
      continue;
    }
    ++inside_count;
    if (booth_closed(o)) {
      hover_label = label_text(CLOSED_BOOTH_LABEL);
      continue;
    }
    if (left_click && o->m_pScript) {
      run_click(o->m_pScript, x, y);
      return;
    }
    hover_label = o->m_pLabel;
    hover_start(o);
  }
  if (inside_count == 0) hover_label = nullptr;
}

void next_hot_spot(int16_t right_click) {
  if (!right_click || film_script || !first_clickable_object()) return;
  SCENE_OBJECT* o = cursor_object;
  do {
    o = o && o->m_pNext ? o->m_pNext : scene_list;
  } while (!hot(o));
  cursor_object = o;
  const OBJECT_BOX box = object_box(o);
  mouse_warp(int16_t(box.m_X + box.m_Width / 2), int16_t(box.m_Y + box.m_Height / 2));
}

void draw_label() {
  if (!hover_label) return;
  const int32_t width = text_width(game_font_1, hover_label) + LABEL_MARGIN;
  const int32_t x0 = SCREEN_WIDTH / 2 - width / 2, x1 = x0 + width;
  set_remap_table(dim_remap);
  remap_rect(&screen_canvas, x0, LABEL_BAR_TOP, x1, LABEL_BAND_LAST);
  draw_shape_tinted(&screen_canvas, bracket_shapes, 0, x0 - BRACKET_LEFT, LABEL_BRACKET_Y);
  draw_shape_tinted(&screen_canvas, bracket_shapes, 1, x1 + BRACKET_GAP, LABEL_BRACKET_Y);
  use_standard_remap();
  draw_text(&screen_canvas, SCREEN_WIDTH / 2, LABEL_TEXT_Y, game_font_1, hover_label, text_colour_map, ALIGN_CENTRE);
}
