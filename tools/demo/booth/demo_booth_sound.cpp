// The demo booth's sounds, synthesised here: short interface sounds and three
// ambient loops of the terminal's hum, 16-bit mono at 22050 Hz (the loops at
// 11025 Hz).
#include <cmath>

#include "tools/demo/booth/demo_booth.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::demo {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr uint8_t RATE_11025 = 0, RATE_22050 = 1;

int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// A tone gliding from one pitch to another under a quick attack and an
// exponential decay.
std::vector<int16_t> blip(double seconds, double from_hz, double to_hz, double decay, double level) {
  const int rate = 22050, n = int(rate * seconds);
  std::vector<int16_t> v(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    phase += TWO_PI * (from_hz + (to_hz - from_hz) * t) / rate;
    const double envelope = std::fmin(1.0, i / 40.0) * std::exp(-decay * t);
    v[size_t(i)] = clip(level * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
  }
  return v;
}

// Two notes a fifth apart, one after the other.
std::vector<int16_t> chime(double base_hz) {
  std::vector<int16_t> v = blip(0.12, base_hz, base_hz, 3, 9000);
  const std::vector<int16_t> second = blip(0.2, base_hz * 1.5, base_hz * 1.5, 4, 9000);
  v.insert(v.end(), second.begin(), second.end());
  return v;
}

// A hum whose partials are whole cycles of the loop, so that it repeats
// without a seam: a low drone with a slow beat and a faint high whine.
std::vector<int16_t> hum(double seconds, double base_hz, double beat_hz, double whine_hz) {
  const int rate = 11025, n = int(rate * seconds);
  auto whole = [&](double hz) { return std::round(hz * seconds) / seconds; };
  const double f0 = whole(base_hz), fb = whole(beat_hz), fw = whole(whine_hz);
  std::vector<int16_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double drone = std::sin(TWO_PI * f0 * t) + 0.5 * std::sin(TWO_PI * 2 * f0 * t);
    const double beat = 0.75 + 0.25 * std::sin(TWO_PI * fb * t);
    v[size_t(i)] = clip(7000 * drone * beat + 900 * std::sin(TWO_PI * fw * t));
  }
  return v;
}

}  // namespace

tools::Bytes booth_sound_bank() {
  using tools::pcm16_sound;
  const std::vector<tools::BANK_SOUND> sounds = {
      pcm16_sound(blip(0.06, 1400, 1900, 6, 8000), false, RATE_22050, 10),
      pcm16_sound(blip(0.03, 900, 900, 8, 5000), false, RATE_22050, 10),
      pcm16_sound(blip(0.05, 2400, 600, 10, 12000), false, RATE_22050, 20),
      pcm16_sound(chime(660), false, RATE_22050, 10),
      pcm16_sound(chime(440), false, RATE_22050, 10),
      pcm16_sound(hum(2.0, 55, 1.5, 1760), false, RATE_11025, 1),
      pcm16_sound(hum(2.0, 62, 2.0, 1975), false, RATE_11025, 1),
      pcm16_sound(hum(2.0, 49, 1.0, 2093), false, RATE_11025, 1),
  };
  return tools::write_sound_bank(sounds);
}

}  // namespace ves::demo
