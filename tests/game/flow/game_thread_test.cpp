// The game thread's pass and the planet loop against the headless display,
// with the demo's GAMEFLOW.IFF and movies and the placeholders' call log: the
// order of the intro movies, the attract demo's window, the quit prompt, the
// pad and scene reloads.
#include "game/flow/game_thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/directories.h"
#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/flow/planet_loop.h"
#include "game/flow/planet_screen.h"
#include "game/flow/timed_events.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "movie/movie_front_end.h"
#include "platform/os/clock.h"
#include "platform/os/window.h"
#include "space/resources/space_resources.h"
#include "tools/common/file_bytes.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

constexpr int32_t SCAN_ESCAPE = 1, SCAN_Y = 21, SCAN_P = 25, SCAN_X = 45, SCAN_N = 49, SCAN_ALT = 56;

class GameThread : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
    game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
    alloc_screen_buffers();
    load_gameflow_resources();
    init_new_game();
    current_disc = 1;
    title_shown_flag = logo_played_flag = restart_flag = scene_reload_flag = skip_intro_flag = 0;
    clear_keys();
    ves::clear_placeholder_calls();
    played.clear();
    watch_movies();
  }
  void TearDown() override {
    ves::set_placeholder_observer({});
    set_play_movie_observer({});
    clear_keys();
    free_scene();
    free_scene_sound_bank();
    free_gameflow_resources();
    close_space_resources();
    free_screen_buffers();
    free_inflate();
    mem_shutdown();  // a block left behind would end the test
    stop_display();
  }

  // The calls logged since the last look.
  std::vector<std::string> take_calls() {
    std::vector<std::string> calls = ves::placeholder_calls();
    ves::clear_placeholder_calls();
    return calls;
  }
  // The movies played since the last look, with their arguments; Escape
  // goes down as the one named escaped starts.
  void watch_movies(const std::string& escaped = "") {
    set_play_movie_observer([this, escaped](const char* name, int32_t clear, int32_t fade) {
      played.push_back(std::string(name) + " clear " + std::to_string(clear) + " fade " + std::to_string(fade));
      if (escaped == name) key_state.m_Pressed[SCAN_ESCAPE] = 1;
    });
  }
  std::vector<std::string> take_movies() {
    std::vector<std::string> out;
    out.swap(played);
    return out;
  }
  std::vector<std::string> played;
  // The first scene up, its calls forgotten.
  void enter_scene() {
    enter_first_scene();
    ves::clear_placeholder_calls();
  }
  static std::vector<uint8_t> rows(int32_t top, int32_t count) {
    return {FRAME_BUFFER + size_t(top) * SCREEN_WIDTH, FRAME_BUFFER + size_t(top + count) * SCREEN_WIDTH};
  }
  static void press_alt_x() {
    key_state.m_Current[SCAN_ALT] = 1;
    key_state.m_Pressed[SCAN_X] = 1;
  }
};

