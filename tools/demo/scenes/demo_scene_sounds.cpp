// The spaceport's sounds, synthesised: wind, a chime, a door, a radar, a
// servo and a neon sign's hum.
#include <cmath>
#include <vector>

#include "tools/demo/scenes/demo_scenes.h"
#include "tools/demo/demo_sound.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::demo {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 2 * PI;
constexpr int RATE = 22050;

int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// A sound of the length from wave(t, f): t in seconds, f from 0 to 1.
template <class WAVE>
std::vector<int16_t> sound(double seconds, int rate, WAVE wave) {
  const int n = int(seconds * rate);
  std::vector<int16_t> v(size_t(n), 0);
  for (int i = 0; i < n; ++i) v[size_t(i)] = clip(wave(double(i) / rate, double(i) / n));
  return v;
}

// Noise through a low-pass that opens and closes, swelling and dying away.
std::vector<int16_t> wind() {
  NOISE noise{777};
  double low = 0, lower = 0;
  return sound(4.0, RATE, [&](double t, double f) {
    const double cut = 0.02 + 0.05 * (0.5 + 0.5 * std::sin(TWO_PI * t * 0.75));
    low += (noise.next() - low) * cut;
    lower += (low - lower) * cut;
    return 60000.0 * lower * std::sin(PI * f);
  });
}

// A bell: a few inharmonic partials decaying at their own rates.
std::vector<int16_t> chime() {
  const double partials[][3] = {{660, 1.0, 2.0}, {1650, 0.5, 3.5}, {2390, 0.3, 5.0}, {3120, 0.2, 7.0}};
  return sound(1.6, RATE, [&](double t, double) {
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(TWO_PI * p[0] * t) * std::exp(-p[2] * t);
    return 9000.0 * v * std::fmin(1.0, t * 400.0);
  });
}

// A hiss of air, 8-bit unsigned at 11025 Hz.
std::vector<uint8_t> door_hiss() {
  NOISE noise{31337};
  double high = 0;
  const std::vector<int16_t> v = sound(0.6, 11025, [&](double, double f) {
    const double n = noise.next();
    high = 0.6 * high + 0.4 * n;
    return 14000.0 * (n - high) * std::sin(PI * std::sqrt(f));
  });
  std::vector<uint8_t> out;
  for (int16_t s : v) out.push_back(uint8_t(128 + s / 256));
  return out;
}

std::vector<int16_t> radar_beep() {
  return sound(0.12, RATE, [](double t, double f) { return 10000.0 * std::sin(TWO_PI * 1320.0 * t) * (1.0 - f); });
}

// A motor winding up.
std::vector<int16_t> servo() {
  double phase = 0;
  return sound(0.4, RATE, [&](double, double f) {
    phase += TWO_PI * (180.0 + 260.0 * f) / RATE;
    return 7000.0 * (std::sin(phase) + 0.4 * std::sin(3 * phase)) * std::sin(PI * f);
  });
}

// One second of a 120 Hz hum with its harmonics: whole periods, so that it
// loops without a click.
std::vector<int16_t> neon_hum() {
  return sound(1.0, RATE, [](double t, double) {
    return 2500.0 * (std::sin(TWO_PI * 120 * t) + 0.5 * std::sin(TWO_PI * 240 * t) + 0.25 * std::sin(TWO_PI * 360 * t));
  });
}

}  // namespace

tools::Bytes demo_spaceport_bank() {
  using tools::pcm16_sound;
  return tools::write_sound_bank({
      pcm16_sound(wind(), false, 1, 5, true),
      pcm16_sound(chime(), false, 1, 8),
      tools::pcm8_sound(door_hiss(), false, false, 0, 10),
      pcm16_sound(radar_beep(), false, 1, 6),
      pcm16_sound(servo(), false, 1, 7),
      pcm16_sound(neon_hum(), false, 1, 4),
  });
}

}  // namespace ves::demo
