// Seconds of three tunes (four channels each, of other instruments, notes
// and tempo) played by the sequencer into FluidSynth with the system's
// General MIDI SoundFont, against the same events sent plainly (straight to
// the synthesiser, each at its frame, the output rendered between them), in
// paired runs (x_plain). core_percent is the sequenced tunes' share of one
// core.
#include "platform/wail32/synth.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

void render_second(wail32::SYNTH& s, wail32::SEQUENCE_STATE& sequence, std::vector<int32_t>& mix) {
  wail32::SEQUENCE_STATE* list[] = {&sequence};
  for (int done = 0; done < RATE; done += BLOCK) {
    const int n = std::min(BLOCK, RATE - done);
    std::fill(mix.begin(), mix.end(), 0);
    wail32::render_sequences(s, list, 1, mix.data(), n);
    benchmark::DoNotOptimize(mix.data());
  }
}

// A second of a tune played plainly: each event sent when the output
// reaches its frame.
void plain_second(wail32::SYNTH& s, const wail32::MIDI_SONG& song, std::vector<int32_t>& mix) {
  const std::vector<wail32::MIDI_EVENT>& e = song.m_events;
  size_t next = 0;
  for (int64_t done = 0; done < RATE;) {
    for (; next < e.size() && e[next].m_frame <= done; ++next) s.send(e[next].m_status, e[next].m_data_1, e[next].m_data_2);
    int64_t until = std::min<int64_t>(RATE, done + BLOCK);
    if (next < e.size()) until = std::min(until, e[next].m_frame);
    std::fill(mix.begin(), mix.end(), 0);
    s.render(mix.data(), int(until - done));
    benchmark::DoNotOptimize(mix.data());
    done = until;
  }
}

// Three tunes, a second of each in turn, through the sequencer against the
// same events sent plainly, in paired runs.
void BM_TuneSeconds(benchmark::State& state) {
  wail32::SYNTH& s = synth();
  s.reset();
  constexpr int TUNES = 3;
  std::shared_ptr<const wail32::MIDI_SONG> songs[TUNES];
  wail32::SEQUENCE_STATE sequences[TUNES];
  for (int k = 0; k < TUNES; ++k) {
    songs[k] = tune(k);
    wail32::init_sequence(sequences[k], songs[k]);
    wail32::set_sequence_loops(sequences[k], 0);
    wail32::start_sequence(sequences[k], s);
  }
  std::vector<int32_t> mix(2 * BLOCK);
  const auto p = ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (auto& sequence : sequences) render_second(s, sequence, mix);
      },
      [&] {
        for (const auto& song : songs) plain_second(s, *song, mix);
      });
  state.counters["core_percent"] = p.m_SubjectNs / TUNES / 1e9 * 100;
}
BENCHMARK(BM_TuneSeconds)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
