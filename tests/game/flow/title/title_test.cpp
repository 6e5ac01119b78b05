// The title and load screen against the headless display and input, with
// the demo's GAMEFLOW.IFF and slot files from the save writer: the hot
// boxes, when the screen is skipped, what clicks, Enter and Escape answer,
// what the rows and the load button look like, and a slot the load refuses.
#include "game/flow/title/title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/location_sets.h"
#include "game/state/game_state.h"
#include "game/state/saved_games.h"
#include "platform/display/ddraw.h"
#include "platform/os/clock.h"
#include "platform/os/input_state.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"
#include "space/resources/space_resources.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/save_writer.h"

namespace {

namespace os_input = ves::os::input;

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

// A loaded slot n is told by its scene.
constexpr int32_t SLOT_SCENE = 40;
constexpr int32_t NEW_GAME_SCENE = 7;

TEST(LoadBox, HitsAreStrictAndTheFirstBoxInTableOrderWins) {
  struct Case {
    int32_t x, y, box;
  };
  const Case cases[] = {
      {273, 193, 0},  {272, 200, -1}, {273, 192, -1}, {638, 200, 0},   {639, 200, -1}, {273, 221, 0},
      {273, 222, 1},  {273, 239, 1},  {273, 245, 2},  {273, 428, 9},   {273, 429, -1}, {288, 437, 10},
      {287, 437, -1}, {390, 458, 10}, {391, 447, -1}, {401, 447, 11},  {503, 447, 11}, {513, 447, 12},
      {615, 458, 12}, {616, 447, -1}, {513, 459, -1}, {0, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(load_box_hit(c.x, c.y), c.box) << c.x << "," << c.y;
}

TEST(LoadBox, EmptyInAnyCaseIsAFreeSlot) {
  for (const char* name : {"EMPTY", "empty", "eMpTy"}) EXPECT_TRUE(save_slot_free(name)) << name;
  for (const char* name : {"", "EMPTY ", "EMPT", "Empty game", "Demo"}) EXPECT_FALSE(save_slot_free(name)) << name;
}

// Plays a script of input from its own thread on the virtual clock: lines
// "MS click X Y" (the pointer moved there, the left button down 20 ms later
// and up 50 ms after that) and "MS key SCAN" (held from then on). The title starts with the
// pointer at (320, 240).
class Player {
 public:
  explicit Player(const std::string& script) {
    m_Thread = ves::os::start_thread([script] { play(script); }, 1 << 16, "player");
  }
  ~Player() { m_Thread.join(); }

 private:
  static void play(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    uint32_t now = 0;
    int32_t x = 320, y = 240;
    while (std::getline(lines, line)) {
      std::istringstream in(line);
      uint32_t ms = 0;
      std::string what;
      in >> ms >> what;
      ves::os::sleep_ms(ms - now);
      now = ms;
      if (what == "key") {
        int32_t scan = 0;
        in >> scan;
        key_state.m_Current[scan] = 1;
        continue;
      }
      int32_t to_x = 0, to_y = 0;
      in >> to_x >> to_y;
      // The button goes down a frame after the move, so that no read sees
      // the press before the move.
      os_input::add_mouse_motion(to_x - x, to_y - y);
      x = to_x;
      y = to_y;
      ves::os::sleep_ms(20);
      os_input::set_mouse_button(0, true);
      ves::os::sleep_ms(50);
      os_input::set_mouse_button(0, false);
      now += 70;
    }
  }
  ves::os::Thread m_Thread;
};

class Title : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ves::os::register_window_class("title test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("title test", "title test");
    start_input(nullptr);
  }
  static void TearDownTestSuite() { stop_input(); }

  void SetUp() override {
    ASSERT_TRUE(g_headless);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    game_settings.install_path = dir.path();
    std::filesystem::create_directories(dir.file("disc"));
    game_settings.cd_path = dir.file("disc");
    const auto gameflow = ves::tools::read_file(std::string(VES_DEMO_DIR) + "/install/GAMEFLOW.IFF");
    ASSERT_TRUE(gameflow);
    dir.write("GAMEFLOW.IFF", *gameflow);
    // The screen buffers' set-up opens the model and texture archives.
    dir.write("spacegeo.iff", ves::tools::bigf_archive({}));
    dir.write("spacetex.iff", ves::tools::bigf_archive({}));
    alloc_screen_buffers();
    load_gameflow_resources();
    init_new_game();
    gamevars[GAMEVAR_SCENE] = NEW_GAME_SCENE;
    write_scene_set();
    title_shown_flag = 0;
    os_input::reset();
    int16_t x, y, left, right;
    poll_mouse(&x, &y, &left, &right);
    clear_keys();
    for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) save_slot(slot, "EMPTY");
  }
  void TearDown() override {
    clear_keys();
    free_gameflow_resources();
    close_space_resources();
    free_screen_buffers();
    free_inflate();
    mem_shutdown();  // a block left behind would end the test
    stop_display();
  }

  // The slot holds the game state with its scene at SLOT_SCENE + slot, or
  // at the scene given.
  void save_slot(int32_t slot, const std::string& name, int32_t scene = -1) {
    ves::tools::SaveState state = ves::tools::capture_save_state();
    state.gamevars[GAMEVAR_SCENE] = scene == -1 ? SLOT_SCENE + slot : scene;
    dir.write(save_file_name(slot), ves::tools::write_save_file(state, name));
  }
  // SETS.IFF on the CD path: the new game's location holds the slots' scenes
  // (the load checks that the saved scene is there; nothing else is read).
  void write_scene_set() {
    ves::tools::IffWriter w;
    w.begin_form("ROOM");
    for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
      char number[8];
      std::snprintf(number, sizeof number, "%04d", SLOT_SCENE + slot);
      w.begin_form(number).end_form();
    }
    w.end_form();
    dir.write("disc/SETS.IFF", ves::tools::bigf_archive({{location_set_member(gamevars[GAMEVAR_LOCATION]), w.finish()}}));
  }