TEST_F(GameThread, IntroMoviesOfANewGame) {
  struct Case {
    const char* what;
    int16_t title_shown;
    const char* escaped;  // the movie ended with Escape, if any
    std::vector<std::string> movies;
  };
  const Case cases[] = {
      {"first pass", 0, nullptr,
       {"movies\\tarnel.tgv clear 1 fade 0", "movies\\1_s.tgv clear 1 fade 0", "movies\\credit_s.tgv clear 0 fade 0",
        "movies\\2_s.tgv clear 0 fade 1", "movies\\hermes_l.tgv clear 1 fade 1"}},
      {"after a death", 1, nullptr,
       {"movies\\tarnel.tgv clear 1 fade 1", "movies\\1_s.tgv clear 1 fade 0", "movies\\credit_s.tgv clear 0 fade 0",
        "movies\\2_s.tgv clear 0 fade 1", "movies\\hermes_l.tgv clear 1 fade 1"}},
      {"Escape on 1_s", 0, "movies\\1_s.tgv",
       {"movies\\tarnel.tgv clear 1 fade 0", "movies\\1_s.tgv clear 1 fade 0", "movies\\hermes_l.tgv clear 1 fade 1"}},
      {"Escape on credit_s", 0, "movies\\credit_s.tgv",
       {"movies\\tarnel.tgv clear 1 fade 0", "movies\\1_s.tgv clear 1 fade 0", "movies\\credit_s.tgv clear 0 fade 0",
        "movies\\hermes_l.tgv clear 1 fade 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    title_shown_flag = c.title_shown;
    logo_played_flag = 0;
    // Escape goes down while that movie plays.
    watch_movies(c.escaped ? c.escaped : "");
    GAME_CLOCK.set(4321, 77);
    timed_event_state = {5, 6, 7};
    play_logo_if_due();
    start_new_game();
    EXPECT_EQ(take_movies(), c.movies);
    EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 0);
    // The timer runs only while audio is open: each movie closes it and opens
    // it again at its end, so only the fades between the movies count.
    EXPECT_LT(GAME_CLOCK.read().m_Hundredths, 200);
    EXPECT_EQ(timed_event_state.m_HourlyCount, 0);
    EXPECT_EQ(timed_event_state.m_NextHourly, 60);
    EXPECT_EQ(timed_event_state.m_NextPlotCheck, 40);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
  }
}

TEST_F(GameThread, NoLogoWithoutDisc1) {
  current_disc = 2;
  play_logo_if_due();
  EXPECT_TRUE(take_calls().empty());
  EXPECT_TRUE(take_movies().empty());
  EXPECT_EQ(logo_played_flag, 0);
}

// The mouse left alone in scene 2: the demo flies in the window of 200
// hundredths that begins 30 seconds after the loop began, which exists only
// when the loop began in the first half of a clock minute.
TEST_F(GameThread, AttractDemoWindow) {
  struct Case {
    int32_t begin;   // the clock's hundredths when the loop began
    int16_t moved;   // pixels the mouse moved then
    int32_t scene;
    bool demo;
  };
  const Case cases[] = {
      {2800, 0, 2, true}, {2900, 5, 2, true}, {3000, 0, 2, false}, {2800, 6, 2, false}, {2800, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.begin) + " moved " + std::to_string(c.moved) + " scene " + std::to_string(c.scene));
    enter_scene();
    gamevars[GAMEVAR_SCENE] = c.scene;
    restart_flag = 0;
    title_shown_flag = 1;
    set_mouse_position(200, 200);
    GAME_CLOCK.set(c.begin, 4);
    begin_planet_loop();
    set_mouse_position(int16_t(200 + c.moved), 200);
    int32_t flown_at = -1, ship = 0;
    ves::set_placeholder_observer([&](const std::string& call) {
      if (call.rfind("run_fly_by ", 0) == 0) {
        const PLAY_TIME now = GAME_CLOCK.read();
        flown_at = (now.m_Minutes - 4) * 6001 + now.m_Hundredths;
        ship = player_state.m_ShipType;
      }
    });
    // Two clock minutes, 37 hundredths a frame.
    int32_t left = 0;
    for (int32_t t = c.begin; t < c.begin + 2 * 6001 && !left; t += 37) {
      GAME_CLOCK.set(t % 6001, 4 + t / 6001);
      left = planet_frame();
    }
    ves::set_placeholder_observer({});
    if (c.demo) {
      EXPECT_EQ(left, 1);
      // The fly-by follows the flight's set-up, whose loading screen fades
      // in and out on the clock.
      EXPECT_GE(flown_at, c.begin + 3001);
      EXPECT_LE(flown_at, c.begin + 3199 + 200);
      EXPECT_EQ(ship, 11);
      EXPECT_EQ(player_state.m_ShipType, NO_SHIP);
      EXPECT_EQ(restart_flag, 1);
      EXPECT_EQ(title_shown_flag, 0);
      EXPECT_EQ(landed_location, -1);
      // The next pass plays the logo again.
      take_movies();
      play_logo_if_due();
      EXPECT_EQ(take_movies(), std::vector<std::string>{"movies\\tarnel.tgv clear 1 fade 0"});
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_EQ(flown_at, -1);
      EXPECT_EQ(restart_flag, 0);
    }
  }
}

TEST_F(GameThread, QuitPromptNoPutsTheBandBackByteForByte) {
  enter_scene();
  set_mouse_position(100, 300);
  const std::vector<uint8_t> band = rows(PROMPT_BAND_TOP, 40);
  press_alt_x();
  key_state.m_Current[SCAN_N] = 1;
  EXPECT_EQ(planet_frame(), 0);
  EXPECT_EQ(rows(PROMPT_BAND_TOP, 40), band);
  EXPECT_EQ(restart_flag, 0);
  EXPECT_EQ(idle_demo.m_Idle, 0);
}

