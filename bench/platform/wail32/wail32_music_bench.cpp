// One second of a tune (four channels, eighth notes at 120 beats a minute)
// played by the sequencer into FluidSynth with the system's General MIDI
// SoundFont, against the synthesiser rendering the same second with no
// notes. Reported as a share of one core and as a ratio to the silent one.
#include "platform/wail32/synth.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int BLOCK = 1024;

double silent_ns = 0;


wail32::SYNTH& synth() {
  wail32::SYNTH* s = wail32::process_synth(RATE);
  if (!s) {
    std::fprintf(stderr, "wail32_music_bench: no General MIDI SoundFont\n");
    std::exit(1);
  }
  return *s;
}

// A second of music: a melody, a bass line, chords and a drum beat.
std::shared_ptr<const wail32::MIDI_SONG> tune() {
  auto song = std::make_shared<wail32::MIDI_SONG>();
  auto& e = song->m_events;
  e.push_back({0, 0xC0, 73, 0});
  e.push_back({0, 0xC1, 33, 0});
  e.push_back({0, 0xC2, 48, 0});
  const int melody[] = {72, 74, 76, 79, 76, 74, 72, 67};
  const int64_t eighth = RATE / 8;
  for (int i = 0; i < 8; ++i) {
    const int64_t at = i * eighth;
    e.push_back({at, 0x90, uint8_t(melody[i]), 96});
    e.push_back({at, 0x91, uint8_t(i < 4 ? 36 : 43), 100});
    e.push_back({at, 0x99, uint8_t(i % 2 ? 38 : 36), 110});
    if (i % 4 == 0)
      for (int k : {60, 64, 67}) e.push_back({at, 0x92, uint8_t(k), 70});
    e.push_back({at + eighth - 1, 0x80, uint8_t(melody[i]), 0});
    e.push_back({at + eighth - 1, 0x81, uint8_t(i < 4 ? 36 : 43), 0});
  }
  for (int k : {60, 64, 67}) e.push_back({RATE - 1, 0x82, uint8_t(k), 0});
  std::stable_sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.m_frame < b.m_frame; });
  song->m_length = RATE;
  return song;
}

void render_second(wail32::SYNTH& s, wail32::SEQUENCE_STATE* sequence, std::vector<int32_t>& mix) {
  wail32::SEQUENCE_STATE* list[] = {sequence};
  for (int done = 0; done < RATE; done += BLOCK) {
    const int n = std::min(BLOCK, RATE - done);
    std::fill(mix.begin(), mix.end(), 0);
    wail32::render_sequences(s, list, sequence ? 1 : 0, mix.data(), n);
    benchmark::DoNotOptimize(mix.data());
  }
}

void BM_SynthSilentSecond(benchmark::State& state) {
  wail32::SYNTH& s = synth();
  s.reset();
  std::vector<int32_t> mix(2 * BLOCK);
  silent_ns = ves::bench::cpu_timed_ns(state, [&] { render_second(s, nullptr, mix); });
}
BENCHMARK(BM_SynthSilentSecond)->Unit(benchmark::kMillisecond);

void BM_TuneSecond(benchmark::State& state) {
  wail32::SYNTH& s = synth();
  s.reset();
  wail32::SEQUENCE_STATE sequence;
  wail32::init_sequence(sequence, tune());
  wail32::set_sequence_loops(sequence, 0);
  wail32::start_sequence(sequence, s);
  std::vector<int32_t> mix(2 * BLOCK);
  const double ns = ves::bench::cpu_timed_ns(state, [&] { render_second(s, &sequence, mix); });
  state.counters["core_percent"] = ns / 1e9 * 100;
  if (silent_ns > 0) state.counters["x_silent"] = ns / silent_ns;
}
BENCHMARK(BM_TuneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
