/*
 * Brings the engine up headless for a script test, runs scripts through it and takes everything
 * down again. SetUp installs doubles for the take-off's message box and the area map before it
 * starts the display and the heap, then clears the shared story state; TearDown shuts the heap
 * down only after the buffers have been freed. Text scripts are assembled to words, and both kinds
 * end in run_words, which adds the end token and calls run_script. TimedActions plays a list of
 * actions on a second thread while the test's own thread is busy.
 */
#include "script_support.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "game/flow/take_off.h"
#include "game/pad/pad_map.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scene_objects.h"
#include "game/script/script.h"
#include "game/script/script_interpreter.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"
#include "space/resources/space_resources.h"
#include "tools/writers/scenes/script_text.h"

namespace script_test {

namespace {

// Runs during static initialisation, so the variable is set before any display starts.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

}  // namespace

void ScriptTest::SetUp() {
  // The take-off's message box would wait for the player: it is logged
  // instead, and answered as its exit ring answers.
  set_take_off_doubles(nullptr, [](PAD*, int32_t n, int32_t buttons) {
    ves::placeholder_call("pad_message %d %d", n, buttons);
    return int32_t{0};
  });
  // So does the area map, which answers place 1.
  set_pad_map_double([](PAD*, int32_t map, int32_t place) {
    ves::placeholder_call("run_pad_map map %d place %d", map, place);
    return int32_t{1};
  });
  ASSERT_TRUE(g_headless);
  ASSERT_EQ(start_display(), 0);
  ASSERT_EQ(mem_init(), 1);
  game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
  game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
  alloc_screen_buffers();
  std::memset(gamevars, 0, sizeof gamevars);
  std::memset(gameflow_flags, 0, sizeof gameflow_flags);
  player_state = PLAYER_STATE{};
  for (MISSION_SLOT& s : mission_slots) reset_mission_slot(s);
  scene_reload_flag = skip_intro_flag = redraw_request_flag = 0;
  scene_list = nullptr;
  make_cd_current();
  // Comes last, so that calls logged by SetUp itself do not appear in the first take_calls.
  ves::clear_placeholder_calls();
}

void ScriptTest::TearDown() {
  set_take_off_doubles(nullptr, nullptr);
  set_pad_map_double(nullptr);
  ves::set_placeholder_observer({});
  close_space_resources();
  free_screen_buffers();
  free_inflate();
  mem_shutdown();  // a block left behind ends the test
  stop_display();
}

int32_t ScriptTest::run_words(const Words& words) {
  Words script = words;
  script.push_back(SCRIPT_END_TOKEN);
  return run_script(ves::tools::script_chunk(script).data());
}

int32_t ScriptTest::run_text(const std::string& text) {
  const auto r = ves::tools::assemble_script(text);
  EXPECT_EQ(r.error, "") << text;
  return run_words(r.words);
}

std::vector<std::string> ScriptTest::take_calls() {
  std::vector<std::string> calls = ves::placeholder_calls();
  ves::clear_placeholder_calls();
  return calls;
}

void start_test_input() {
  // The static makes the window on the first call only; later suites reuse it.
  static const bool window = [] {
    ves::os::register_window_class("script test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("script test", "script test");
    return true;
  }();
  ASSERT_TRUE(window);
  start_input(nullptr);
}

void stop_test_input() { stop_input(); }

struct TimedActions::State {
  std::vector<TIMED_ACTION> m_Actions;
  ves::os::Thread m_Thread;
};

TimedActions::TimedActions(std::vector<TIMED_ACTION> actions) : m_pState(new State{std::move(actions), {}}) {
  State* s = m_pState;
  s->m_Thread = ves::os::start_thread(
      [s] {
        int32_t at = 0;
        for (const TIMED_ACTION& a : s->m_Actions) {
          // m_Ms counts from the start, so each wait is the difference to the action before: 100
          // and 250 sleep 100, then 150. The times must not decrease.
          ves::os::sleep_ms(uint32_t(a.m_Ms - at));
          at = a.m_Ms;
          a.m_Do();
        }
      },
      65536, "test actions");
}

TimedActions::~TimedActions() {
  // The thread reads the state until its last action, so it must have ended before the state is
  // deleted.
  m_pState->m_Thread.join();
  delete m_pState;
}

}  // namespace script_test
