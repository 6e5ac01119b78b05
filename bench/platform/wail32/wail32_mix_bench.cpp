// One second of 44.1 kHz stereo output mixed from 8 voices of 22050 Hz
// samples, against a copy of the same second of output bytes. The mix is
// reported as a share of one core (goal: under 0.5 %) and as a ratio to the
// copy measured in the same run.
#include "platform/wail32/mixer.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int BLOCK = 1024;
constexpr int VOICES = 8;

double copy_ns = 0;


void BM_CopyOutputSecond(benchmark::State& state) {
  std::vector<int16_t> src(2 * RATE, 7), dst(2 * RATE);
  copy_ns = ves::bench::cpu_timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size() * sizeof dst[0]);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyOutputSecond);

void BM_MixOutputSecond(benchmark::State& state) {
  // Two seconds of 16-bit samples each, mono and stereo, looping.
  std::vector<std::vector<uint8_t>> data(VOICES);
  std::vector<wail32::SAMPLE_STATE> voices(VOICES);
  for (int v = 0; v < VOICES; ++v) {
    const bool stereo = v % 2;
    data[v].resize(size_t(2) * 22050 * 2 * (stereo ? 2 : 1));
    for (size_t i = 0; i < data[v].size(); ++i) data[v][i] = uint8_t(i * (v + 3));
    wail32::SAMPLE_STATE& s = voices[v];
    wail32::reset_sample(s);
    wail32::set_sample_type(s, stereo ? 3 : 1, 1);
    wail32::set_sample_data(s, data[v].data(), uint32_t(data[v].size()));
    wail32::set_sample_rate(s, 22050);
    wail32::set_sample_volume(s, 100);
    wail32::set_sample_pan(s, 16 * v);
    wail32::set_sample_loops(s, 0);
    wail32::start_sample(s);
  }
  std::vector<int32_t> mix(2 * BLOCK);
  std::vector<int16_t> out(2 * BLOCK);
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    for (int done = 0; done < RATE; done += BLOCK) {
      const int n = std::min(BLOCK, RATE - done);
      std::fill(mix.begin(), mix.end(), 0);
      for (auto& s : voices) wail32::mix_sample(s, mix.data(), n, RATE);
      wail32::clamp_to_16(mix.data(), out.data(), 2 * n);
      benchmark::DoNotOptimize(out.data());
    }
  });
  state.counters["core_percent"] = ns / 1e9 * 100;
  if (copy_ns > 0) state.counters["x_copy"] = ns / copy_ns;
}
BENCHMARK(BM_MixOutputSecond);

}  // namespace
