// The message and status screens: the answer written and the mission
// evaluated, a message without a question deaf to the upper button, the
// pointer buffer refused, and the status pages' order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "platform/os/input_state.h"
#include "platform/os/window.h"
#include "space/cockpit/cockpit.h"
#include "space/controls/flight_keys.h"
#include "space/flight/flight.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/screens/flight_status.h"
#include "space/screens/mail_screen.h"
#include "tests/space/flight/flight_fixture.h"

namespace {

constexpr int32_t YES_X = 590, YES_Y = 420, NO_X = 590, NO_Y = 440;

class FlightScreens : public ves::test::FlightTest {
 protected:
  // The screens read the mouse and keys through the input devices, which a
  // window needs.
  static void SetUpTestSuite() {
    static const bool window = [] {
      ves::os::register_window_class("flight screens test",
                                      [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
      ves::os::create_window("flight screens test", "flight screens test");
      return true;
    }();
    ASSERT_TRUE(window);
    start_input(nullptr);
  }
  static void TearDownTestSuite() { stop_input(); }
  void SetUp() override {
    FlightTest::SetUp();
    ves::os::input::reset();
    set_up_flight(world.get());
    for (MISSION_SLOT& s : mission_slots) reset_mission_slot(s);
    clear_keys();
  }
  void TearDown() override {
    ves::os::input::reset();
    key_state.m_Current[1] = 0;
    tear_down_flight(world.get());
    FlightTest::TearDown();
  }
  // The left button down at (x, y), seen as a new click.
  static void click_at(int32_t x, int32_t y) {
    int16_t left, right;
    ves::os::input::set_mouse_button(0, false);
    mouse_clicks(&left, &right);
    mouse_warp(int16_t(x), int16_t(y));
    ves::os::input::set_mouse_button(0, true);
  }
  static void post(int32_t slot, int16_t mission, int16_t answer) {
    mail_slots[slot] = MAIL_SLOT{0, 3, 1, mission, answer};
  }
  static bool evaluated(int32_t slot) {
    const std::string call = "evaluate_mission_slot " + std::to_string(slot);
    for (const std::string& c : ves::placeholder_calls())
      if (c == call) return true;
    return false;
  }
};

TEST_F(FlightScreens, AnAnswerIsWrittenIntoTheMissionWhichIsThenEvaluated) {
  struct Case {
    int32_t x, y, answer;
  };
  const Case cases[] = {{YES_X, YES_Y, 3}, {NO_X, NO_Y, 4}};
  for (const Case& c : cases) {
    mission_slots[2].m_State = MISSION_RUNNING;
    mission_slots[2].m_Answer = 1;
    post(4, 2, 1);
    ves::clear_placeholder_calls();
    click_at(c.x, c.y);
    mail_screen(world.get(), 4);
    EXPECT_EQ(mission_slots[2].m_Answer, c.answer);
    EXPECT_TRUE(evaluated(2));
    int16_t x, y;
    mouse_position(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
  }
}

TEST_F(FlightScreens, AMessageWithoutAQuestionIgnoresTheUpperButton) {
  mission_slots[0].m_State = MISSION_RUNNING;
  mission_slots[0].m_Answer = 0;
  post(0, 0, 0);
  ves::clear_placeholder_calls();
  click_at(YES_X, YES_Y);
  key_state.m_Current[1] = 1;  // Escape leaves a message that asks nothing
  mail_screen(world.get(), 0);
  EXPECT_EQ(mission_slots[0].m_Answer, 0);
  EXPECT_FALSE(evaluated(0));
}

TEST_F(FlightScreens, BothScreensShowNothingWithoutThePointersBuffer) {
  // Every model that can go gone, then the rest of the render memory
  // taken, in blocks the heap can serve.
  free_model_memory(world.get(), 1 << 30);
  std::vector<void*> taken;
  for (int32_t free = mem_heap_largest_free(render_heap); free >= 784; free = mem_heap_largest_free(render_heap)) {
    void* p = render_pool_allocate(size_t(free - 64), 0x80);
    ASSERT_NE(p, nullptr);
    taken.push_back(p);
  }
  post(0, 0, 1);
  mission_slots[0].m_Answer = 1;
  for (int screen = 0; screen < 2; ++screen) {
    testing::internal::CaptureStdout();
    if (screen == 0) mail_screen(world.get(), 0);
    else flight_status_screen(world.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "E-Mail Screen: Cannot Allocate! 784\n") << screen;
  }
  EXPECT_EQ(mission_slots[0].m_Answer, 1);
  for (void* p : taken) render_pool_free(p);
}

TEST_F(FlightScreens, TheStatusPagesSkipThoseWithoutAText) {
  struct Case {
    int32_t running;  // a slot running, -1 none
    int32_t story_objective;
    std::vector<int32_t> pages;
  };
  const Case cases[] = {
      {3, -1, {0, 3, 0, 3}},
      {-1, -1, {0, 0, 0}},
      {-1, 12, {0, 1, 0, 1}},
      {4, 12, {0, 1, 4, 0}},
  };
  for (const Case& c : cases) {
    for (MISSION_SLOT& s : mission_slots) reset_mission_slot(s);
    if (c.running >= 0) mission_slots[c.running].m_State = MISSION_RUNNING;
    gamevars[GAMEVAR_STORY_OBJECTIVE] = c.story_objective;
    int32_t page = 0;
    std::vector<int32_t> shown;
    for (size_t k = 0; k < c.pages.size(); ++k) shown.push_back(next_status_page(&page));
    EXPECT_EQ(shown, c.pages) << c.running << " " << c.story_objective;
  }
}

TEST_F(FlightScreens, TheStatusScreenLeavesOnEscapeWithTheScreenClearedForTheFlight) {
  key_state.m_Current[1] = 1;
  flight_status_screen(world.get());
  for (int32_t i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i += 997) ASSERT_EQ(FRAME_BUFFER[i], 0) << i;
  int16_t x, y;
  mouse_position(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

// D answers with Alt held too: Alt+D is tested first, so that it opens the
// status screen rather than the damage panels.
TEST_F(FlightScreens, AltDOpensTheStatusScreenNotTheDamagePanels) {
  mouse_warp(100, 100);
  for (int32_t scan : {56, 32, 1}) key_state.m_Current[scan] = 1;
  handle_flight_keys(world.get());
  key_state.m_Current[56] = key_state.m_Current[32] = 0;
  EXPECT_EQ(world->m_Slides[SLIDE_DAMAGE].m_Active, 0);
  int16_t x, y;
  mouse_position(&x, &y);
  EXPECT_EQ(x, 320) << "the screen was left";
  EXPECT_EQ(y, 240);
}

}  // namespace
