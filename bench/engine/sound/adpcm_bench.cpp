// IMA ADPCM decoding of one voice's buffer (2048 packed bytes) of four
// different sounds in turn (a tone, an engine hum, a voice-like chirp and an
// explosion's noise), mono and stereo, against the same nibbles decoded
// plainly (the published algorithm, one nibble after the other, with its
// tables), in paired runs (x_plain).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_plain_adpcm.h"
#include "bench/bench_timing.h"
#include "engine/sound/adpcm.h"
#include "tools/writers/sound/adpcm_encoder.h"

namespace {

constexpr size_t PACKED = 2048;

std::vector<std::vector<uint8_t>> sounds(bool stereo) {
  const size_t samples = PACKED * 2;
  std::vector<std::vector<uint8_t>> out;
  ves::bench::SEQUENCE s{77};
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<int16_t> pcm(samples);
    for (size_t i = 0; i < samples; ++i) {
      const double t = double(i) / 22050.0;
      double v = 0;
      if (kind == 0) v = 15000 * std::sin(2 * M_PI * 440 * t);
      if (kind == 1) v = 8000 * std::sin(2 * M_PI * 55 * t) + 4000 * std::sin(2 * M_PI * 110 * t + 1);
      if (kind == 2) v = 12000 * std::sin(2 * M_PI * (300 + 2000 * t) * t) * (0.5 + 0.5 * std::sin(2 * M_PI * 6 * t));
      if (kind == 3) v = (double(s.next(32768)) - 16384) * 1.8 * std::exp(-t * 8);
      pcm[i] = int16_t(std::clamp(v, -32768.0, 32767.0));
    }
    out.push_back(stereo ? ves::tools::encode_ima_stereo(pcm.data(), samples / 2)
                         : ves::tools::encode_ima_mono(pcm.data(), samples));
  }
  return out;
}

void decode_sounds(benchmark::State& state, bool stereo) {
  const auto packed = sounds(stereo);
  std::vector<int16_t> out(PACKED * 2), plain(PACKED * 2);
  auto decode = [stereo](const std::vector<uint8_t>& p, std::vector<int16_t>& to) {
    IMA_STATE l, r;
    if (stereo)
      decode_ima_stereo(p.data(), PACKED, to.data(), l, r);
    else
      decode_ima_mono(p.data(), PACKED, to.data(), l);
  };
  auto decode_plainly = [stereo](const std::vector<uint8_t>& p, std::vector<int16_t>& to) {
    ves::bench::PLAIN_IMA fresh;
    ves::bench::plain_ima_decode(p.data(), PACKED, to.data(), stereo, fresh);
  };
  // Both decode every sound alike.
  for (const auto& p : packed) {
    decode(p, out);
    decode_plainly(p, plain);
    if (out != plain) {
      state.SkipWithError("the plain decoding differs");
      return;
    }
  }
  ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (const auto& p : packed) {
          decode(p, out);
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (const auto& p : packed) {
          decode_plainly(p, out);
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      });
}

void BM_DecodeAdpcmMono(benchmark::State& state) { decode_sounds(state, false); }
BENCHMARK(BM_DecodeAdpcmMono);

void BM_DecodeAdpcmStereo(benchmark::State& state) { decode_sounds(state, true); }
BENCHMARK(BM_DecodeAdpcmStereo);

}  // namespace
