/*
 * Wraps the raw mouse reads for the screens, keeping the pointer within bounds and using one
 * shared latch per button to report a held button once.
 */
#include "engine/input/mouse.h"

#include <algorithm>

#include "engine/input/input.h"

namespace {
int16_t click_latch[2] = {0, 0};
}

int32_t mouse_init() { return 0; }

void mouse_warp(int16_t x, int16_t y) { set_mouse_position(x, y); }

// Each helper starts from what the last read gave, which a failed read
// leaves as it is.

void mouse_position(int16_t* x, int16_t* y) {
  int16_t left, right;
  mouse_last_read(x, y, &left, &right);
  poll_mouse(x, y, &left, &right);
  *x = std::clamp<int16_t>(*x, 0, 639);
  *y = std::clamp<int16_t>(*y, 0, 479);
  // Written back so that movement past an edge does not pile up; otherwise the pointer would stay
  // stuck there until the mouse had travelled all the way back.
  set_mouse_position(*x, *y);
}

void mouse_buttons(int16_t* left, int16_t* right) {
  int16_t x, y;
  mouse_last_read(&x, &y, left, right);
  poll_mouse(&x, &y, left, right);
}

void mouse_clicks(int16_t* left, int16_t* right) {
  int16_t x, y;
  int16_t down[2];
  mouse_last_read(&x, &y, &down[0], &down[1]);
  poll_mouse(&x, &y, &down[0], &down[1]);
  int16_t* out[2] = {left, right};
  for (int i = 0; i < 2; ++i) {
    if (!down[i]) {
      *out[i] = 0;
      click_latch[i] = 0;
    } else {
      *out[i] = click_latch[i] ? 0 : 1;
      click_latch[i] = 1;
    }
  }
}
