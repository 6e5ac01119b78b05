// The input script's lines and the SDL scancode table.
#include "platform/os/input_script.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/os/key_table.h"

namespace {

using ves::os::parse_input_script;
using ves::os::SCRIPT_EVENT;
using K = SCRIPT_EVENT::Kind;

TEST(InputScript, ReadsEveryEvent) {
  const std::string text =
      "# start\n"
      "\n"
      "0 fail display\n"
      "10 key 0x1C down   # return\n"
      "10 key 28 up\n"
      "20 mouse move -5 7\n"
      "20 mouse down 1\n"
      "30 joy y 65535\n"
      "30 joy 2 0\n"
      "30 joy button 3 down\n"
      "40 shot title_1.a\n"
      "50 focus lost\r\n"
      "60 focus gained\n"
      "70 lose surfaces\n"
      "70 fail restore front\n"
      "70 fail restore back\n"
      "75 fail write full\n"
      "75 fail write denied\n"
      "80 close\n";
  std::vector<SCRIPT_EVENT> events;
  std::string error;
  ASSERT_TRUE(parse_input_script(text, events, error)) << error;
  struct Want {
    int64_t ms;
    K kind;
    int32_t a, b;
    int line;
  };
  // What a and b hold depends on the kind. For keys and buttons a is the code or number and b is 1
  // for down, 0 for up; for an axis b is the position, and "y" and "2" become axes 1 and 2. A
  // failed write carries the errno value to report in a.
  const Want want[] = {{0, K::FailDisplay, 0, 0, 3},   {10, K::Key, 0x1C, 1, 4},       {10, K::Key, 28, 0, 5},
                       {20, K::MouseMove, -5, 7, 6},   {20, K::MouseButton, 1, 1, 7},  {30, K::JoyAxis, 1, 65535, 8},
                       {30, K::JoyAxis, 2, 0, 9},      {30, K::JoyButton, 3, 1, 10},   {40, K::Shot, 0, 0, 11},
                       {50, K::FocusLost, 0, 0, 12},   {60, K::FocusGained, 0, 0, 13}, {70, K::LoseSurfaces, 0, 0, 14},
                       {70, K::FailRestoreFront, 0, 0, 15}, {70, K::FailRestoreBack, 0, 0, 16}, {75, K::FailWrite, ENOSPC, 0, 17},
                       {75, K::FailWrite, EACCES, 0, 18},   {80, K::Close, 0, 0, 19}};
  // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(events.size(), std::size(want));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].ms, want[i].ms) << i;
    EXPECT_EQ(events[i].kind, want[i].kind) << i;
    EXPECT_EQ(events[i].a, want[i].a) << i;
    EXPECT_EQ(events[i].b, want[i].b) << i;
    EXPECT_EQ(events[i].line, want[i].line) << i;
  }
  EXPECT_EQ(events[8].name, "title_1.a");
}

TEST(InputScript, RefusesMalformedLinesByNumber) {
  // Some are just out of range (key 256, button 4, axis value 70000), some lack a word or have one
  // too many, and "0x" is a prefix without digits. Those at time 5 come after the valid line at 1,
  // so it is not the time order that refuses them.
  for (const char* bad : {"-1 close", "5 close now", "5 key 256 down", "5 key 1 sideways", "5 mouse down 4",
                          "5 joy w 10", "5 joy x 70000", "5 shot a/b", "5 shot", "5 fail restore", "5 fail write", "5 fail write slow", "5 lose",
                          "5", "0x close"}) {
    std::vector<SCRIPT_EVENT> events;
    std::string error;
    EXPECT_FALSE(parse_input_script(std::string("1 close\n") + bad + "\n", events, error)) << bad;
    // rfind with position 0 matches only at the start, so this asks whether the message begins
    // with the number of the bad line.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
  std::vector<SCRIPT_EVENT> events;
  std::string error;
  // Both lines are well formed by themselves; only their order is wrong, and the message quotes
  // the offending line.
  EXPECT_FALSE(parse_input_script("20 close\n10 close\n", events, error));
  EXPECT_EQ(error, "line 2: time goes back: 10 close");
}

TEST(KeyTable, MapsScancodesToSetOneCodes) {
  // SDL scancodes by number: A 4, 1 30, Return 40, Escape 41, F1 58, Up 82,
  // keypad Enter 88, left Ctrl 224, right Ctrl 228, right Alt 230.
  const std::pair<int, uint8_t> cases[] = {{4, 0x1E},   {30, 0x02},  {40, 0x1C},  {41, 0x01},  {58, 0x3B},
                                           {82, 0xC8},  {88, 0x9C},  {224, 0x1D}, {228, 0x9D}, {230, 0xB8},
                                           {0, 0},      {-1, 0},     {100000, 0}};
  for (const auto& [sdl, set1] : cases) EXPECT_EQ(ves::os::sdl::set1_code(sdl), set1) << sdl;
}

}  // namespace