  int32_t run(const std::string& script) {
    Player player(script);
    return do_load_scr();
  }

  static uint64_t presents() { return ves::dd::display_stats().presents; }

  // The bytes of the frame buffer's rectangle (inclusive) that are ink of
  // the normal map: the glyph values 1-4 as they are.
  static int32_t normal_ink(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) n += FRAME_BUFFER[y * SCREEN_WIDTH + x] - 1u < 4u ? 1 : 0;
    return n;
  }
  static int32_t row_ink(int32_t slot) { return normal_ink(272, 194 + 23 * slot, 638, 194 + 23 * slot + 21); }
  static int32_t load_button_ink() { return normal_ink(401, 437, 502, 458); }

  ves::tools::ScratchDir dir{false};
};

TEST_F(Title, SkippedWhenNoSlotIsUsedOnTheFirstShowing) {
  // Any case of "EMPTY" is free; the screen's resources are never read.
  save_slot(4, "empty");
  save_slot(7, "Empty");
  std::filesystem::remove(dir.file("GAMEFLOW.IFF"));
  change_dir(game_settings.install_path.c_str());
  const uint64_t before = presents();
  EXPECT_EQ(do_load_scr(), TITLE_NEW_GAME);
  EXPECT_EQ(presents(), before);
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
}

TEST_F(Title, ShownOnceTheTitleHasBeenSeenOrASlotIsUsed) {
  for (int32_t shown : {1, 0}) {
    SCOPED_TRACE(shown);
    title_shown_flag = int16_t(shown);
    if (!shown) save_slot(9, "A game");
    const uint64_t before = presents();
    EXPECT_EQ(run("1000 key 1"), TITLE_NEW_GAME);
    clear_keys();
    // Drawn, faded in (25 presents) and out (25 more).
    EXPECT_GT(presents(), before + 50);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
    EXPECT_EQ(gamevars[GAMEVAR_SCENE], NEW_GAME_SCENE);
  }
}

