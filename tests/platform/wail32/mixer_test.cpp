/*
 * Checks how single samples are mixed by feeding small hand-made data to the mixer and comparing
 * the frames that come out. A test sets up a SAMPLE_STATE, then mixes it to its end in blocks or
 * calls mix_sample itself where the place within a block matters. Position, loops and status stay
 * in the state between calls, so a sample can be stopped, resumed or refilled between two blocks.
 * Output is interleaved: frame i sits at 2 * i and 2 * i + 1.
 */
#include "platform/wail32/mixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wail32;

namespace {

constexpr int32_t OUT_RATE = 44100;

// 16-bit signed mono data holding 1, 2, 3 ... n.
std::vector<uint8_t> ramp16(int n) {
  std::vector<uint8_t> d;
  for (int i = 1; i <= n; ++i) {
    // Frame i holds i * 8, low byte first, so frame 100 is 800. The value fits 16 signed bits as
    // long as n stays below 4096.
    d.push_back(static_cast<uint8_t>(i * 8));
    d.push_back(static_cast<uint8_t>((i * 8) >> 8));
  }
  return d;
}

SAMPLE_STATE playing(const std::vector<uint8_t>& data, int32_t type, uint32_t flags, int32_t rate) {
  SAMPLE_STATE s;
  reset_sample(s);
  set_sample_type(s, type, flags);
  set_sample_data(s, data.data(), static_cast<uint32_t>(data.size()));
  set_sample_rate(s, rate);
  start_sample(s);
  return s;
}

// Mixes in blocks until the sample is done; the frames it produced.
std::vector<int32_t> play_out(SAMPLE_STATE& s, int block, int max_blocks = 1000) {
  std::vector<int32_t> all;
  for (int b = 0; b < max_blocks && s.m_status == STATUS_PLAYING; ++b) {
    // A fresh block of zeros, so that what the sample does not fill is silence. The last block is
    // kept whole: 1000 frames in blocks of 256 return 1024.
    std::vector<int32_t> out(2 * block, 0);
    mix_sample(s, out.data(), block, OUT_RATE);
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

// Output frames a sample of n frames at rate lasts.
int64_t lasting(int64_t n, int64_t rate) { return (n * OUT_RATE + rate - 1) / rate; }

// The number of frames up to the last non-silent one.
int64_t sounding(const std::vector<int32_t>& out) {
  for (int64_t i = static_cast<int64_t>(out.size()) / 2 - 1; i >= 0; --i)
    if (out[2 * i] || out[2 * i + 1]) return i + 1;
  return 0;
}

TEST(Mixer, SampleAtOutputRatePassesUnchangedAndEnds) {
  const auto data = ramp16(1000);
  SAMPLE_STATE s = playing(data, 1, 1, OUT_RATE);
  const auto out = play_out(s, 256);
  ASSERT_GE(out.size(), 2000u);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out[2 * i], (i + 1) * 8) << i;
    ASSERT_EQ(out[2 * i + 1], (i + 1) * 8) << i;
  }
  EXPECT_EQ(sounding(out), 1000);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
  EXPECT_TRUE(s.m_ended);
}

TEST(Mixer, EveryRateLastsItsLength) {
  for (int32_t rate : {11025, 16537, 22050, 33075, 44100, 8000, 88200}) {
    SCOPED_TRACE(rate);
    // A constant other than 0 keeps the output audible to the last frame, or sounding() would
    // count short.
    std::vector<uint8_t> data(2 * 2 * 5000, 0x40);  // stereo 16-bit, a constant level
    SAMPLE_STATE s = playing(data, 3, 1, rate);
    const auto out = play_out(s, 1024);
    // Rounded up: 5000 frames at 16537 Hz come to 13333.7 and so last 13334 output frames; at
    // 88200 Hz they last 2500.
    EXPECT_EQ(sounding(out), lasting(5000, rate));
    EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
  }
}

TEST(Mixer, FormatsScaleTo16Bits) {
  struct CASE {
    int32_t type;
    uint32_t flags;
    std::vector<uint8_t> frame;
    int32_t left, right;
  };
  // Flag 1 means signed, and types 2 and 3 are stereo. Unsigned 8-bit data becomes (value - 128) *
  // 256, so 255 gives 32512; unsigned 16-bit data is moved down by 32768.
  const CASE cases[] = {
      {0, 0, {128}, 0, 0},                      // 8-bit unsigned midpoint
      {0, 0, {255}, 127 * 256, 127 * 256},      // 8-bit unsigned top
      {0, 1, {0x80}, -32768, -32768},           // 8-bit signed bottom
      {2, 0, {0, 255}, -32768, 127 * 256},      // 8-bit unsigned stereo
      {1, 1, {0x00, 0x80}, -32768, -32768},     // 16-bit signed
      {1, 0, {0x00, 0x80}, 0, 0},               // 16-bit unsigned midpoint
      {3, 1, {0x34, 0x12, 0xCC, 0xED}, 0x1234, -0x1234},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " flags " << c.flags);
    std::vector<uint8_t> data;
    // Four equal frames, so blending with a neighbour cannot change the value.
    for (int i = 0; i < 4; ++i) data.insert(data.end(), c.frame.begin(), c.frame.end());
    SAMPLE_STATE s = playing(data, c.type, c.flags, OUT_RATE);
    int32_t out[8] = {};
    mix_sample(s, out, 4, OUT_RATE);
    EXPECT_EQ(out[0], c.left);
    EXPECT_EQ(out[1], c.right);
  }
}

