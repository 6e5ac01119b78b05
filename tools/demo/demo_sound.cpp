// The demo sounds and music: install/music.iff, and install/SFX.BNK, a sound
// bank on its own (the game's banks live in chunks of other files).
#include "tools/demo/demo_sound.h"

#include <cmath>
#include <string>

#include "tools/demo/demo_data.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::demo {

namespace {

constexpr double TWO_PI = 6.283185307179586;

int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

std::vector<int16_t> laser() {
  const int rate = 22050, n = rate * 3 / 10;
  std::vector<int16_t> v(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    phase += TWO_PI * (1800.0 - 1500.0 * t) / rate;
    v[size_t(i)] = clip(16000.0 * (1.0 - t) * (std::sin(phase) > 0 ? 1.0 : -1.0) * 0.6);
  }
  return v;
}

std::vector<int16_t> explosion() {
  const int rate = 22050, n = rate * 6 / 5;
  std::vector<int16_t> v(static_cast<size_t>(n));
  NOISE noise;
  double low = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    low += (noise.next() - low) * (0.25 - 0.2 * t);  // darker as it dies away
    v[size_t(i)] = clip(30000.0 * low * std::exp(-4.0 * t));
  }
  return v;
}

std::vector<uint8_t> click() {
  const int rate = 11025, n = rate / 25;
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / n;
    v[size_t(i)] = uint8_t(128 + std::lround(100.0 * (1.0 - t) * std::sin(TWO_PI * 900.0 * i / rate)));
  }
  return v;
}

// Two seconds of a low hum whose ends meet, left and right a little apart.
std::vector<int16_t> engine_hum() {
  const int rate = 22050, n = rate * 2;
  std::vector<int16_t> v(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    const double a = TWO_PI * 55.0 * i / rate, b = TWO_PI * 110.0 * i / rate;
    const double wobble = 1.0 + 0.2 * std::sin(TWO_PI * 2.0 * i / rate);
    v[size_t(i) * 2] = clip(9000.0 * wobble * (std::sin(a) + 0.4 * std::sin(b)));
    v[size_t(i) * 2 + 1] = clip(9000.0 * wobble * (std::sin(a + 0.3) + 0.4 * std::sin(b + 0.5)));
  }
  return v;
}

// The layers the flight's music variables bring in: drums on channel 9
// (silent until the cue's threat controller raises them) and a choir on
// channel 3 (swelling near a planet), eight bars over the key's root.
void add_flight_layers(tools::MIDI_TRACK& t, int key, uint32_t Q) {
  t.program(0, 3, 52);  // choir
  for (int bar = 0; bar < 8; ++bar) {
    const uint32_t at = uint32_t(bar) * 4 * Q;
    t.note(at, 3, key + 12, 50, 4 * Q - 8);
    t.note(at, 3, key + 19, 44, 4 * Q - 8);
    for (int beat = 0; beat < 4; ++beat) {
      const uint32_t b = at + uint32_t(beat) * Q;
      t.note(b, 9, beat % 2 ? 38 : 36, 100, Q / 4);  // kick and snare
      t.note(b, 9, 42, 70, Q / 4);                   // closed hat
      t.note(b + Q / 2, 9, 42, 56, Q / 4);
    }
  }
}

// "Gloamfall drift": eight bars in A minor at 100 beats a minute, a lead
// over a pad and a bass, chords Am F C G, twice.
tools::Bytes tune() {
  constexpr uint32_t Q = 96;  // ticks a quarter note
  tools::MIDI_TRACK t;
  t.name("Gloamfall drift");
  t.tempo(0, 600000);
  t.program(0, 0, 11);  // vibraphone
  t.program(0, 1, 89);  // warm pad
  t.program(0, 2, 38);  // synth bass
  t.control(0, 0, 7, 100);
  t.control(0, 1, 7, 70);
  t.control(0, 2, 7, 96);
  const int roots[4] = {57, 53, 48, 55};  // A F C G
  const int thirds[4] = {3, 4, 4, 4};
  for (int bar = 0; bar < 8; ++bar) {
    const uint32_t at = uint32_t(bar) * 4 * Q;
    const int root = roots[bar % 4];
    for (int k : {0, thirds[bar % 4], 7}) t.note(at, 1, root + k, 60, 4 * Q - 8);
    t.note(at, 2, root - 12, 96, Q + Q / 2);
    t.note(at + 2 * Q, 2, root - 12, 90, Q);
    t.note(at + 3 * Q, 2, root - 5, 84, Q - 8);
  }
  // The lead: (note, length in eighths), 0 for a rest; eight eighths a bar.
  const int lead[][2] = {
      {69, 3}, {72, 1}, {76, 2}, {74, 2},  {72, 3}, {69, 1}, {65, 4},
      {67, 2}, {72, 2}, {76, 3}, {74, 1},  {74, 4}, {71, 2}, {67, 2},
      {69, 3}, {72, 1}, {76, 2}, {79, 2},  {77, 3}, {76, 1}, {72, 4},
      {72, 2}, {76, 2}, {74, 2}, {71, 2},  {69, 6}, {0, 2},
  };
  uint32_t at = 0;
  for (const auto& n : lead) {
    const uint32_t len = uint32_t(n[1]) * Q / 2;
    if (n[0]) t.note(at, 0, n[0], 100, len - 6);
    at += len;
  }
  add_flight_layers(t, 57, Q);
  return tools::write_midi_file({t}, Q);
}