TEST_F(Title, ClicksEnterAndEscapeChooseWhatTheGameDoes) {
  struct Case {
    const char* what;
    std::string script;
    int32_t result;
    int32_t scene;  // the slot's scene when loaded, else the new game's
  };
  const Case cases[] = {
      {"a second click on a slot loads it", "1000 click 273 193\n1200 click 273 193\n", TITLE_LOADED, SLOT_SCENE},
      {"a click on the slot's edge hits nothing; Enter without a selection neither",
       "1000 click 272 200\n1200 click 272 200\n1400 key 28\n1600 key 1\n", TITLE_NEW_GAME, NEW_GAME_SCENE},
      {"load without a selection does nothing, with one it loads",
       "1000 click 450 447\n1200 click 273 270\n1400 click 450 447\n", TITLE_LOADED, SLOT_SCENE + 3},
      {"where rows overlap the upper one is hit", "1000 click 273 239\n1200 key 28\n", TITLE_LOADED, SLOT_SCENE + 1},
      {"a click on another slot moves the selection", "1000 click 273 193\n1200 click 273 420\n1400 key 28\n",
       TITLE_LOADED, SLOT_SCENE + 9},
      {"an empty slot loads like any other", "1000 click 273 300\n1200 click 273 300\n", TITLE_LOADED, SLOT_SCENE + 4},
      {"new game", "1000 click 341 447\n", TITLE_NEW_GAME, NEW_GAME_SCENE},
      {"Escape with a selection is a new game", "1000 click 273 193\n1200 key 1\n", TITLE_NEW_GAME, NEW_GAME_SCENE},
      {"quit", "1000 click 564 447\n", TITLE_QUIT, NEW_GAME_SCENE},
  };
  for (int32_t slot : {0, 1, 3, 9}) save_slot(slot, "Slot " + std::to_string(slot));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init_new_game();
    gamevars[GAMEVAR_SCENE] = NEW_GAME_SCENE;
    EXPECT_EQ(run(c.script), c.result);
    EXPECT_EQ(gamevars[GAMEVAR_SCENE], c.scene);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
    clear_keys();
  }
}

TEST_F(Title, TheSelectedRowAndTheLoadButtonAreDrawnBright) {
  save_slot(0, "A game");
  // Nothing selected: every row and the load button dim.
  EXPECT_EQ(run("1000 key 1"), TITLE_NEW_GAME);
  clear_keys();
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) EXPECT_EQ(row_ink(slot), 0) << slot;
  EXPECT_EQ(load_button_ink(), 0);
  // The new game and quit buttons are always bright.
  EXPECT_GT(normal_ink(288, 437, 390, 458), 0);
  EXPECT_GT(normal_ink(513, 437, 615, 458), 0);

  // Row 3 selected: its number "4" starts at x 292, no higher than y 263.
  EXPECT_EQ(run("1000 click 273 270\n1200 key 1"), TITLE_NEW_GAME);
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) EXPECT_EQ(row_ink(slot) > 0, slot == 3) << slot;
  EXPECT_GT(load_button_ink(), 0);
  int32_t left = SCREEN_WIDTH, top = SCREEN_HEIGHT;
  for (int32_t y = 254; y < 290; ++y)
    for (int32_t x = 272; x < 310; ++x)
      if (FRAME_BUFFER[y * SCREEN_WIDTH + x] - 1u < 4u) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
  EXPECT_GE(left, 292);
  EXPECT_LE(left, 294);
  EXPECT_GE(top, 263);
  EXPECT_LE(top, 270);
}

TEST_F(Title, ARefusedSlotIsNamedAndTheScreenStartsOver) {
  // A slot cut in half, and one whose scene the scene data lacks (which
  // ended the program when the game entered it).
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    save_slot(2, "Broken", cut ? -1 : 99);
    auto file = ves::tools::read_file(dir.file(save_file_name(2)));
    ASSERT_TRUE(file);
    if (cut) file->resize(file->size() / 2);
    dir.write(save_file_name(2), *file);
    const uint64_t before = presents();
    testing::internal::CaptureStderr();
    // The double click is refused; the screen comes back with nothing selected.
    const int32_t result = run("1000 click 273 250\n1200 click 273 250\n3000 key 1\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, TITLE_NEW_GAME);
    EXPECT_EQ(gamevars[GAMEVAR_SCENE], NEW_GAME_SCENE);
    const std::string box = std::string("Vessarion 2 - The Gloamfall.: ") + save_error() + "\n";
    EXPECT_NE(err.find(box), std::string::npos) << err;
    EXPECT_EQ(err.find(box, err.find(box) + 1), std::string::npos) << err;
    EXPECT_NE(std::string(save_error()).find("GAME02.IFF"), std::string::npos) << save_error();
    if (!cut) {
      EXPECT_NE(std::string(save_error()).find("scene (0099) not found in "), std::string::npos) << save_error();
    }
    // Two showings: four fades; the second drawn with no slot selected.
    EXPECT_GT(presents(), before + 100);
    for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) EXPECT_EQ(row_ink(slot), 0) << slot;
    EXPECT_EQ(load_button_ink(), 0);
    clear_keys();
  }
}

}  // namespace
