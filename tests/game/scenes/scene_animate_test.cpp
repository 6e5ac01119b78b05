// The objects' animation frame by frame: each type's steps with and without
// the pointer over it, speeds and pauses, the sounds a step plays, absent
// objects, the order of equal depths and the background restored under an
// object.
#include <gtest/gtest.h>

#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/scene_support.h"

namespace {

using namespace scenes_test;

// One object at (100, 100) with the lines given.
std::string one_object(const std::string& lines) {
  return "scene 2\n  picture picture\n  shapes shapes\n  object\n    at 100 100 depth 1\n" + lines;
}

// The frames drawn over the frames of a pattern: 'h' with the pointer on the
// object, '.' with it away.
std::vector<int> frames_drawn(SCENE_OBJECT* o, const std::string& pattern) {
  std::vector<int> drawn;
  for (char c : pattern) {
    check_hot_spots(c == 'h' ? 104 : 300, c == 'h' ? 104 : 300, 0);
    drawn.push_back(o->m_Frame);
    animate_objects();
  }
  return drawn;
}

using SceneAnimation = SceneTest;

TEST_F(SceneAnimation, EachTypeStepsByItsMode) {
  struct Case {
    const char* what;
    const char* lines;
    const char* pattern;
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {"loop", "    type 3\n    frames 2 4\n", "........", {2, 2, 3, 4, 2, 3, 4, 2}},
      {"loop at half speed", "    type 3\n    frames 2 4\n    speed 1\n", "........", {2, 2, 3, 3, 4, 4, 2, 2}},
      {"loop with a pause", "    type 3 pause 3\n    frames 2 3\n", "..........", {2, 2, 3, 2, 2, 2, 2, 3, 2, 2}},
      {"loop with the default pause", "    type 3 pause\n    frames 2 3\n", "..........",
       {2, 2, 3, 2, 2, 2, 2, 2, 2, 3}},
      {"ping-pong", "    type 6\n    frames 2 4\n", "..........", {2, 2, 3, 4, 4, 3, 2, 2, 3, 4}},
      {"ping-pong, pausing at its first", "    type 6 pause 2\n    frames 2 3\n", "..........",
       {2, 2, 3, 3, 2, 2, 2, 2, 3, 3}},
      {"table", "    type 1\n    table 3 5 7\n", "........", {3, 3, 3, 5, 7, 3, 5, 7}},
      {"still", "    type 2\n", "....", {0, 0, 0, 0}},
      // Hover ranges: into 8-10 forward, back to 2-4 backward when left.
      {"hover ping-pong", "    type 0\n    frames 2 4 8 10\n", "..hhhhhhhh....",
       {2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9, 8, 7}},
      {"hover ping-pong, turning in its hover range", "    type 0\n    frames 2 4 8 9\n", "hhhhhhhhhhhh.",
       {2, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 8, 9}},
      {"hover run: forward and held, back and held", "    type 4\n    frames 2 5\n", "..hhhhhh.......",
       {2, 2, 2, 3, 4, 5, 5, 5, 5, 4, 3, 2, 2, 2, 2}},
      // Idle 2-4; hovered on to 7 and held; left, back to 4, then the loop.
      {"idle and hover ends", "    type 7\n    frames 2 4 7\n", "....hhhhhhh.......",
       {2, 2, 3, 4, 2, 3, 4, 5, 6, 7, 7, 7, 6, 5, 4, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(one_object(c.lines));
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(frames_drawn(objects()[0], c.pattern), c.drawn);
  }
}

// The sounds of a step play on the frame it steps from, when the direction
// fits: loop count 1 every time, 0 once a visit (looping), 2 never; random
// objects never.
TEST_F(SceneAnimation, StepSoundsByDirectionAndLoopCount) {
  open_audio();
  struct Case {
    const char* what;
    const char* lines;
    int plays;  // over 20 frames
  };
  const Case cases[] = {
      {"loop, every time", "    type 3\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 1 when backward\n",
       6},
      {"loop, once a visit", "    type 3\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 0 when both\n", 1},
      {"loop, never", "    type 3\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 2 when both\n", 0},
      {"ping-pong, forward", "    type 6\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 1 when forward\n",
       3},
      {"ping-pong, backward",
       "    type 6\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 1 when backward\n", 3},
      {"ping-pong, both", "    type 6\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 1 when both\n", 6},
      {"random", "    type 3 random\n    frames 0 2\n    sound 0 frame 1 volume 90 pan 64 loops 1 when both\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load("bank bank\n" + one_object(c.lines));
    SCENE_OBJECT* o = objects()[0];
    o->m_Kind = OBJECT_DRAWN;  // a random one drawn all the same
    EXPECT_EQ(o->m_Channel, 0);
    int plays = 0;
    for (int frame = 0; frame < 20; ++frame) {
      animate_objects();
      plays += voice_is_playing(0);
      stop_voice(0);
    }
    EXPECT_EQ(plays, c.plays);
  }
  // Without planet music the step is counted but nothing plays.
  game_settings.m_PlanetMusic = 0;
  load("bank bank\n" + one_object(cases[0].lines));
  for (int frame = 0; frame < 20; ++frame) {
    animate_objects();
    EXPECT_EQ(voice_is_playing(0), 0);
  }
}

// An object whose presence flag is clear is not drawn and cannot be hit,
// but it steps, and its sounds play.
TEST_F(SceneAnimation, AbsentObjectStepsUnseen) {
  open_audio();
  set_gameflow_flag(70, 0);
  load("bank bank\n" +
       one_object("    flags 70 -1\n    type 4\n    frames 2 5\n"
                  "    sound 0 frame 2 volume 90 pan 64 loops 1 when forward\n"));
  SCENE_OBJECT* o = objects()[0];
  EXPECT_EQ(o->m_Kind, OBJECT_ABSENT);
  EXPECT_EQ(cursor_object, nullptr);
  // The pointer cannot start it; a script's hover can.
  check_hot_spots(104, 104, 0);
  EXPECT_EQ(o->m_Hovered, 0);
  o->m_Mode = MODE_PING_PONG;
  int plays = 0;
  for (int frame = 0; frame < 6; ++frame) {
    animate_objects();
    plays += voice_is_playing(0);
    stop_voice(0);
    EXPECT_EQ(FRAME_BUFFER[104 * 640 + 104], picture_pixel(104, 104));
  }
  EXPECT_EQ(o->m_Frame, 5);
  EXPECT_EQ(plays, 1);
}

// Among equal depths the object loaded later is drawn first, behind; deeper
// numbers are drawn on top.
TEST_F(SceneAnimation, EqualDepthsDrawTheLaterBehind) {
  load(R"(
scene 2
  picture picture
  shapes shapes
  object
    at 100 100 depth 4
    type 3
    frames 1 1
  object
    at 104 104 depth 4
    type 3
    frames 2 2
  object
    at 200 100 depth 9
    type 3
    frames 3 3
  object
    at 204 104 depth 4
    type 3
    frames 4 4
)");
  animate_objects();
  EXPECT_EQ(FRAME_BUFFER[105 * 640 + 105], frame_colour(1));
  EXPECT_EQ(FRAME_BUFFER[105 * 640 + 205], frame_colour(3));
  std::vector<int> depths;
  for (const SCENE_OBJECT* o : objects()) depths.push_back(o->m_Depth * 10 + o->m_Frame);
  EXPECT_EQ(depths, (std::vector<int>{44, 42, 41, 93}));
}

// With OBJECT_RESTORE the background under the object (its CORD box when
// given) is copied back before it is drawn; without it, what was there
// stays.
TEST_F(SceneAnimation, RestoreCopiesTheBackgroundUnderTheObject) {
  for (bool restore : {true, false}) {
    SCOPED_TRACE(restore);
    load(one_object(std::string("    type 3") + (restore ? " restore" : "") + "\n    frames 1 1\n") +
         "  object\n    at 300 300 depth 2\n    type 3 restore\n    frames 1 1\n");
    objects()[0]->m_HotWidth = 20;
    objects()[0]->m_HotHeight = 12;
    FRAME_BUFFER[111 * 640 + 119] = 1;  // inside the hot box, outside the shape
    FRAME_BUFFER[112 * 640 + 119] = 1;  // below it
    FRAME_BUFFER[301 * 640 + 309] = 1;  // beside the second object's shape
    animate_objects();
    EXPECT_EQ(FRAME_BUFFER[111 * 640 + 119], restore ? picture_pixel(119, 111) : 1);
    EXPECT_EQ(FRAME_BUFFER[112 * 640 + 119], 1);
    EXPECT_EQ(FRAME_BUFFER[301 * 640 + 309], 1);  // its shape's size only
  }
}

}  // namespace
