// op_choice_scene on a choice-scene member of our own: the answer the keys,
// the pointer and a click give, the widened bands, the speech of the
// selected answer in the sound output, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/byte_order.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/game_objects.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "platform/os/clock.h"
#include "platform/os/input_state.h"
#include "platform/os/window.h"
#include "script_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/scenes/choice_scene_writer.h"
#include "tools/writers/scenes/script_text.h"
#include "tools/writers/sound/sound_bank_writer.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

namespace os_input = ves::os::input;
using namespace ves::tools;
using script_test::ScriptTest;
using script_test::TimedActions;
using script_test::TIMED_ACTION;

constexpr int32_t SCAN_ENTER = 28, SCAN_UP = 200, SCAN_DOWN = 208;
constexpr int32_t INIT_FLAG = 40, TRUE_FLAG = 41, FALSE_FLAG = 42;
constexpr int RATE = 44100;

// The output file, one for the process: the output reads the variable once.
const std::string& audio_out() {
  static const ScratchDir dir(false);
  static const std::string path = [] {
    const std::string p = dir.file("out.wav");
    setenv("VESSARION_AUDIO_OUT", p.c_str(), 1);
    return p;
  }();
  return path;
}

std::vector<uint16_t> words(const char* text) {
  const auto r = assemble_script(text);
  EXPECT_EQ(r.error, "") << text;
  return r.words;
}

std::vector<int16_t> tone(double seconds, double hz) {
  std::vector<int16_t> v(size_t(seconds * 22050));
  for (size_t i = 0; i < v.size(); ++i) v[i] = int16_t(12000 * std::sin(6.2831853 * hz * double(i) / 22050));
  return v;
}

// Root mean square of the output between two virtual times in seconds; not
// a number when the output does not reach that far.
double output_rms(double from, double to) {
  const std::optional<Bytes> wav = read_file(audio_out());
  if (!wav || wav->size() < 44) return std::nan("");
  const size_t data = 44, frames = (wav->size() - data) / 4;
  const size_t a = size_t(from * RATE), b = size_t(to * RATE);
  if (a >= b || b > frames) return std::nan("");
  double sum = 0;
  for (size_t i = a; i < b; ++i)
    for (int ch = 0; ch < 2; ++ch) {
      const double s = ves::read_le16s(&(*wav)[data + 4 * i + 2 * size_t(ch)]);
      sum += s * s;
    }
  return std::sqrt(sum / double(2 * (b - a)));
}

// The member HERM_TF.IFF with choice scenes 7 and 8 (whose second answer's
// text is past the labels), CRIUS_TF.IFF without its TORF form, and three
// label texts.
class ChoiceFiles : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_gameflow_resources();  // the demo's fonts
    free_text_table(label_texts);
    const Bytes labels = write_text_table({"", "Stay a while", "Leave now"});
    label_texts = static_cast<OFFSET_TEXT_TABLE*>(std::memcpy(mem_alloc(labels.size()), labels.data(), labels.size()));

    CHOICE_SCENE stay;
    stay.m_Id = 7;
    stay.m_Init = words("set flag 40\n");
    // The first answer's speech is silence, the second's a tone.
    stay.m_Speech = write_sound_bank({pcm16_sound(std::vector<int16_t>(6615), false, 1, 5),
                                      pcm16_sound(tone(0.4, 440), false, 1, 5)});
    stay.m_True = {1, words("set flag 41\n")};
    stay.m_False = {2, words("set flag 42\n")};
    CHOICE_SCENE bad_text = stay;
    bad_text.m_Id = 8;
    bad_text.m_False.m_Text = 3;
    CHOICE_SCENE nested = stay;
    nested.m_Id = 10;
    nested.m_Init = words("choice 7\n");
    dir.write("ISETS.IFF", bigf_archive({{"HERM_TF.IFF", choice_scene_member({stay, bad_text, nested})},
                                         {"CRIUS_TF.IFF", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'T', 'O', 'R', 'X'}}}));
    game_settings.install_path = dir.path();
    change_dir(dir.path().c_str());
    ASSERT_TRUE(isets_reader.iff_open_archive("ISETS.IFF"));
    gamevars[GAMEVAR_LOCATION] = 0;
  }
  void TearDown() override {
    isets_reader.iff_close_archive();
    free_gameflow_resources();
    ScriptTest::TearDown();
  }

  ScratchDir dir{false};
};

// With the keyboard and the mouse of the program.
class Choice : public ChoiceFiles {
 protected:
  static void SetUpTestSuite() {
    audio_out();
    script_test::start_test_input();
  }
  static void TearDownTestSuite() { script_test::stop_test_input(); }
  void SetUp() override {
    ChoiceFiles::SetUp();
    os_input::reset();
    clear_keys();
    int16_t left, right;
    mouse_clicks(&left, &right);  // the button seen up
  }
};

