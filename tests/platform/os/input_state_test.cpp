/*
 * Feeds key, mouse and joystick events into one shared input state and reads it back. The state
 * outlives a test, so each test calls reset() first. Keys and buttons hold until released, while
 * mouse motion is used up by the read that takes it.
 */
#include "platform/os/input_state.h"

#include <gtest/gtest.h>

namespace {

using namespace ves::os::input;

TEST(InputState, KeysHoldTheirStateByScanCode) {
  reset();
  const uint64_t g = input_generation();
  set_key(0x1E, true);
  set_key(0xC8, true);  // extended: cursor up
  uint8_t keys[256];
  keyboard(keys);
  EXPECT_NE(keys[0x1E], 0);
  EXPECT_NE(keys[0xC8], 0);
  // 0x48 is 0xC8 without its top bit; the two keys must not share a slot.
  EXPECT_EQ(keys[0x48], 0);
  set_key(0x1E, false);
  keyboard(keys);
  EXPECT_EQ(keys[0x1E], 0);
  EXPECT_EQ(input_generation(), g + 3);
}

TEST(InputState, MouseMotionAccumulatesUntilTaken) {
  reset();
  add_mouse_motion(3, -4);
  add_mouse_motion(-10, 9);
  set_mouse_button(1, true);
  MouseRead r = take_mouse();
  EXPECT_EQ(r.dx, -7);
  EXPECT_EQ(r.dy, 5);
  EXPECT_EQ(r.buttons[0], 0);
  EXPECT_EQ(r.buttons[1], 0x80);
  r = take_mouse();
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.dy, 0);
  EXPECT_EQ(r.buttons[1], 0x80);  // still held
}

TEST(InputState, JoystickIsAbsentUntilFed) {
  reset();
  JoyRead j{1, 2, 3, 4};
  EXPECT_EQ(joystick_count(), 0);
  EXPECT_FALSE(read_joystick(j));
  // A failed read also clears the caller's old values.
  EXPECT_EQ(j.x + j.y + j.z + j.buttons, 0u);
  set_joy_axis(0, 0);
  set_joy_axis(1, 70000);
  set_joy_button(2, true);
  ASSERT_TRUE(read_joystick(j));
  EXPECT_EQ(j.x, 0u);
  // 70000 is clamped to the top of the range, an axis never fed rests at 32767, and button 2 is
  // bit 2, value 4.
  EXPECT_EQ(j.y, 65535u);
  EXPECT_EQ(j.z, 32767u);
  EXPECT_EQ(j.buttons, 4u);
}

}  // namespace
