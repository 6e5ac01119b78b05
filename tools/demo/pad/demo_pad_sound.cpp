// The demo pad's sounds, synthesised here, 16-bit mono at 22050 Hz.
#include <cmath>

#include "tools/demo/pad/demo_pad.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::demo {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int RATE = 22050;
constexpr uint8_t RATE_22050 = 1;

int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// A sine sweep under a short attack and an exponential decay.
std::vector<int16_t> tone(double seconds, double from_hz, double to_hz, double decay, double level) {
  const int n = int(RATE * seconds);
  std::vector<int16_t> v(size_t(n), 0);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    phase += TWO_PI * (from_hz + (to_hz - from_hz) * t) / RATE;
    v[size_t(i)] = clip(level * std::fmin(1.0, i / 60.0) * std::exp(-decay * t) * std::sin(phase));
  }
  return v;
}

// The chime: three soft bell notes, then quiet, as a loop that ends where
// it began.
std::vector<int16_t> chime() {
  std::vector<int16_t> v(size_t(RATE * 1.5), 0);
  const double notes[] = {880.0, 1108.73, 1318.51};
  for (int k = 0; k < 3; ++k) {
    const std::vector<int16_t> note = tone(0.6, notes[k], notes[k], 5, 2500);
    const size_t at = size_t(k) * size_t(RATE / 8);
    for (size_t i = 0; i < note.size() && at + i < v.size(); ++i) v[at + i] = clip(v[at + i] + note[i]);
  }
  return v;
}

}  // namespace

tools::Bytes pad_sound_bank() {
  using tools::pcm16_sound;
  const std::vector<tools::BANK_SOUND> sounds = {
      pcm16_sound(chime(), false, RATE_22050, 5),
      pcm16_sound(tone(0.12, 600, 1200, 4, 6000), false, RATE_22050, 10),
      pcm16_sound(tone(0.04, 2200, 1800, 8, 9000), false, RATE_22050, 20),
      pcm16_sound(tone(0.05, 1000, 1000, 6, 4000), false, RATE_22050, 10),
      pcm16_sound(tone(0.35, 300, 900, 3, 7000), false, RATE_22050, 10),
      pcm16_sound(tone(0.35, 900, 250, 3, 7000), false, RATE_22050, 10),
  };
  return tools::write_sound_bank(sounds);
}

}  // namespace ves::demo
