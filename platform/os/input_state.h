// The one keyboard, mouse and joystick state of the process. The main thread
// feeds it from SDL events, or the input script does in headless mode; the
// input devices read it.
#pragma once

#include <cstdint>

namespace ves::os::input {

// Keyboard, indexed by set-1 scan code; extended keys (E0 prefix) are
// code | 0x80, as DirectInput numbers them.
void set_key(uint8_t set1_code, bool down);
// Copies the 256 key bytes: 0x80 while down, 0 while up.
void keyboard(uint8_t out[256]);

// Mouse: relative motion accumulates until taken; buttons 0 left, 1 right,
// 2 middle, 3 the fourth.
void add_mouse_motion(int32_t dx, int32_t dy);
void add_mouse_wheel(int32_t dz);
void set_mouse_button(int n, bool down);
struct MouseRead {
  int32_t dx, dy, dz;
  uint8_t buttons[4];  // 0x80 while down
};
MouseRead take_mouse();

// Joystick: raw axes 0..65535 (centre 32767) and up to 32 buttons.
void set_joystick_count(int n);
int joystick_count();
struct JoyRead {
  uint32_t x, y, z;
  uint32_t buttons;  // bit n: button n down
};
// False when no joystick is present (out is then zeroed).
bool read_joystick(JoyRead& out);
// Axis 0 x, 1 y, 2 z. Setting anything marks a joystick present.
void set_joy_axis(int axis, uint32_t v);
void set_joy_button(int n, bool down);

// Focus of the game window, told by the window side (true at start).
// Foreground input devices stop reading when it goes.
void set_focus(bool active);
bool focused();
// How often the focus has gone since the process started.
uint64_t focus_losses();

// Where the system pointer is, in screen (picture) coordinates.
void set_cursor(int32_t x, int32_t y);
void cursor_position(int32_t& x, int32_t& y);

// Bumped on every change; tests wait on it.
uint64_t input_generation();

// Back to nothing pressed, no motion, no joystick.
void reset();

}  // namespace ves::os::input
