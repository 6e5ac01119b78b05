// The ambient channels on the virtual clock, heard in the sound output: when
// they play, a busy voice, a looping command, the fades, a long stay in one
// scene, and no sound output at all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/vblank.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/scenes/scenes.h"
#include "platform/os/clock.h"
#include "platform/wail32/sound_api.h"
#include "tests/game/scenes/scene_support.h"

namespace {

using namespace scenes_test;

constexpr int RATE = 44100;

std::string scene_with_channel(const std::string& channel) {
  return "bank bank\nscene 2\n  picture picture\n  shapes shapes\n" + channel;
}

// Planet frames for the time given: the channels stepped once a frame.
void run_frames(double seconds) {
  for (int frame = 0; frame < int(seconds * 60); ++frame) {
    tick_ambients();
    wait_vblanks(1);
  }
}

// Where sound starts after at least 10 ms of silence (and grows loud within
// 10 ms), in seconds from the first sample given.
std::vector<double> onsets(const std::vector<int16_t>& samples) {
  std::vector<double> out;
  int quiet = RATE;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int(samples[i])) < 50) {
      ++quiet;
      continue;
    }
    if (quiet >= RATE / 100) {
      int peak = 0;
      for (size_t k = i; k < i + RATE / 100 && k < samples.size(); ++k) peak = std::max(peak, std::abs(int(samples[k])));
      if (peak > 1000) out.push_back(double(i) / RATE);
    }
    quiet = 0;
  }
  return out;
}

// The loudest sample of a stretch.
int loudest(const std::vector<int16_t>& samples, double from, double to) {
  int m = 0;
  for (size_t i = size_t(from * RATE); i < size_t(to * RATE) && i < samples.size(); ++i)
    m = std::max(m, std::abs(int(samples[i])));
  return m;
}

// Each onset lies where a command due at that many seconds after the load
// is heard: after the timer's tick, the next frame and the mixer's blocks,
// less than a tenth of a second later.
void expect_onsets(const std::vector<double>& got, const std::vector<double>& due) {
  ASSERT_EQ(got.size(), due.size());
  for (size_t i = 0; i < due.size(); ++i) {
    EXPECT_GE(got[i], due[i] - 0.005) << i;
    EXPECT_LE(got[i], due[i] + 0.1) << i;
  }
}

using Ambients = SceneTest;

// Tick 100, then every 50 ticks; a sound longer than the delay keeps the
// voice busy, and the command waits for the next due tick.
TEST_F(Ambients, PlayAtTheStartTickThenAfterEachDelayWhenTheVoiceIsFree) {
  open_audio();
  struct Case {
    int sample;
    std::vector<double> due;
  };
  for (const Case& c : {Case{0, {1.0, 1.5, 2.0, 2.5}}, Case{1, {1.0, 2.0}}}) {
    SCOPED_TRACE(c.sample);
    load(scene_with_channel("  channel 100\n    play " + std::to_string(c.sample) +
                            " pan 64 loops 1 pitch 0 delay 50\n"));
    const int64_t start = ves::os::now_us();
    run_frames(2.7);
    std::vector<int16_t> left, right;
    read_sound(start, left, right);
    left.resize(size_t(2.7 * RATE));
    expect_onsets(onsets(left), c.due);
  }
}

// Loop count 0: the sound loops and the channel steps no more.
TEST_F(Ambients, LoopingCommandEndsTheChannelsSteps) {
  open_audio();
  load(scene_with_channel("  channel 10\n    play 2 pan 64 loops 0 pitch 0\n"
                          "    play 1 pan 64 loops 1 pitch 0 delay 10\n"));
  const int64_t start = ves::os::now_us();
  run_frames(2.5);
  EXPECT_EQ(ambient_timing[0].m_NextTick, AMBIENT_NEVER);
  EXPECT_EQ(ambient_channels[0].m_Position, 4);
  std::vector<int16_t> left, right;
  read_sound(start, left, right);
  left.resize(size_t(2.5 * RATE));
  const std::vector<double> starts = onsets(left);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_LT(starts[0], 0.2);
  EXPECT_GT(loudest(left, 2.3, 2.5), 5000);
}

TEST_F(Ambients, FadesReachTheirTargets) {
  open_audio();
  load(scene_with_channel("  channel 10\n    play 2 pan 0 loops 0 pitch 0 volume 20"
                          " pan-fade 127 8 5 volume-fade 100 10 3\n"));
  const int64_t start = ves::os::now_us();
  run_frames(2.2);
  const AMBIENT_CHANNEL& ch = ambient_channels[0];
  EXPECT_EQ(ch.m_Pan, 127);
  EXPECT_EQ(ch.m_PanFading, 0);
  EXPECT_EQ(ch.m_Volume, 100);
  EXPECT_EQ(ch.m_VolumeFading, 0);
  EXPECT_EQ(AIL_sample_volume(voice_sample(0)), 100);
  std::vector<int16_t> left, right;
  read_sound(start, left, right);
  // Quiet on the left at first, loud on the right at the end.
  EXPECT_GT(loudest(left, 0.18, 0.22), 3 * loudest(right, 0.18, 0.22));
  EXPECT_GT(loudest(right, 2.0, 2.2), 4 * loudest(left, 2.0, 2.2));
  EXPECT_GT(loudest(right, 2.0, 2.2), 2 * loudest(left, 0.18, 0.22));
}

// 400 seconds in one scene: past 327.67 s the next ticks still keep their
// delays.
TEST_F(Ambients, LongStayKeepsTheDelays) {
  open_audio();
  load(scene_with_channel("  channel 100\n    play 0 pan 64 loops 1 pitch 0 delay 3000\n"));
  const int64_t start = ves::os::now_us();
  run_frames(400);
  EXPECT_GT(timer_ticks, 39900);
  std::vector<int16_t> left, right;
  read_sound(start + 330000000, left, right);
  left.resize(size_t(70 * RATE));
  expect_onsets(onsets(left), {1.0, 31.0, 61.0});
}

// Without digital output no voice has a sample: the channels play nothing
// and keep their place.
TEST_F(Ambients, NoSoundOutputPlaysNothing) {
  for (const bool was_open : {false, true}) {
    SCOPED_TRACE(was_open);
    if (was_open) {
      open_audio();
      audio_close();
      m_Audio = false;
    }
    load(scene_with_channel("  channel 0\n    play 0 pan 0 loops 0 pitch 0 volume 20 pan-fade 127 8 1\n"));
    ambient_channels[0].m_PanFading = 1;
    ambient_channels[0].m_Pan = 0;
    timer_ticks = 100;
    tick_ambients();
    EXPECT_EQ(ambient_channels[0].m_Position, 0);
    EXPECT_EQ(ambient_channels[0].m_Pan, 0);
    EXPECT_EQ(ambient_channels[0].m_PanFading, 1);
  }
}

}  // namespace
