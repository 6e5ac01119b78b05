#include "platform/wail32/synth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace wail32;

namespace {

constexpr int32_t RATE = 44100;

// One step of a run: silence or music rendered, a reset, or a message.
struct STEP {
  enum KIND { RENDER, RESET, SEND } kind;
  int frames = 0;
  uint8_t status = 0, data_1 = 0, data_2 = 0;
};

STEP render(int frames) { return {STEP::RENDER, frames}; }
STEP reset() { return {STEP::RESET}; }
STEP send(uint8_t status, uint8_t a, uint8_t b) { return {STEP::SEND, 0, status, a, b}; }

std::vector<int32_t> play(SYNTH& synth, const std::vector<STEP>& steps) {
  std::vector<int32_t> out;
  for (const STEP& s : steps) {
    switch (s.kind) {
      case STEP::RENDER: {
        const size_t at = out.size();
        out.resize(at + 2 * size_t(s.frames));
        synth.render(out.data() + at, s.frames);
        break;
      }
      case STEP::RESET: synth.reset(); break;
      case STEP::SEND: synth.send(s.status, s.data_1, s.data_2); break;
    }
  }
  return out;
}

// A phrase on three channels (strings, drums, a pitch bend), long enough
// for the chorus and reverb to sound.
std::vector<STEP> phrase() {
  return {send(0xC0, 48, 0),  send(0xB0, 93, 100), send(0x90, 60, 100), render(333),
          send(0x99, 38, 110), send(0x91, 67, 90), render(9000),      send(0xE0, 0, 80),
          render(4100),        send(0x80, 60, 0),  send(0x81, 67, 0), render(30000)};
}

std::vector<STEP> then(std::vector<STEP> first, const std::vector<STEP>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// A synthesiser that loads its SoundFont at the first message sounds exactly
// as one loaded at the start, whatever silence and resets came before.
TEST(Synth, LoadedAtFirstUseSoundsAsLoadedAtTheStart) {
  const std::string font = find_soundfont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont";
  const std::vector<std::vector<STEP>> runs = {
      phrase(),
      then({reset(), render(1000)}, phrase()),
      then({render(1000), reset(), render(777), reset(), render(4321)}, phrase()),
      then({render(100000), reset(), render(63)}, then(phrase(), then({reset(), render(500)}, phrase()))),
  };
  for (size_t k = 0; k < runs.size(); ++k) {
    auto at_start = make_synth(RATE, font);
    // Any message loads it and starts it playing: here before any frame.
    at_start->send(0xF0, 0, 0);
    auto on_use = make_synth(RATE, font);
    const std::vector<int32_t> heard = play(*at_start, runs[k]);
    EXPECT_EQ(play(*on_use, runs[k]), heard) << "run " << k;
    int32_t peak = 0;
    for (int32_t v : heard) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 1000) << "run " << k;
  }
}

TEST(Synth, ASoundFontThatCannotBeLoadedLeavesSilence) {
  auto synth = make_synth(RATE, "/nonexistent/none.sf2");
  EXPECT_FALSE(synth->prepare());
  std::vector<STEP> run = then({reset()}, phrase());
  const std::vector<int32_t> out = play(*synth, run);
  EXPECT_EQ(out, std::vector<int32_t>(out.size(), 0));
}

}  // namespace
