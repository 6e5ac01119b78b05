// One second of 44.1 kHz stereo output mixed from 8 voices, with three
// mixes of voices in turn (16-bit at 22050 Hz; 8-bit at 11025 Hz; 16-bit
// stereo at 44100 Hz and others, at different volumes and pans), against
// the same second mixed plainly (each output frame: every voice's two
// samples around its position, interpolated linearly as the mixer does,
// scaled by volume and pan, summed, then clamped), in paired runs
// (x_plain). core_percent is the mix's share of one core.
#include "platform/wail32/mixer.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A second is not a whole number of blocks: 44100 = 43 * 1024 + 68, so the mixer's last block
// holds 68 frames.
constexpr int RATE = 44100;
constexpr int BLOCK = 1024;
constexpr int VOICES = 8;

// Samples lie in data as raw bytes, low byte first, with left and right interleaved when stereo;
// plain_mix reads volume and pan on a scale of 0 to 127.
struct VOICE {
  std::vector<uint8_t> data;
  bool bits16, stereo;
  int32_t rate, volume, pan;
};

std::vector<std::vector<VOICE>> mixes() {
  ves::bench::SEQUENCE s{3};
  std::vector<std::vector<VOICE>> out(3);
  for (int m = 0; m < 3; ++m)
    for (int v = 0; v < VOICES; ++v) {
      VOICE voice;
      // Mix 1 is not purely 8-bit: voices 0, 3 and 6 stay 16-bit. In mix 2 the even voices are
      // stereo at 16537 Hz and the odd ones mono at 44100 Hz.
      voice.bits16 = m != 1 || v % 3 == 0;
      voice.stereo = m == 2 ? v % 2 == 0 : v % 4 == 1;
      voice.rate = m == 0 ? 22050 : m == 1 ? 11025 : (v % 2 ? 44100 : 16537);
      voice.volume = 40 + int32_t(s.next(88));
      voice.pan = int32_t(s.next(128));
      // Two seconds of sound per voice, so 88200 bytes for 16-bit mono at 22050 Hz; plain_mix,
      // reading one second from the start, never reaches the end.
      voice.data.resize(size_t(2) * size_t(voice.rate) * (voice.bits16 ? 2 : 1) * (voice.stereo ? 2 : 1));
      for (uint8_t& b : voice.data) b = uint8_t(s.next(256));
      out[size_t(m)].push_back(std::move(voice));
    }
  return out;
}

// The same second mixed plainly.
void plain_mix(const std::vector<VOICE>& voices, std::vector<int32_t>& mix, std::vector<int16_t>& out) {
  std::fill(mix.begin(), mix.end(), 0);
  for (const VOICE& v : voices) {
    const int channels = v.stereo ? 2 : 1, width = v.bits16 ? 2 : 1;
    const size_t frames = v.data.size() / size_t(channels * width);
    // Pan 0 is all left and 127 all right; volume 100 at pan 64 gives left 49 and right 50 after
    // truncation.
    const int32_t left = v.volume * (127 - v.pan) / 127, right = v.volume * v.pan / 127;
    auto value = [&](size_t at, int c) {
      const uint8_t* p = v.data.data() + (at * size_t(channels) + size_t(c)) * size_t(width);
      // 8-bit samples are unsigned around 128 and are widened to the 16-bit scale: 0 becomes
      // -32768 and 255 becomes 32512.
      return v.bits16 ? int32_t(int16_t(p[0] | (p[1] << 8))) : (int32_t(p[0]) - 128) << 8;
    };
    for (int f = 0; f < RATE; ++f) {
      // Worked out afresh from f, so no rounding error builds up; at 22050 Hz, f = 3 gives 1.5,
      // halfway between frames 1 and 2.
      const double position = double(f) * v.rate / RATE;
      const size_t at = size_t(position) % frames, next = at + 1 < frames ? at + 1 : at;
      const double frac = position - std::floor(position);
      int32_t sample[2];
      for (int c = 0; c < channels; ++c) {
        const int32_t a = value(at, c);
        sample[c] = a + int32_t((value(next, c) - a) * frac);
      }
      if (channels == 1) sample[1] = sample[0];
      mix[2 * size_t(f)] += sample[0] * left >> 7;
      mix[2 * size_t(f) + 1] += sample[1] * right >> 7;
    }
  }
  // Clamping waits until all voices are summed, so loud voices of opposite sign can still cancel
  // out.
  for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::clamp(mix[i], -32768, 32767));
}

void BM_MixOutputSecond(benchmark::State& state) {
  const auto all = mixes();
  std::vector<std::vector<wail32::SAMPLE_STATE>> states(all.size());
  auto start = [&] {
    for (size_t m = 0; m < all.size(); ++m) {
      states[m].assign(VOICES, {});
      for (int v = 0; v < VOICES; ++v) {
        const VOICE& voice = all[m][size_t(v)];
        wail32::SAMPLE_STATE& s = states[m][size_t(v)];
        wail32::reset_sample(s);
        // Bit 1 of the format marks stereo and bit 0 16-bit, so 16-bit stereo is 3.
        wail32::set_sample_type(s, (voice.stereo ? 2 : 0) | (voice.bits16 ? 1 : 0), voice.bits16 ? 1 : 0);
        wail32::set_sample_data(s, voice.data.data(), uint32_t(voice.data.size()));
        wail32::set_sample_rate(s, voice.rate);
        wail32::set_sample_volume(s, voice.volume);
        wail32::set_sample_pan(s, voice.pan);
        wail32::set_sample_loops(s, 0);
        wail32::start_sample(s);
      }
    }
  };
  // Called once, outside the timed runs: the mixer carries on from the state its last run left,
  // while plain_mix begins at frame 0 every time.
  start();
  std::vector<int32_t> block(2 * BLOCK), second(2 * RATE);
  std::vector<int16_t> out(2 * RATE);
  const auto p = ves::bench::paired_runs(
      state, "x_plain",
      [&] {
        for (auto& voices : states)
          for (int done = 0; done < RATE; done += BLOCK) {
            const int n = std::min(BLOCK, RATE - done);
            // The voices add into one shared block, so it is cleared once per block and not
            // between voices.
            std::fill(block.begin(), block.end(), 0);
            for (auto& s : voices) wail32::mix_sample(s, block.data(), n, RATE);
            // Offsets and counts double because each frame is a left and right pair.
            wail32::clamp_to_16(block.data(), out.data() + 2 * done, 2 * n);
            benchmark::DoNotOptimize(out.data());
          }
      },
      [&] {
        for (const auto& voices : all) {
          plain_mix(voices, second, out);
          benchmark::DoNotOptimize(out.data());
        }
      });
  // One run covers a second of each mix, hence the division by their number: 3 ms for all three
  // gives 0.1 percent.
  state.counters["core_percent"] = p.m_SubjectNs / double(all.size()) / 1e9 * 100;
}
BENCHMARK(BM_MixOutputSecond);

}  // namespace
