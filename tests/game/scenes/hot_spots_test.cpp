// The pointer over a scene: boxes with their edges outside, the closed
// booths of the spaceport, the right button's jump, a click's script and
// the label between its brackets.
#include <gtest/gtest.h>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/scene_support.h"

namespace {

using namespace scenes_test;

using HotSpots = SceneTest;

TEST_F(HotSpots, BoxEdgesAreOutside) {
  load(R"(
scene 2
  picture picture
  shapes shapes
  object  # a hot spot: its CORD box
    at 100 100 depth 1 hot 20 10
    label 2
    type 5
  object  # a shape with a hit box
    at 300 300 depth 1
    box 290 280 30 40
    label 4
    type 4
    frames 1 2
  object  # a shape without one: its frame's box
    at 400 400 depth 1
    label 5
    type 7
    frames 1 2 3
)");
  struct Case {
    int16_t x, y;
    int label;  // -1 none
  };
  const Case cases[] = {
      {100, 105, -1}, {101, 105, 2}, {119, 105, 2}, {120, 105, -1}, {110, 100, -1}, {110, 101, 2}, {110, 109, 2},
      {110, 110, -1}, {291, 281, 4}, {290, 300, -1}, {319, 319, 4}, {305, 320, -1}, {401, 401, 5}, {407, 407, 5},
      {408, 404, -1}, {400, 404, -1},
  };
  for (const Case& c : cases) {
    check_hot_spots(c.x, c.y, 0);
    EXPECT_EQ(hover_label, c.label < 0 ? nullptr : label_text(c.label)) << c.x << "," << c.y;
  }
}

// The demo's vendor droid (plaza) and bartender (bar) answer over their
// whole 70 x 90 box. (Without a hit box they answered only over their
// frame's width from the object's corner: 30 pixels, the left half.)
TEST_F(HotSpots, DemoDroidAndBartenderAnswerOverTheirWholeBox) {
  game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
  struct Case {
    int32_t scene;
    int16_t x, y;
    int label;  // -1 none
  };
  const Case cases[] = {
      {2, 251, 385, 4}, {2, 300, 385, 4}, {2, 319, 341, 4}, {2, 320, 385, -1}, {2, 300, 430, -1},
      {3, 301, 210, 11}, {3, 360, 210, 11}, {3, 369, 255, 11}, {3, 370, 210, -1}, {3, 340, 166, -1},
  };
  for (const Case& c : cases) {
    load_scene("HERMES.IFF", c.scene);
    check_hot_spots(c.x, c.y, 0);
    EXPECT_EQ(hover_label, c.label < 0 ? nullptr : label_text(c.label)) << c.scene << ": " << c.x << "," << c.y;
  }
}

// At the spaceport, once flag 50 is set, a label beginning "Enter Booth"
// shows label 27 instead, and a click runs nothing.
TEST_F(HotSpots, BoothsOfTheSpaceportCloseWithFlag50) {
  const std::string source = R"(
scene 2
  picture picture
  shapes shapes
  object
    at 100 100 depth 1 hot 20 20
    label 1
    type 5
    click set flag 60
)";
  ASSERT_EQ(std::string(label_text(1)).substr(0, 11), "Enter Booth");
  struct Case {
    int32_t location;
    int16_t flag;
    bool closed;
  };
  for (const Case& c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
    SCOPED_TRACE(c.location * 10 + c.flag);
    player_state.m_Location = c.location;
    set_gameflow_flag(50, c.flag);
    set_gameflow_flag(60, 0);
    load(source);
    check_hot_spots(110, 110, 0);
    EXPECT_STREQ(hover_label, label_text(c.closed ? 27 : 1));
    EXPECT_EQ(objects()[0]->m_Hovered, c.closed ? 0 : 1);
    check_hot_spots(110, 110, 1);
    EXPECT_EQ(test_gameflow_flag(60) != 0, !c.closed);
  }
}

TEST_F(HotSpots, RightButtonStepsWithWrapToTheBoxCentre) {
  set_gameflow_flag(80, 0);
  load(R"(
scene 2
  picture picture
  shapes shapes
  object
    at 10 10 depth 1 hot 20 40
    type 5
  object  # not clickable
    at 50 50 depth 2
    type 3
    frames 1 2
  object  # absent
    at 70 70 depth 3 hot 10 10
    flags 80 -1
    type 5
  object
    at 100 100 depth 4
    box 90 95 31 21
    type 0
    frames 1 2 3 4
  object  # clickable only with flag 80
    at 200 200 depth 5 hot 8 8
    flags -1 80
    type 5
  object
    at 300 200 depth 6
    type 4
    frames 2 3
)");
  ASSERT_NE(cursor_object, nullptr);
  EXPECT_EQ(cursor_object->m_X, 10);
  const int16_t centres[][2] = {{105, 105}, {304, 204}, {20, 30}, {105, 105}};
  for (const auto& c : centres) {
    next_hot_spot(1);
    int16_t x, y, left, right;
    mouse_last_read(&x, &y, &left, &right);
    EXPECT_EQ(x, c[0]);
    EXPECT_EQ(y, c[1]);
  }
  next_hot_spot(0);  // no click, no step
  int16_t x, y, left, right;
  mouse_last_read(&x, &y, &left, &right);
  EXPECT_EQ(x, 105);
}