TEST_F(GameThread, QuitPromptYesQuitsAlsoWithNoDown) {
  for (bool no_too : {false, true}) {
    enter_scene();
    const std::vector<uint8_t> band = rows(PROMPT_BAND_TOP, 40);
    press_alt_x();
    key_state.m_Current[SCAN_Y] = 1;
    key_state.m_Current[SCAN_N] = no_too ? 1 : 0;
    EXPECT_EQ(planet_frame(), 1);
    EXPECT_EQ(restart_flag, 0);  // the thread ends
    // The question stays on the faded screen: a dimmed band with white text.
    const std::vector<uint8_t> after = rows(PROMPT_BAND_TOP, 40);
    EXPECT_NE(after, band);
    EXPECT_NE(std::find(after.begin(), after.end(), 253), after.end());
    clear_keys();
  }
}

TEST_F(GameThread, PadReloadsTheSceneOnceWithoutItsIntro) {
  // The pad's pointer and button come through the input devices, from an
  // input script that the window reads when it is made: long after the
  // scene and the pad's opening (the pad puts the pointer at (320, 300)), a
  // click on its exit ring.
  const int64_t opened = ves::os::now_us() / 1000 + 20000;
  const std::string script = std::to_string(opened) + " mouse move 204 30\n" + std::to_string(opened + 100) +
                             " mouse down 0\n" + std::to_string(opened + 150) + " mouse up 0\n";
  const std::string path = std::string(VES_OUT_DIR) + "/pad_ring_script." + std::to_string(getpid()) + ".txt";
  ASSERT_TRUE(ves::tools::write_file(path, script));
  setenv("VESSARION_INPUT", path.c_str(), 1);
  ves::os::register_window_class("pad", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  ves::os::create_window("pad", "pad");
  start_input(nullptr);
  enter_scene();
  gamevars[GAMEVAR_AREA_MOVED] = 5;  // the plaza's intro would clear it
  key_state.m_Pressed[SCAN_P] = 1;
  EXPECT_EQ(planet_frame(), 0);
  unsetenv("VESSARION_INPUT");
  std::remove(path.c_str());
  EXPECT_GE(ves::os::now_us() / 1000, opened);
  stop_input();
  EXPECT_EQ(take_calls(), std::vector<std::string>{});
  EXPECT_EQ(gamevars[GAMEVAR_AREA_MOVED], 5);
  EXPECT_NE(scene_list, nullptr);
  EXPECT_EQ(scene_number, 2);
  EXPECT_EQ(scene_reload_flag, 0);
  EXPECT_EQ(skip_intro_flag, 0);
  EXPECT_EQ(idle_demo.m_Idle, 0);
}

TEST_F(GameThread, ReloadRunsTheIntroAndLoadsAgain) {
  enter_scene();
  // The bar's intro counts the visits.
  constexpr int32_t GAMEVAR_BAR_VISITS = 19;
  gamevars[GAMEVAR_SCENE] = 3;
  gamevars[GAMEVAR_BAR_VISITS] = 4;
  scene_reload_flag = 1;
  redraw_request_flag = 1;
  EXPECT_EQ(planet_frame(), 0);
  EXPECT_EQ(gamevars[GAMEVAR_BAR_VISITS], 5);
  EXPECT_EQ(scene_number, 3);
  EXPECT_NE(scene_list, nullptr);
  EXPECT_EQ(scene_reload_flag, 0);
  EXPECT_EQ(redraw_request_flag, 0);
}

// A location outside the table is a saved or scripted value gone wrong.
TEST_F(GameThread, ReloadOfALocationWithoutAMemberEndsTheProgram) {
  enter_scene();
  gamevars[GAMEVAR_LOCATION] = 36;
  scene_reload_flag = 1;
  EXPECT_EXIT(planet_frame(), testing::ExitedWithCode(1),
              "Vessarion 2 - The Gloamfall.: No scene set for location 36");
}

// The heaps' fatal exit could never fire while mem_init answered 1 whatever
// it built.
TEST_F(GameThread, HeapsThatCannotBeBuiltEndTheProgram) {
  EXPECT_EXIT(
      {
        mem_fail_heap_map(19);
        game_thread_main(nullptr);
      },
      testing::ExitedWithCode(1), "Vessarion 2 - The Gloamfall.: Cannot build the memory heaps");
}

}  // namespace