TEST(Mixer, VolumeAndPan) {
  struct CASE {
    int32_t volume, pan, left, right;
  };
  // Volume scales by n / 127 and drops the fraction: 16000 * 64 / 127 is 8062. Pan 64 leaves both
  // sides full; below it the right side falls to pan / 64, so 32 gives 8000.
  const CASE cases[] = {
      {127, 64, 16000, 16000}, {128, 64, 16000, 16000}, {0, 64, 0, 0},
      {127, 0, 16000, 0},      {127, 127, 0, 16000},    {127, 32, 16000, 8000},
      {64, 64, 8062, 8062},
  };
  std::vector<uint8_t> data;
  for (int i = 0; i < 4; ++i) data.insert(data.end(), {0x80, 0x3E});  // 16000
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    SAMPLE_STATE s = playing(data, 1, 1, OUT_RATE);
    set_sample_volume(s, c.volume);
    set_sample_pan(s, c.pan);
    int32_t out[2] = {};
    mix_sample(s, out, 1, OUT_RATE);
    EXPECT_EQ(out[0], c.left);
    EXPECT_EQ(out[1], c.right);
  }
}

TEST(Mixer, LoopCounts) {
  const auto data = ramp16(300);
  for (int32_t loops : {1, 2, 3}) {
    SAMPLE_STATE s = playing(data, 1, 1, OUT_RATE);
    // The sample was started before this count was set, so it is started again to play from the
    // first frame with the new count.
    set_sample_loops(s, loops);
    start_sample(s);
    const auto out = play_out(s, 128);
    EXPECT_EQ(sounding(out), 300 * loops);
    if (loops > 1) {
      EXPECT_EQ(out[2 * 300], 8) << "the second pass starts from the first frame";
    }
  }
  SAMPLE_STATE forever = playing(data, 1, 1, OUT_RATE);
  set_sample_loops(forever, 0);
  start_sample(forever);
  play_out(forever, 1000, 50);
  EXPECT_EQ(forever.m_status, uint32_t(STATUS_PLAYING));
}