TEST_F(HotSpots, NothingClickableNothingMoves) {
  load("scene 2\n  picture picture\n  shapes shapes\n  object\n    at 5 5 depth 1\n    type 3\n    frames 1 2\n");
  EXPECT_EQ(cursor_object, nullptr);
  set_mouse_position(77, 88);
  next_hot_spot(1);
  int16_t x, y, left, right;
  mouse_last_read(&x, &y, &left, &right);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 88);
  EXPECT_EQ(cursor_object, nullptr);
}

// A click stops the voices, runs the script with timer_ticks frozen, puts
// the pointer back, redraws when the script asks for it (unless the scene is
// to be loaded again) and starts the channels over.
TEST_F(HotSpots, ClickRunsTheScriptWithTheClockFrozen) {
  open_audio();
  const std::string source = R"(
bank bank
scene 2
  picture picture
  shapes shapes
  channel 300
    play 0 pan 64 loops 1 pitch 0 delay 50
  object
    at 100 100 depth 1 hot 20 20
    label 3
    type 5
    click take off
)";
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload);
    load(source);
    scene_reload_flag = 0;
    ambient_timing[0].m_NextTick = 12345;
    play_sound_on_voice(&scene_sound_bank, 5, 2, 100, 0, 64, 0);
    timer_ticks = 500;
    bool voice_stopped = false;
    // The take-off refuses without a ship in its message box, and then asks
    // for a reload of its own: one less here.
    ves::set_placeholder_observer([&](const std::string& call) {
      if (call != "pad_message 1 0") return;
      voice_stopped = !voice_is_playing(5);
      timer_ticks = 9000;
      set_mouse_position(1, 2);
      redraw_request_flag = 1;
      scene_reload_flag = int16_t(reload - 1);
      FRAME_BUFFER[0] = 1;
    });
    check_hot_spots(110, 111, 0);
    check_hot_spots(110, 111, 1);
    ves::set_placeholder_observer({});
    EXPECT_TRUE(voice_stopped);
    EXPECT_GE(timer_ticks, 500);
    EXPECT_LT(timer_ticks, 600);  // the fade of a redraw runs the clock on
    EXPECT_EQ(hover_label, nullptr);
    int16_t x, y, left, right;
    mouse_last_read(&x, &y, &left, &right);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 111);
    // The redraw puts the picture back; a reload to come leaves it.
    EXPECT_EQ(FRAME_BUFFER[0], reload ? 1 : picture_pixel(0, 0));
    EXPECT_EQ(redraw_request_flag, reload ? 1 : 0);
    EXPECT_EQ(ambient_timing[0].m_NextTick, 300);
    redraw_request_flag = 0;
  }
}

TEST_F(HotSpots, LabelBetweenItsBrackets) {
  load("scene 2\n  picture picture\n  shapes shapes\n  object\n    at 100 100 depth 1 hot 20 20\n"
       "    label 4\n    type 5\n");
  check_hot_spots(110, 110, 0);
  save_label_bar();
  draw_label();
  const int32_t width = text_width(game_font_1, label_text(4)) + 20;
  const int32_t x0 = 320 - width / 2, x1 = x0 + width;
  auto at = [](int x, int y) { return FRAME_BUFFER[y * 640 + x]; };
  // The band is dimmed, the text white, the brackets tinted beside it.
  EXPECT_EQ(at(x0 + 1, 472), dim_remap[picture_pixel(x0 + 1, 472)]);
  EXPECT_EQ(at(x1, 440), dim_remap[picture_pixel(x1, 440)]);
  EXPECT_EQ(at(x0 - 40, 450), picture_pixel(x0 - 40, 450));
  EXPECT_EQ(at(x0, 475), picture_pixel(x0, 475));
  int white = 0, tinted_left = 0, tinted_right = 0;
  for (int y = 434; y < 476; ++y) {
    for (int x = x0; x <= x1; ++x) white += at(x, y) == 253;
    for (int x = x0 - 18; x < x0 - 2; ++x) tinted_left += at(x, y) == dim_remap[picture_pixel(x, y)];
    for (int x = x1 + 2; x < x1 + 18; ++x) tinted_right += at(x, y) == dim_remap[picture_pixel(x, y)];
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(tinted_left, 20);
  EXPECT_GT(tinted_right, 20);
  // Restoring the bar takes it all away.
  restore_label_bar();
  for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, 450), picture_pixel(x, 450)) << x;
}

}  // namespace
