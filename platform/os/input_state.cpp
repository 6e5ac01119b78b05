/*
 * Except for the generation counter, the state is read and written under one mutex, so a reader
 * cannot see half an update, such as a new dx with an old dy. Setters store a level or add to a
 * sum, then bump the counter before they unlock. Mouse motion alone is used up by reading:
 * take_mouse zeroes the sums, so two readers would split the motion between them.
 */
#include "platform/os/input_state.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/os/input_script.h"

namespace ves::os::input {
namespace {

struct State {
  std::mutex mutex;
  uint8_t keys[256] = {};
  int32_t dx = 0, dy = 0, dz = 0;
  uint8_t buttons[4] = {};
  int joysticks = 0;
  uint32_t axes[3] = {32767, 32767, 32767};
  uint32_t joy_buttons = 0;
  // Atomic so that input_generation can poll it without the mutex.
  std::atomic<uint64_t> generation{0};
  bool focused = true;
  uint64_t focus_losses = 0;
  int32_t cursor_x = 0, cursor_y = 0;
};

State& state() {
  static State* s = new State;  // input may arrive while the process ends
  return *s;
}

// Called with the mutex still held: whoever sees the new count and then calls a locking reader
// waits for the setter to finish.
void changed(State& s) { s.generation.fetch_add(1, std::memory_order_release); }

}  // namespace

void set_key(uint8_t set1_code, bool down) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.keys[set1_code] = down ? 0x80 : 0;
  changed(s);
}

void keyboard(uint8_t out[256]) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::memcpy(out, s.keys, 256);
}

void add_mouse_motion(int32_t dx, int32_t dy) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.dx += dx;
  s.dy += dy;
  changed(s);
}

void add_mouse_wheel(int32_t dz) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.dz += dz;
  changed(s);
}

void set_mouse_button(int n, bool down) {
  if (n < 0 || n > 3) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.buttons[n] = down ? 0x80 : 0;
  changed(s);
}

// Sums and clears under one lock, so motion added meanwhile is kept for the next call: dx of 3 and
// then 4 reads as 7, then 0.
MouseRead take_mouse() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  MouseRead r{s.dx, s.dy, s.dz, {}};
  std::memcpy(r.buttons, s.buttons, 4);
  s.dx = s.dy = s.dz = 0;
  return r;
}

void set_joystick_count(int n) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.joysticks = n < 0 ? 0 : n;
  changed(s);
}

int joystick_count() {
  // Comes before the lock, since loading may set joystick state, which takes the same
  // non-recursive mutex.
  load_input_script();  // a script may bring a joystick
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.joysticks;
}

bool read_joystick(JoyRead& out) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.joysticks == 0) {
    out = JoyRead{0, 0, 0, 0};
    return false;
  }
  out = JoyRead{s.axes[0], s.axes[1], s.axes[2], s.joy_buttons};
  return true;
}

void set_joy_axis(int axis, uint32_t v) {
  if (axis < 0 || axis > 2) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.axes[axis] = v > 65535 ? 65535 : v;
  // Raises the count only from zero; a count of 2 stays 2.
  if (s.joysticks == 0) s.joysticks = 1;
  changed(s);
}

void set_joy_button(int n, bool down) {
  // Bit 31 is the last in the mask; shifting by 32 or more would be undefined.
  if (n < 0 || n > 31) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (down)
    s.joy_buttons |= 1u << n;
  else
    s.joy_buttons &= ~(1u << n);
  if (s.joysticks == 0) s.joysticks = 1;
  changed(s);
}

void set_focus(bool active) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Only the step from focused to unfocused counts, so a repeated loss adds nothing.
  if (s.focused && !active) ++s.focus_losses;
  s.focused = active;
  changed(s);
}

bool focused() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.focused;
}

uint64_t focus_losses() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.focus_losses;
}

void set_cursor(int32_t x, int32_t y) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.cursor_x = x;
  s.cursor_y = y;
  changed(s);
}

void cursor_position(int32_t& x, int32_t& y) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  x = s.cursor_x;
  y = s.cursor_y;
}

uint64_t input_generation() { return state().generation.load(std::memory_order_acquire); }

// The focus loss count and the generation are kept, so values remembered before a reset can still
// be compared.
void reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::memset(s.keys, 0, sizeof s.keys);
  s.dx = s.dy = s.dz = 0;
  std::memset(s.buttons, 0, sizeof s.buttons);
  s.joysticks = 0;
  s.axes[0] = s.axes[1] = s.axes[2] = 32767;
  s.joy_buttons = 0;
  s.focused = true;
  s.cursor_x = s.cursor_y = 0;
  changed(s);
}

}  // namespace ves::os::input