// Playing in two parts must match playing in one, value for value. At 16537 Hz the 700 frames
// before the stop end at source frame 262.49, so the fraction has to survive the pause along with
// the whole position.
TEST(Mixer, StopAndResumeGoOnFromThePausedPosition) {
  const auto data = ramp16(3000);
  for (int32_t rate : {44100, 22050, 16537}) {
    SCOPED_TRACE(rate);
    SAMPLE_STATE whole = playing(data, 1, 1, rate);
    const auto expected = play_out(whole, 100);

    SAMPLE_STATE s = playing(data, 1, 1, rate);
    std::vector<int32_t> got(2 * 700, 0);
    mix_sample(s, got.data(), 700, OUT_RATE);
    stop_sample(s);
    EXPECT_EQ(s.m_status, uint32_t(STATUS_STOPPED));
    std::vector<int32_t> silent(2 * 500, 0);
    mix_sample(s, silent.data(), 500, OUT_RATE);
    EXPECT_EQ(sounding(silent), 0);
    resume_sample(s);
    EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING));
    const auto rest = play_out(s, 100);
    got.insert(got.end(), rest.begin(), rest.end());
    got.resize(expected.size(), 0);
    EXPECT_EQ(got, expected);
  }
}

TEST(Mixer, DelayedStartBeginsInsideTheBlock) {
  const auto data = ramp16(10);
  SAMPLE_STATE s = playing(data, 1, 1, OUT_RATE);
  // Frames 0 to 4 stay silent, the ten frames of data fill 5 to 14, and 15 is silent again.
  delay_start(s, 5);
  int32_t out[2 * 20] = {};
  mix_sample(s, out, 20, OUT_RATE);
  EXPECT_EQ(out[2 * 4], 0);
  EXPECT_EQ(out[2 * 5], 8);
  EXPECT_EQ(out[2 * 14], 80);
  EXPECT_EQ(out[2 * 15], 0);
}

// The first 120 frames take all 100 of a and 20 of b, which frees buffer 0; the next 100 find the
// 30 left in b and then nothing.
TEST(Mixer, DoubleBufferedQueue) {
  const auto a = ramp16(100);
  const auto b = ramp16(50);
  SAMPLE_STATE s;
  reset_sample(s);
  set_sample_type(s, 1, 1);
  set_sample_rate(s, OUT_RATE);
  EXPECT_EQ(free_buffer(s), 0);
  load_buffer(s, 0, a.data(), static_cast<uint32_t>(a.size()));
  EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING)) << "the first load starts play";
  EXPECT_EQ(s.m_buffers_wanted, 1u) << "and asks for the second buffer at once";
  // Cleared here, so that a later 1 can only come from a new request.
  s.m_buffers_wanted = 0;
  EXPECT_EQ(free_buffer(s), 1);
  load_buffer(s, 1, b.data(), static_cast<uint32_t>(b.size()));
  EXPECT_EQ(free_buffer(s), -1);
  EXPECT_EQ(s.m_buffers_wanted, 0u);

  std::vector<int32_t> out(2 * 120, 0);
  mix_sample(s, out.data(), 120, OUT_RATE);
  EXPECT_EQ(s.m_buffers_wanted, 1u);
  EXPECT_EQ(free_buffer(s), 0);
  EXPECT_EQ(out[2 * 99], 800);
  EXPECT_EQ(out[2 * 100], 8) << "the second buffer follows without a gap";
  s.m_buffers_wanted = 0;

  std::vector<int32_t> tail(2 * 100, 0);
  mix_sample(s, tail.data(), 100, OUT_RATE);
  EXPECT_EQ(s.m_buffers_wanted, 1u);
  EXPECT_TRUE(s.m_ended) << "a queue run dry ends the sample";
  EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
  EXPECT_EQ(sounding(tail), 30);

  s.m_buffers_wanted = 0;
  load_buffer(s, 1, a.data(), static_cast<uint32_t>(a.size()));
  EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING)) << "a load after the end starts play again";
  EXPECT_EQ(s.m_buffers_wanted, 1u);
}

// An endless loop over no data would return to the start again and again without producing a
// frame. The pointer is valid, so the length of 0 has to end the sample.
TEST(Mixer, EmptyDataEndsInsteadOfSpinning) {
  SAMPLE_STATE s;
  reset_sample(s);
  const uint8_t one = 0;
  set_sample_data(s, &one, 0);
  set_sample_loops(s, 0);
  start_sample(s);
  int32_t out[2 * 64] = {};
  mix_sample(s, out, 64, OUT_RATE);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
}

}  // namespace
