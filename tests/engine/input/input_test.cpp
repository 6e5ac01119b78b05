// Input through keymux and the dinput library over the platform's input
// state: key tables and latches, modifiers, characters, the mouse and the
// joystick.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/mouse.h"
#include "platform/joystick/joystick.h"
#include "platform/os/input_state.h"
#include "platform/os/window.h"

namespace {

namespace os_input = ves::os::input;

// Starts and stops the input library once per suite, so the tests of a suite share the platform's
// state and SetUp has to bring it back to a known one. InputKeys inherits this and goes through a
// start and stop of its own.
class Input : public testing::Test {
 protected:
  // Input as the program starts it: on the game's window.
  static void SetUpTestSuite() {
    ves::os::register_window_class("input test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("input test", "input test");
    start_input(nullptr);
  }
  static void TearDownTestSuite() { stop_input(); }
  void SetUp() override {
    os_input::reset();
    // The platform's state is reset first, so that this poll reads the keys as up; clear_keys then
    // drops what the engine's own tables still hold.
    poll_keyboard();
    clear_keys();
    int16_t x, y, left, right;
    poll_mouse(&x, &y, &left, &right);  // regains a mouse an earlier test lost
    // Set after the poll, which takes any motion still waiting; the mouse tests count from 320,
    // 240.
    set_mouse_position(320, 240);
  }
};

// A key script: "down N", "up N" (set-1 codes), "poll" (the main thread's
// keyboard poll), "clear", and checks: "key SCAN MODS MODE = 0|1",
// "char = C" (take_key_char, 0 for none), "pending = 0|1", "first = N"
// (first_key_pressed).
struct KEY_CASE {
  const char* name;
  std::vector<std::string> script;
};

// MODE 16 asks for the edge and takes the latch with it, so the same question fails the second
// time; MODE 0 asks whether the key is held and takes nothing. MODS bits 1, 2 and 4 are Shift,
// Ctrl and Alt: those given must be down, while 0 does not demand that they be up.
const std::vector<KEY_CASE> KEY_CASES = {
    {"a held key is an edge once and held throughout",
     {"down 30", "poll", "key 30 0 16 = 1", "key 30 0 16 = 0", "key 30 0 0 = 1", "poll", "key 30 0 16 = 0",
      "up 30", "poll", "key 30 0 0 = 0", "down 30", "poll", "key 30 0 16 = 1"}},
    {"an edge query failing on its modifier still takes the latch",
     {"down 45", "poll", "key 45 4 16 = 0", "key 45 0 16 = 0", "key 45 0 0 = 1"}},
    {"the modifiers: either Shift, left Ctrl, left Alt",
     {"down 45", "down 54", "poll", "key 45 1 0 = 1", "key 45 2 0 = 0", "up 54", "down 42", "poll",
      "key 45 1 0 = 1", "down 29", "down 56", "poll", "key 45 7 0 = 1", "key 45 8 0 = 1", "key 45 0 0 = 1"}},
    {"right Ctrl and right Alt are not modifiers",
     {"down 45", "down 0x9D", "down 0xB8", "poll", "key 45 2 0 = 0", "key 45 4 0 = 0", "key 0x9D 0 0 = 1"}},
    {"bit 8 alone is a plain query", {"down 16", "poll", "key 16 8 16 = 1", "key 16 8 16 = 0"}},
    {"a latch not taken is lost when the key comes up",
     {"down 30", "poll", "pending = 1", "up 30", "poll", "pending = 0", "key 30 0 16 = 0"}},
    {"a key down and up between two polls leaves no trace",
     {"down 30", "up 30", "poll", "pending = 0", "key 30 0 16 = 0"}},
    {"take_key_char gives the highest latched key and clears all",
     {"down 30", "down 48", "poll", "char = B", "pending = 0", "key 30 0 16 = 0"}},
    {"take_key_char of a key without a character", {"down 1", "poll", "char = 0", "pending = 0"}},
    {"take_key_char with nothing latched", {"char = 0"}},
    {"the character table's odd entries",
     {"down 12", "poll", "char = _", "down 43", "poll", "char = s", "down 53", "poll", "char = \\", "down 57",
      "poll", "char = 32"}},
    {"first_key_pressed takes the lowest latch and leaves the others",
     {"down 48", "down 30", "poll", "first = 30", "key 30 0 16 = 0", "pending = 1", "first = 48", "first = 0"}},
    {"first_key_pressed sees scan codes 1 to 82 only",
     {"down 83", "down 0x9C", "poll", "first = 0", "pending = 1", "down 82", "down 1", "poll", "first = 1",
      "first = 82", "first = 0", "key 83 0 16 = 1"}},
    {"clear_keys zeroes all three tables",
     {"down 30", "poll", "clear", "pending = 0", "key 30 0 0 = 0", "poll", "key 30 0 16 = 1"}},
};

// Base 0 lets a script write 0x9D as well as 30.
int number(const std::string& s) { return std::stoi(s, nullptr, 0); }

class InputKeys : public Input, public testing::WithParamInterface<KEY_CASE> {};

TEST_P(InputKeys, FollowTheScript) {
  int line = 0;
  for (const std::string& step : GetParam().script) {
    SCOPED_TRACE("step " + std::to_string(++line) + ": " + step);
    std::istringstream in(step);
    std::string op, a, b, c, eq, want;
    in >> op;
    if (op == "down" || op == "up") {
      in >> a;
      // Changes only the platform's state; the engine's tables follow at the next poll, which is
      // how a script can press and release a key unseen.
      os_input::set_key(uint8_t(number(a)), op == "down");
    } else if (op == "poll") {
      poll_keyboard();
    } else if (op == "clear") {
      clear_keys();
    } else if (op == "key") {
      in >> a >> b >> c >> eq >> want;
      EXPECT_EQ(key_pressed(number(a), number(b), number(c)), want == "1");
    } else if (op == "char") {
      in >> eq >> want;
      // A longer word is a code, since a space (32) could not be read as a word of its own; a
      // single character other than 0 stands for itself.
      int expected = want == "0" ? 0 : want.size() > 1 ? number(want) : uint8_t(want[0]);
      EXPECT_EQ(take_key_char(), expected);
    } else if (op == "first") {
      in >> eq >> want;
      EXPECT_EQ(first_key_pressed(), number(want));
    } else if (op == "pending") {
      in >> eq >> want;
      EXPECT_EQ(any_key_pending(), number(want));
    } else {
      // Ends the test at once, so a misspelt step cannot pass unnoticed.
      FAIL() << "bad step";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InputKeys, testing::ValuesIn(KEY_CASES), [](const auto& info) {
  std::string s;
  // Test names may hold only letters, digits and underscores and must differ, so two cases must
  // not be told apart by punctuation alone.
  for (char ch : std::string(info.param.name)) s += std::isalnum(uint8_t(ch)) ? ch : '_';
  return s;
});

// Starts at -1, so an output that a failed read leaves alone can be told from a real 0.
struct MOUSE_READ {
  int16_t x = -1, y = -1, left = -1, right = -1;
};

MOUSE_READ read_mouse() {
  MOUSE_READ m;
  poll_mouse(&m.x, &m.y, &m.left, &m.right);
  return m;
}

TEST_F(Input, MouseMotionAccumulatesFromTheSetPosition) {
  os_input::add_mouse_motion(-10, 5);
  // 320 - 10 and 240 + 5. A read uses up its motion: the next one adds only its own 2.
  MOUSE_READ m = read_mouse();
  EXPECT_EQ(m.x, 310);
  EXPECT_EQ(m.y, 245);
  EXPECT_EQ(m.left, 0);
  EXPECT_EQ(m.right, 0);
  os_input::add_mouse_motion(2, 2);
  os_input::set_mouse_button(0, true);
  os_input::set_mouse_button(2, true);  // the middle button is not reported
  m = read_mouse();
  EXPECT_EQ(m.x, 312);
  EXPECT_EQ(m.y, 247);
  EXPECT_EQ(m.left, 1);
  EXPECT_EQ(m.right, 0);
}

// keymux makes the mouse exclusive and foreground, so it is lost with the
// focus. A read that fails changes nothing: no motion is applied, not even
// from the fresh data keymux's second read leaves, and the outputs keep
// their values.
TEST_F(Input, AFailedMouseReadChangesNothing) {
  os_input::add_mouse_motion(5, 5);
  os_input::set_mouse_button(0, true);
  MOUSE_READ m = read_mouse();
  // 320 + 5; after this the motions of 7 and 3 are lost and only the last 1 counts, which gives
  // 326 and not 336.
  EXPECT_EQ(m.x, 325);
  EXPECT_EQ(m.left, 1);
  os_input::set_focus(false);
  os_input::add_mouse_motion(7, 7);
  m = read_mouse();  // input lost
  EXPECT_EQ(m.x, -1);
  EXPECT_EQ(m.y, -1);
  EXPECT_EQ(m.left, -1);
  os_input::set_focus(true);
  os_input::add_mouse_motion(3, 0);
  m = read_mouse();  // not acquired; keymux acquires and reads again, which takes the motion
  EXPECT_EQ(m.x, -1);
  os_input::add_mouse_motion(1, 1);
  m = read_mouse();
  EXPECT_EQ(m.x, 326) << "only motion read well is applied";
  EXPECT_EQ(m.y, 246);
  int16_t x = 0, y = 0;
  os_input::set_focus(false);
  mouse_position(&x, &y);
  EXPECT_EQ(x, 326) << "the helpers keep the last position";
  EXPECT_EQ(y, 246);
  os_input::set_focus(true);
}

TEST_F(Input, MousePositionIsTheLow16BitsOfTheSum) {
  set_mouse_position(32767, -32768);
  os_input::add_mouse_motion(1, -1);
  // 32767 + 1 wraps to -32768 and -32768 - 1 to 32767: a read does not clamp to the screen, unlike
  // mouse_position.
  MOUSE_READ m = read_mouse();
  EXPECT_EQ(m.x, -32768);
  EXPECT_EQ(m.y, 32767);
}

TEST_F(Input, MousePositionIsClampedToTheScreenAndKept) {
  set_mouse_position(700, -5);
  int16_t x = 0, y = 0;
  mouse_position(&x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  os_input::add_mouse_motion(-1, 1);
  mouse_position(&x, &y);
  // The clamped 639 was stored, not just reported: the motion of -1 gives 638, where 700 - 1 would
  // clamp to 639 again.
  EXPECT_EQ(x, 638);
  EXPECT_EQ(y, 1);
  mouse_warp(10, 20);
  mouse_position(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(Input, AHeldButtonClicksOnce) {
  int16_t left = -1, right = -1;
  mouse_clicks(&left, &right);  // releases whatever an earlier test left latched
  os_input::set_mouse_button(0, true);
  mouse_clicks(&left, &right);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  for (int i = 0; i < 3; ++i) {
    mouse_clicks(&left, &right);
    EXPECT_EQ(left, 0);
  }
  os_input::set_mouse_button(1, true);
  mouse_clicks(&left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);
  os_input::set_mouse_button(0, false);
  // This call has to see the button up, or the next press would not count as a new one.
  mouse_clicks(&left, &right);
  EXPECT_EQ(left, 0);
  os_input::set_mouse_button(0, true);
  mouse_clicks(&left, &right);
  EXPECT_EQ(left, 1);
  mouse_buttons(&left, &right);
  // mouse_buttons reports what is held, so the right button reads 1 though its click was taken
  // before.
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

TEST_F(Input, JoystickReadsAxesAndTheLowEightButtons) {
  uint32_t x = 1, y = 1, z = 1;
  uint8_t buttons = 1;
  // The test fills this global itself from the platform; with no device the read still writes its
  // outputs, all as 0.
  joystick_count = joyGetNumDevs();
  EXPECT_EQ(joystick_present(), 0);
  read_joystick(&x, &y, &z, &buttons);
  EXPECT_EQ(x, 0u);
  EXPECT_EQ(y, 0u);
  EXPECT_EQ(z, 0u);
  EXPECT_EQ(buttons, 0);

  os_input::set_joy_axis(0, 100);
  os_input::set_joy_axis(1, 65535);
  os_input::set_joy_button(0, true);
  os_input::set_joy_button(7, true);
  os_input::set_joy_button(8, true);
  // Counted again, since the axes and buttons set above make the platform report a device.
  joystick_count = joyGetNumDevs();
  EXPECT_EQ(joystick_present(), 5);
  read_joystick(&x, &y, &z, &buttons);
  EXPECT_EQ(x, 100u);
  EXPECT_EQ(y, 65535u);
  // Not set here, so it reads as the middle of 0 to 65535.
  EXPECT_EQ(z, 32767u);
  // Buttons 0 and 7 are bits 0x01 and 0x80; button 8 has no place in the byte.
  EXPECT_EQ(buttons, 0x81);
  // Put back for later tests, which share the global.
  joystick_count = 0;
}

}  // namespace
