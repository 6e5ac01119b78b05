// The pad's pointer and frame: the mouse confined to the pad (clamped, kept
// out of the exit ring's middle and the rounded corners), buttons and double
// clicks, the pointer drawn with its shadow over a saved square, the corner
// pieces and the direction lamp, the present, and the tab and ring tests.
#include <algorithm>
#include <cmath>

#include "engine/core/display.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/input/mouse.h"
#include "engine/sound/game_clock.h"
#include "game/pad/pad.h"

namespace {

// The exit ring, in pad coordinates: its centre, and the truncated distances
// that lie inside it (exclusive); the pointer never comes nearer than 85.
constexpr int32_t RING_X = 531, RING_Y = 374;
constexpr int32_t RING_INNER = 80, RING_OUTER = 110;
constexpr int32_t RING_KEEP_OUT = 85;
// The rounded corners: their centres and radius.
constexpr int32_t CORNER_RADIUS = 30;
constexpr int32_t CORNER_LEFT = 30, CORNER_RIGHT = 501, CORNER_TOP = 30, CORNER_BOTTOM = 344;

// The tabs, in pad coordinates, both edges included.
struct TAB_BOX {
  int32_t x0, x1, y0, y1;
};
constexpr TAB_BOX TAB_BOXES[PAD_PAGE_COUNT] = {
    {243, 293, 0, 40},     // status
    {0, 40, 165, 215},     // ship
    {496, 536, 165, 215},  // cargo
    {243, 293, 338, 378},  // options
};

// The direction lamp's frame by row pointer y / 78 and column pointer x / 108.
constexpr int32_t LAMP_ROW_HEIGHT = 78, LAMP_COLUMN_WIDTH = 108;
constexpr int32_t LAMP_GRID[5][5] = {
    {1, 2, 2, 2, 3}, {7, 4, 5, 6, 10}, {7, 8, 0, 9, 10}, {7, 11, 12, 13, 10}, {14, 15, 15, 15, 16},
};
constexpr int32_t LAMP_X = 492, LAMP_Y = 309;
constexpr int32_t TOP_RIGHT_PIECE_X = 572, BOTTOM_LEFT_PIECE_Y = 373;

// The screen square saved under the pointer starts one pixel up and left of
// its draw point; the shadow falls 3 pixels down and right.
constexpr int32_t SAVE_OFFSET = 1;
constexpr int32_t SHADOW_OFFSET = 3;
constexpr int32_t DOUBLE_CLICK_POLLS = 9;

int32_t truncated_distance(int32_t dx, int32_t dy) { return int32_t(std::sqrt(double(dx) * dx + double(dy) * dy)); }

// The point on the circle of radius r round the centre, seen from the centre
// at the angle of (dx, dy) (both not negative; dx 0 counts as 1); sx, sy
// the directions in which dx and dy grow from the point toward the centre.
void onto_circle(int32_t* x, int32_t* y, int32_t cx, int32_t cy, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                 int32_t r) {
  if (dx == 0) dx = 1;
  const double angle = std::atan(double(dy) / double(dx));
  *x = cx - sx * int32_t(std::cos(angle) * r);
  *y = cy - sy * int32_t(std::sin(angle) * r);
}

}  // namespace

void confine_pad_pointer(int32_t* x, int32_t* y) {
  *x = std::min(*x, RING_X);
  *y = std::min(*y, RING_Y);
  if (truncated_distance(RING_X - *x, RING_Y - *y) < RING_KEEP_OUT)
    onto_circle(x, y, RING_X, RING_Y, RING_X - *x, RING_Y - *y, 1, 1, RING_KEEP_OUT);
  if (*x < CORNER_LEFT && *y < CORNER_TOP && truncated_distance(CORNER_LEFT - *x, CORNER_TOP - *y) > CORNER_RADIUS)
    onto_circle(x, y, CORNER_LEFT, CORNER_TOP, CORNER_LEFT - *x, CORNER_TOP - *y, 1, 1, CORNER_RADIUS);
  if (*x > CORNER_RIGHT && *y < CORNER_TOP && truncated_distance(*x - CORNER_RIGHT, CORNER_TOP - *y) > CORNER_RADIUS)
    onto_circle(x, y, CORNER_RIGHT, CORNER_TOP, *x - CORNER_RIGHT, CORNER_TOP - *y, -1, 1, CORNER_RADIUS);
  if (*y > CORNER_BOTTOM && *x < CORNER_LEFT &&
      truncated_distance(CORNER_LEFT - *x, *y - CORNER_BOTTOM) > CORNER_RADIUS)
    onto_circle(x, y, CORNER_LEFT, CORNER_BOTTOM, CORNER_LEFT - *x, *y - CORNER_BOTTOM, 1, -1, CORNER_RADIUS);
}