TEST_F(Choice, TheAnswerGiven) {
  auto hold = [](int32_t scan, bool down) { return [=] { key_state.m_Current[scan] = down; }; };
  auto enter = [] { key_state.m_Pressed[SCAN_ENTER] = 1; };
  struct Case {
    const char* what;
    std::vector<TIMED_ACTION> actions;
    int32_t answer;
  };
  const Case cases[] = {
      {"Down then Enter", {{300, hold(SCAN_DOWN, true)}, {350, hold(SCAN_DOWN, false)}, {900, enter}}, FALSE_FLAG},
      {"a click without moving", {{300, [] { os_input::set_mouse_button(0, true); }}}, TRUE_FLAG},
      {"the pointer 21 pixels down", {{300, [] { os_input::add_mouse_motion(0, 21); }}, {500, enter}}, FALSE_FLAG},
      {"20 pixels are not enough", {{300, [] { os_input::add_mouse_motion(5, 20); }}, {500, enter}}, TRUE_FLAG},
      {"down and up again", {{300, [] { os_input::add_mouse_motion(0, 21); }},
                             {400, [] { os_input::add_mouse_motion(0, -21); }}, {500, enter}}, TRUE_FLAG},
      {"Down then Up",
       {{300, hold(SCAN_DOWN, true)}, {350, hold(SCAN_DOWN, false)}, {400, hold(SCAN_UP, true)},
        {450, hold(SCAN_UP, false)}, {600, enter}},
       TRUE_FLAG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(gameflow_flags, 0, sizeof gameflow_flags);
    redraw_request_flag = 0;
    {
      TimedActions input(c.actions);
      run_text("choice 7\n");
    }
    EXPECT_NE(test_gameflow_flag(INIT_FLAG), 0);
    EXPECT_NE(test_gameflow_flag(c.answer), 0);
    EXPECT_EQ(test_gameflow_flag(c.answer == TRUE_FLAG ? FALSE_FLAG : TRUE_FLAG), 0);
    EXPECT_EQ(redraw_request_flag, 1);
    EXPECT_EQ(get_current_dir(), game_settings.cd_path);
    for (int32_t top : {25, 400})
      for (int32_t i = 0; i < 40 * SCREEN_WIDTH; ++i) ASSERT_EQ(FRAME_BUFFER[top * SCREEN_WIDTH + i], 0) << top;
    os_input::reset();
    clear_keys();
    int16_t left, right;
    mouse_clicks(&left, &right);
  }
}

// The answers are drawn at half width in the middle of their bands and
// widened across the screen; the selected one in white (254), the other in
// grey (253). Down speaks the second answer.
TEST_F(Choice, BandsAndSpeech) {
  std::vector<uint8_t> top, bottom;
  auto rows = [](int32_t y, int32_t n) {
    return std::vector<uint8_t>(FRAME_BUFFER + y * SCREEN_WIDTH, FRAME_BUFFER + (y + n) * SCREEN_WIDTH);
  };
  audio_startup();
  ASSERT_EQ(audio_open(nullptr, 0, 8, 0), 0);
  const double t0 = double(ves::os::now_us()) / 1e6;
  {
    TimedActions input({{500, [] { key_state.m_Current[SCAN_DOWN] = 1; }},
                        {550, [] { key_state.m_Current[SCAN_DOWN] = 0; }},
                        {1200, [&] { top = rows(25, 40), bottom = rows(400, 40); }},
                        {1500, [] { key_state.m_Pressed[SCAN_ENTER] = 1; }}});
    run_text("choice 7\n");
  }
  EXPECT_NE(test_gameflow_flag(FALSE_FLAG), 0);
  auto check_band = [](const std::vector<uint8_t>& band, uint8_t ink, uint8_t other) {
    int32_t inked = 0;
    for (size_t i = 0; i < band.size(); i += 2) {
      ASSERT_EQ(band[i], band[i + 1]) << i;  // every pixel doubled
      inked += band[i] == ink;
      ASSERT_NE(band[i], other) << i;
    }
    EXPECT_GT(inked, 20);
  };
  check_band(top, 253, 254);
  check_band(bottom, 254, 253);
  audio_close();
  audio_shutdown();
  EXPECT_LT(output_rms(t0 + 0.05, t0 + 0.45), 1.0);  // the first answer's silence
  EXPECT_GT(output_rms(t0 + 0.6, t0 + 0.85), 1000.0);  // the second answer's tone
  EXPECT_LT(output_rms(t0 + 1.0, t0 + 1.4), 1.0);
}

using ChoiceDeathTest = ChoiceFiles;

TEST_F(ChoiceDeathTest, RefusalsAndMissingParts) {
  EXPECT_EXIT(run_text("choice 9\n"), testing::ExitedWithCode(1), "Interactive Movie ID not found");
  EXPECT_EXIT(run_text("choice 8\n"), testing::ExitedWithCode(1),
              "Script token 0x0004: choice text 3 past the label texts \\(3\\)");
  // A choice scene opened from another's INIT reopened the member on the
  // same reader and ended with a false "ID_TORF not found".
  EXPECT_EXIT(run_text("choice 10\n"), testing::ExitedWithCode(1),
              "Script token 0x0004: choice scene 0007 opened by the INIT of choice scene 0010");
  gamevars[GAMEVAR_LOCATION] = 1;
  EXPECT_EXIT(run_text("choice 7\n"), testing::ExitedWithCode(1), "ID_TORF not found");
  for (int32_t location : {9, -1}) {
    gamevars[GAMEVAR_LOCATION] = location;
    EXPECT_EXIT(run_text("choice 7\n"), testing::ExitedWithCode(1),
                "No choice scenes at location " + std::to_string(location));
  }
}

}  // namespace
