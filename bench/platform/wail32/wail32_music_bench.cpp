// Seconds of three tunes (four channels each, of other instruments, notes
// and tempo) played by the sequencer into FluidSynth with the system's
// General MIDI SoundFont, against the synthesiser rendering as many seconds
// with no notes, in paired runs. Reported as a share of one core and as a
// ratio to the silent seconds (x_silent).
#include "platform/wail32/synth.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int BLOCK = 1024;

wail32::SYNTH& synth() {
  wail32::SYNTH* s = wail32::process_synth(RATE);
  if (!s) {
    std::fprintf(stderr, "wail32_music_bench: no General MIDI SoundFont\n");
    std::exit(1);
  }
  return *s;
}

// A second of music: a melody, a bass line, chords and a drum beat, each
// tune with other instruments, notes and tempo.
std::shared_ptr<const wail32::MIDI_SONG> tune(int k) {
  auto song = std::make_shared<wail32::MIDI_SONG>();
  auto& e = song->m_events;
  e.push_back({0, 0xC0, uint8_t(73 + 7 * k), 0});
  e.push_back({0, 0xC1, uint8_t(33 + k), 0});
  e.push_back({0, 0xC2, uint8_t(48 + 3 * k), 0});
  const int melody[] = {72, 74, 76, 79, 76, 74, 72, 67};
  const int notes = 8 + 4 * k;
  const int64_t step = RATE / notes;
  for (int i = 0; i < notes; ++i) {
    const int64_t at = i * step;
    const uint8_t m = uint8_t(melody[(i * (k + 1)) % 8] - 2 * k);
    e.push_back({at, 0x90, m, 96});
    e.push_back({at, 0x91, uint8_t(i < notes / 2 ? 36 : 43), 100});
    e.push_back({at, 0x99, uint8_t(i % 2 ? 38 : 36), 110});
    if (i % 4 == 0)
      for (int c : {60, 64, 67}) e.push_back({at, 0x92, uint8_t(c + k), 70});
    e.push_back({at + step - 1, 0x80, m, 0});
    e.push_back({at + step - 1, 0x81, uint8_t(i < notes / 2 ? 36 : 43), 0});
  }
  for (int c : {60, 64, 67}) e.push_back({RATE - 1, 0x82, uint8_t(c + k), 0});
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

// Three tunes, a second of each in turn, against the synthesiser rendering
// as many seconds with no notes, in paired runs.
void BM_TuneSeconds(benchmark::State& state) {
  wail32::SYNTH& s = synth();
  s.reset();
  constexpr int TUNES = 3;
  wail32::SEQUENCE_STATE sequences[TUNES];
  for (int k = 0; k < TUNES; ++k) {
    wail32::init_sequence(sequences[k], tune(k));
    wail32::set_sequence_loops(sequences[k], 0);
    wail32::start_sequence(sequences[k], s);
  }
  std::vector<int32_t> mix(2 * BLOCK);
  const auto p = ves::bench::paired_runs(
      state, "x_silent",
      [&] {
        for (auto& sequence : sequences) render_second(s, &sequence, mix);
      },
      [&] {
        for (int k = 0; k < TUNES; ++k) render_second(s, nullptr, mix);
      });
  state.counters["core_percent"] = p.m_SubjectNs / TUNES / 1e9 * 100;
}
BENCHMARK(BM_TuneSeconds)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
