// Mouse helpers of the screens: the pointer kept on the 640 x 480 screen and
// button presses turned into clicks. Game thread only.
#pragma once

#include <cstdint>

// 0: the mouse is ready.
int32_t mouse_init();
// Moves the pointer to (x, y).
void mouse_warp(int16_t x, int16_t y);
// Reads the mouse and gives the position clamped to the screen (0-639,
// 0-479); the clamped position is kept.
void mouse_position(int16_t* x, int16_t* y);
// The button states now: 1 down, 0 up.
void mouse_buttons(int16_t* left, int16_t* right);
// 1 on the first call that sees a button down, 0 after that until it has
// been seen up. The latches are shared by all callers.
void mouse_clicks(int16_t* left, int16_t* right);