// The flight's tunes: a pulse in D minor at 120 beats a minute, eight bars
// of a bass ostinato under held strings and a bell motif; the second a
// fifth higher and slower.
tools::Bytes flight_tune(const char* name, int32_t key, uint32_t tempo) {
  constexpr uint32_t Q = 96;
  tools::MIDI_TRACK t;
  t.name(name);
  t.tempo(0, tempo);
  t.program(0, 0, 14);  // tubular bells
  t.program(0, 1, 49);  // strings
  t.program(0, 2, 39);  // synth bass
  t.control(0, 0, 7, 90);
  t.control(0, 1, 7, 64);
  t.control(0, 2, 7, 100);
  const int steps[4] = {0, -2, -4, -5};  // i VII VI V
  for (int bar = 0; bar < 8; ++bar) {
    const uint32_t at = uint32_t(bar) * 4 * Q;
    const int root = key + steps[bar % 4];
    for (int k : {0, 3, 7}) t.note(at, 1, root + k, 56, 4 * Q - 8);
    for (int e = 0; e < 8; ++e) t.note(at + uint32_t(e) * Q / 2, 2, root - 24 + (e % 4 == 3 ? 7 : 0), 92, Q / 2 - 6);
    if (bar % 2 == 0) {
      t.note(at, 0, root + 12, 84, Q);
      t.note(at + Q, 0, root + 15, 80, Q);
      t.note(at + 2 * Q, 0, root + 19, 88, 2 * Q - 8);
    }
  }
  add_flight_layers(t, key, Q);
  return tools::write_midi_file({t}, Q);
}

}  // namespace

tools::Bytes demo_effects_bank() {
  using tools::pcm16_sound;
  std::vector<tools::BANK_SOUND> sounds = {
      pcm16_sound(laser(), false, 1, 20),
      pcm16_sound(explosion(), false, 1, 40, true),
      tools::pcm8_sound(click(), false, false, 0, 10),
      pcm16_sound(engine_hum(), true, 1, 5, true),
  };
  return tools::write_sound_bank(sounds);
}

tools::MUSIC_FILE_SOURCE demo_music() {
  tools::MUSIC_FILE_SOURCE m;
  m.tracks = {tune(), flight_tune("Launch pulse", 62, 500000), flight_tune("Far lanes", 69, 600000)};
  // A flight plays cue 0, 1 or 2: script 2n with volume control, whose
  // controllers follow the flight's music variables 0-5, and 2n + 1 without.
  for (int cue = 0; cue < 3; ++cue) {
    const std::string track = "track " + std::to_string(cue + 1) + "\n";
    m.scripts.push_back(tools::assemble_music_script(track +
                                                     "volume 110\n"
                                                     "control 9 7 0 bind 0 10    # the drums follow the threat\n"
                                                     "control 1 91 0 bind 1 10   # the strings' reverb: a stranger\n"
                                                     "control 0 1 0 bind 2 10    # the bells' vibrato: an attacker near\n"
                                                     "control 2 74 64 bind 3 10  # the bass brightens as it closes\n"
                                                     "control 0 10 64 bind 4 10  # the bells pan with its height\n"
                                                     "control 3 7 0 bind 5 10    # the choir swells near a planet\n"
                                                     "start\n")
                            .words);
    m.scripts.push_back(tools::assemble_music_script(track + "start\n").words);
  }
  return m;
}

}  // namespace ves::demo

namespace {

void write_demo_sound(const ves::demo::Paths& paths) {
  ves::tools::write_file(paths.install + "/music.iff", ves::tools::write_music_iff(ves::demo::demo_music()));
  ves::tools::write_file(paths.install + "/SFX.BNK", ves::demo::demo_effects_bank());
}

}  // namespace

DEMO_STEP(sound, "sound", write_demo_sound);
