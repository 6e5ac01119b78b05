// The end of a booth frame on the virtual clock: the frame limit while the
// timer runs, the ambient loops started again, and the cursor, which leaves
// the screen as it found it wherever the pointer stands.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/sound/audio.h"
#include "engine/sound/game_clock.h"
#include "game/booth/booth_terminal.h"
#include "platform/display/ddraw.h"
#include "platform/os/clock.h"
#include "tests/game/booth/booth_fixture.h"
#include "tests/game/booth/wave_refusal.h"

namespace {

using BoothFrame = booth_test::BoothTest;

TEST_F(BoothFrame, WithTheTimerFramesAreTwoTicksApart) {
  audio_startup();
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  ASSERT_TRUE(audio_timer_running());
  open_booth();
  present_booth_frame(m_Booth.get());
  const int32_t first = timer_ticks.load();
  int32_t last = first;
  for (int i = 0; i < 50; ++i) {
    present_booth_frame(m_Booth.get());
    EXPECT_GE(timer_ticks.load() - last, 2);
    EXPECT_EQ(m_Booth->m_LastFrameTick, timer_ticks.load());
    last = timer_ticks.load();
  }
  EXPECT_GE(last - first, 98);
}

TEST_F(BoothFrame, WithoutTheTimerNoWaitAndNoAmbientLoop) {
  // The options on, but no sound open: nothing can play, and nothing waits.
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 1;
  open_booth();
  EXPECT_EQ(m_Booth->m_AmbientOn, 1);
  const int64_t now = ves::os::now_us();
  const uint64_t shown = presents();
  for (int i = 0; i < 50; ++i) present_booth_frame(m_Booth.get());
  EXPECT_EQ(ves::os::now_us(), now);
  EXPECT_EQ(presents() - shown, 50u);
  for (int32_t voice : m_Booth->m_AmbientVoices) EXPECT_EQ(voice_is_playing(voice), 0);
}

// Audio open without a wave output has no timer to move the ticks: the
// frame limit waited for them for ever.
TEST_F(BoothFrame, AudioOpenWithoutAWaveOutputTakesNoTime) {
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 1;
  audio_startup();
  booth_test::refuse_wave_output(true);
  const int code = audio_open("", 0, 8, 0);
  booth_test::refuse_wave_output(false);
  ASSERT_EQ(code, AUDIO_NO_WAVE_OUTPUT);
  ASSERT_FALSE(audio_timer_running());
  open_booth();
  const int64_t now = ves::os::now_us();
  const uint64_t shown = presents();
  for (int i = 0; i < 50; ++i) present_booth_frame(m_Booth.get());
  EXPECT_EQ(ves::os::now_us(), now);
  EXPECT_EQ(presents() - shown, 50u);
}

TEST_F(BoothFrame, AnAmbientLoopThatEndedStartsAgain) {
  audio_startup();
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 1;
  open_booth();
  const int32_t voice = m_Booth->m_AmbientVoices[0];
  ASSERT_NE(voice_is_playing(voice), 0);
  stop_voice(voice);
  present_booth_frame(m_Booth.get());
  EXPECT_NE(voice_is_playing(m_Booth->m_AmbientVoices[0]), 0);
  EXPECT_NE(voice_is_playing(m_Booth->m_AmbientVoices[1]), 0);
  // Switched off in the options: an ended loop stays ended.
  game_settings.m_BoothSfx = 0;
  stop_voice(m_Booth->m_AmbientVoices[0]);
  present_booth_frame(m_Booth.get());
  EXPECT_EQ(voice_is_playing(m_Booth->m_AmbientVoices[0]), 0);
}

// What the display shows at a point, as 8-bit RGB.
std::vector<uint8_t> shown_at(int32_t x, int32_t y) {
  std::vector<uint8_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
  int32_t w = 0, h = 0;
  EXPECT_TRUE(ves::dd::screen_rgb(rgb.data(), w, h, rgb.size()));
  const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

TEST_F(BoothFrame, TheCursorLeavesTheScreenAsItWasAlsoAtTheCorners) {
  open_booth();
  // A grey ramp: colour i is grey i / 4; the glow brightens.
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i / 4);
  for (int i = 0; i < 256; ++i) set_palette_entry(i, palette + 3 * i);
  build_booth_remaps(m_Booth.get(), palette);
  for (int32_t i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = uint8_t(100 + (i % 7));
  const std::vector<uint8_t> before(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS);
  struct CASE {
    int16_t x, y;
  };
  const CASE cases[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}, {600, 440}, {638, 1}};
  int16_t frame = m_Booth->m_Input.m_CursorFrame;
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    m_Booth->m_Input.m_MouseX = c.x;
    m_Booth->m_Input.m_MouseY = c.y;
    const uint64_t shown = presents();
    draw_booth_cursor(m_Booth.get());
    frame = int16_t((frame + 1) % BOOTH_CURSOR_FRAMES);
    EXPECT_EQ(m_Booth->m_Input.m_CursorFrame, frame);
    EXPECT_EQ(presents() - shown, 1u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), FRAME_BUFFER));
    // The frame shown held the cursor at the pointer (colours 200-209, greys
    // 50-52), and below its right the glow, brighter than the screen there.
    EXPECT_GE(shown_at(c.x, c.y)[1], 200);
    if (c.x + 4 < SCREEN_WIDTH && c.y + 4 < SCREEN_HEIGHT) {
      const uint8_t grey = palette[3 * FRAME_BUFFER[size_t(c.y + 4) * SCREEN_WIDTH + size_t(c.x + 4)]];
      EXPECT_GT(shown_at(c.x + 4, c.y + 4)[1], (grey << 2) | (grey >> 4)) << "no glow";
    }
  }
}

}  // namespace