int32_t pad_lamp_frame(int32_t x, int32_t y) { return LAMP_GRID[y / LAMP_ROW_HEIGHT][x / LAMP_COLUMN_WIDTH]; }

int16_t pad_double_click(int16_t down, int16_t* polls_since_press) {
  int16_t twice = 0;
  if (down) {
    twice = *polls_since_press >= 1 && *polls_since_press <= DOUBLE_CLICK_POLLS ? 1 : 0;
    *polls_since_press = 0;
  } else if (*polls_since_press < INT16_MAX) {
    ++*polls_since_press;
  }
  return twice;
}

void poll_pad_input(PAD* pad) {
  if (pad->m_ChimeTick != -1 && timer_ticks.load() >= pad->m_ChimeTick + 300) {
    play_pad_chime(pad);
    pad->m_ChimeTick = -1;
  }
  int16_t mx = 0, my = 0;
  mouse_position(&mx, &my);
  int32_t x = mx - PAD_LEFT, y = my - PAD_TOP;
  confine_pad_pointer(&x, &y);
  pad->m_PointerX = int16_t(x);
  pad->m_PointerY = int16_t(y);
  mouse_warp(int16_t(x + PAD_LEFT), int16_t(y + PAD_TOP));
  mouse_buttons(&pad->m_Left, &pad->m_Right);
  pad->m_ButtonDown = (pad->m_Left || pad->m_Right) ? 1 : 0;
  pad->m_DoubleClick = pad_double_click(pad->m_ButtonDown, &pad->m_PollsSincePress);
}

void redraw_pad_frame(PAD* pad) {
  if (++pad->m_PointerFrame >= PAD_POINTER_FRAMES) pad->m_PointerFrame = 0;
  const int32_t x = pad->m_PointerX, y = pad->m_PointerY;
  const int32_t left = x + PAD_LEFT - SAVE_OFFSET, top = y + PAD_TOP - SAVE_OFFSET;
  constexpr int32_t LAST = PAD_POINTER_SQUARE - 1;
  copy_bitmap_rect(&screen_bitmap, &pad->m_PointerSave, left, top, 0, 0, LAST, LAST);
  const int32_t shape = STD_POINTER + pad->m_PointerFrame / 2;
  draw_shape_tinted(&pad->m_PadCanvas, pad->m_pStandardShapes, shape, x + SHADOW_OFFSET, y + SHADOW_OFFSET);
  draw_shape(&pad->m_PadCanvas, pad->m_pStandardShapes, shape, x, y);
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_CORNER_TOP_LEFT, PAD_LEFT, PAD_TOP);
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_CORNER_TOP_RIGHT, TOP_RIGHT_PIECE_X, PAD_TOP);
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_CORNER_BOTTOM_LEFT, PAD_LEFT, BOTTOM_LEFT_PIECE_Y);
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_LAMP + pad_lamp_frame(x, y), LAMP_X, LAMP_Y);
  // Every pad frame waits for a vertical blank, so that no pad loop spins.
  wait_vblanks(1);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  copy_bitmap_rect(&pad->m_PointerSave, &screen_bitmap, 0, 0, left, top, LAST, LAST);
}

int32_t pad_exit_hit(const PAD* pad) {
  const int32_t d = truncated_distance(RING_X - pad->m_PointerX, RING_Y - pad->m_PointerY);
  return d > RING_INNER && d < RING_OUTER ? 1 : 0;
}

int32_t pad_tab_hit(const PAD* pad) {
  const int32_t x = pad->m_PointerX, y = pad->m_PointerY;
  for (int32_t t = 0; t < PAD_PAGE_COUNT; ++t) {
    const TAB_BOX& b = TAB_BOXES[t];
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return t;
  }
  return -1;
}

void pad_frame(PAD* pad) {
  poll_pad_input(pad);
  redraw_pad_frame(pad);
}

void press_pad_exit(PAD* pad) {
  constexpr int32_t PRESSED_X = 479, PRESSED_Y = 284;
  draw_shape(&screen_canvas, pad->m_pStandardShapes, STD_EXIT_PRESSED, PRESSED_X, PRESSED_Y);
  redraw_pad_frame(pad);
}

int32_t pad_page_click(PAD* pad, int32_t own) {
  if (pad_exit_hit(pad)) {
    press_pad_exit(pad);
    return PAGE_NONE;
  }
  const int32_t tab = pad_tab_hit(pad);
  return tab >= 0 ? tab : own;
}

int32_t run_tabs_only_page(PAD* pad, int32_t own) {
  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      const int32_t next = pad_page_click(pad, own);
      if (next != own) return next;
    }
    redraw_pad_frame(pad);
  }
}
