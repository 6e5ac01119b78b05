// The demo's space sounds, synthesised here: one bank in two forms, SMP2 as
// 16-bit sounds at 22050 Hz and SMP1, for small memories, as 8-bit sounds at
// 11025 Hz. Entries the flight names: 1 the departure whoosh, 5 the engine
// hum (looped), 10 the mail alert, 16 the launch roar, 18 the afterburner
// roar (looped); the shots of the gun kinds (11-14, 20-22, the turrets'
// 22), a bolt's hit (19), a hit into the hull (9), the explosions (6-8),
// launches (15) and the warning (3) are told apart.
#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>

#include "tools/demo/demo_sound.h"
#include "tools/demo/space/demo_space_iff.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::demo {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// A sound as a function of time (seconds) and its length, in -1..1.
struct SYNTH {
  double m_Seconds;
  std::function<double(double)> m_Wave;
};

// A square-ish zap gliding down from one pitch to another.
SYNTH zap(double seconds, double from_hz, double to_hz) {
  auto phase = std::make_shared<double>(0.0);
  auto last = std::make_shared<double>(0.0);
  return {seconds, [=](double t) {
            const double u = t / seconds;
            *phase += TWO_PI * (from_hz + (to_hz - from_hz) * u) * (t - *last);
            *last = t;
            return 0.6 * (1.0 - u) * std::tanh(3.0 * std::sin(*phase));
          }};
}

// Filtered noise under an envelope: darker and longer for larger blasts.
SYNTH blast(double seconds, double darkness, uint32_t seed) {
  auto noise = std::make_shared<NOISE>();
  noise->m_State = seed;
  auto low = std::make_shared<double>(0.0);
  return {seconds, [=](double t) {
            const double u = t / seconds;
            *low += (noise->next() - *low) * (0.5 - darkness * 0.45) * (1.0 - 0.6 * u);
            return 1.6 * *low * std::exp(-3.0 * u) * std::fmin(1.0, t * 200.0);
          }};
}

// Noise swelling and fading, its colour sweeping up: a whoosh or a roar.
SYNTH whoosh(double seconds, double level, uint32_t seed) {
  auto noise = std::make_shared<NOISE>();
  noise->m_State = seed;
  auto low = std::make_shared<double>(0.0);
  return {seconds, [=](double t) {
            const double u = t / seconds;
            *low += (noise->next() - *low) * (0.05 + 0.3 * u);
            return level * 2.5 * *low * std::sin(3.14159265 * u);
          }};
}

// A steady hum whose partials make whole cycles, so that it loops without a
// seam.
SYNTH hum(double seconds, double base_hz, double level) {
  const double f = std::round(base_hz * seconds) / seconds;
  return {seconds, [=](double t) {
            return level * (0.6 * std::sin(TWO_PI * f * t) + 0.3 * std::sin(TWO_PI * 2 * f * t) +
                            0.1 * std::sin(TWO_PI * 3 * f * t));
          }};
}

// Beeps of the given pitches, one after the other.
SYNTH beeps(std::vector<double> pitches, double each) {
  return {each * double(pitches.size()), [=](double t) {
            const size_t k = std::min(pitches.size() - 1, size_t(t / each));
            const double local = t - double(k) * each;
            const double envelope = std::fmin(1.0, local * 400.0) * std::fmin(1.0, (each - local) * 60.0);
            return 0.5 * envelope * std::sin(TWO_PI * pitches[k] * local);
          }};
}

std::vector<SYNTH> space_synths() {
  return {
      zap(0.18, 2400, 900),           // 0 gun bolt
      whoosh(0.9, 0.7, 11),           // 1 departure
      blast(0.6, 0.3, 21),            // 2 small explosion
      beeps({1320, 990}, 0.09),       // 3 panel and incoming-missile warning
      whoosh(0.5, 0.6, 12),           // 4 missile launch
      hum(1.0, 55, 0.5),              // 5 engine hum
      blast(0.9, 0.5, 24),            // 6-8 explosions: a ship, a missile, a mine
      blast(1.3, 0.8, 22),            // 7
      blast(0.7, 0.2, 27),            // 8
      blast(0.35, 0.7, 28),           // 9 a hit through the shield into the hull
      beeps({880, 660, 880}, 0.15),   // 10 mail alert
      zap(0.12, 3200, 1800),          // 11 pulse gun
      zap(0.2, 1400, 600),            // 12 plasma gun
      zap(0.16, 2200, 1100),          // 13 ion gun
      zap(0.1, 4000, 3000),           // 14 flak gun
      whoosh(0.45, 0.8, 13),          // 15 missile and countermeasure launch
      whoosh(2.5, 0.9, 14),           // 16 launch roar
      zap(0.22, 1600, 500),           // 17 heavy gun
      hum(1.0, 82, 0.6),              // 18 afterburner
      blast(0.12, 0.0, 25),           // 19 a bolt's hit on a shield
      zap(0.25, 2600, 700),           // 20 scatter gun
      zap(0.3, 900, 200),             // 21 heavy ion gun
      zap(0.4, 600, 90),              // 22 turret guns
      whoosh(1.2, 0.8, 15),           // 23 jump
  };
}

std::vector<double> render(const SYNTH& s, int rate) {
  const size_t n = size_t(s.m_Seconds * rate);
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = std::fmax(-1.0, std::fmin(1.0, s.m_Wave(double(i) / rate)));
  return v;
}

}  // namespace

tools::Bytes space_sound_bank(bool small) {
  constexpr uint8_t RATE_11025 = 0, RATE_22050 = 1;
  std::vector<tools::BANK_SOUND> sounds;
  for (const SYNTH& s : space_synths()) {
    const std::vector<double> wave = render(s, small ? 11025 : 22050);
    if (small) {
      std::vector<uint8_t> bytes;
      for (double x : wave) bytes.push_back(uint8_t(std::lround(128.0 + 120.0 * x)));
      sounds.push_back(tools::pcm8_sound(bytes, false, false, RATE_11025, 5));
    } else {
      std::vector<int16_t> samples;
      for (double x : wave) samples.push_back(int16_t(std::lround(30000.0 * x)));
      sounds.push_back(tools::pcm16_sound(samples, false, RATE_22050, 5));
    }
  }
  return tools::write_sound_bank(sounds);
}

}  // namespace ves::demo
