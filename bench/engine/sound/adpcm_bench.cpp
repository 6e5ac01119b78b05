// Decoding IMA ADPCM against copying the same number of PCM bytes: one
// voice's buffer, 2048 packed bytes to 8192 output bytes. The decode reports
// its time as a ratio to the copy measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/sound/adpcm.h"
#include "tools/writers/adpcm_encoder.h"

namespace {

constexpr size_t PACKED = 2048;
constexpr size_t OUT_SAMPLES = PACKED * 2;

double copy_ns_per_buffer = 0;

std::vector<uint8_t> packed_tone() {
  std::vector<int16_t> pcm(OUT_SAMPLES);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(15000 * std::sin(double(i) / 7.3));
  return ves::tools::encode_ima_mono(pcm.data(), pcm.size());
}

void BM_CopyPcm(benchmark::State& state) {
  std::vector<int16_t> src(OUT_SAMPLES, 3), dst(OUT_SAMPLES);
  copy_ns_per_buffer = ves::bench::timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), OUT_SAMPLES * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(OUT_SAMPLES * 2));
}
BENCHMARK(BM_CopyPcm);

void BM_DecodeAdpcmMono(benchmark::State& state) {
  const std::vector<uint8_t> packed = packed_tone();
  std::vector<int16_t> out(OUT_SAMPLES);
  const double ns = ves::bench::timed_ns(state, [&] {
    IMA_STATE s;
    decode_ima_mono(packed.data(), PACKED, out.data(), s);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(OUT_SAMPLES * 2));
  if (copy_ns_per_buffer > 0) state.counters["x_copy"] = ns / copy_ns_per_buffer;
}
BENCHMARK(BM_DecodeAdpcmMono);

void BM_DecodeAdpcmStereo(benchmark::State& state) {
  const std::vector<uint8_t> packed = packed_tone();
  std::vector<int16_t> out(OUT_SAMPLES);
  const double ns = ves::bench::timed_ns(state, [&] {
    IMA_STATE l, r;
    decode_ima_stereo(packed.data(), PACKED, out.data(), l, r);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(OUT_SAMPLES * 2));
  if (copy_ns_per_buffer > 0) state.counters["x_copy"] = ns / copy_ns_per_buffer;
}
BENCHMARK(BM_DecodeAdpcmStereo);

}  // namespace
