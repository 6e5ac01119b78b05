// A 640x480 palette movie (15 frames a second, 20 s, moving content) played
// on the calling thread from its file into 5-6-5 buffers (no display),
// against two baselines of the same run: its own length (x_realtime, the
// times faster than real time it plays; the goal is at least 20 on one
// core) and a plain memcpy of its 300 decoded frames (x_memcpy). Subject and
// baseline run in pairs, in turn, in the calling thread's processor time;
// each ratio is the median of the pairs' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "movie/movie_control.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/movie/movie_frames.h"

namespace {

using ves::tools::IndexedImage;

constexpr int32_t W = 640, H = 480, FPS = 15, FRAMES = 20 * FPS;
constexpr double LENGTH_NS = 20e9;

using ves::bench::median;
using ves::bench::thread_ns;

// Stars scrolling at three speeds, a planet sliding across and a few
// sprites crossing: content the encoder codes as motion, packed and raw
// blocks, with a key frame each second.
IndexedImage frame(int32_t t) {
  IndexedImage p;
  p.width = W;
  p.height = H;
  p.pixels.assign(size_t(W) * H, 0);
  uint32_t seed = 4242;
  for (int i = 0; i < 900; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int32_t speed = 1 + int32_t(seed >> 30), y = int32_t((seed >> 8) % H);
    seed = seed * 1103515245u + 12345u;
    const int32_t x = ((int32_t((seed >> 8) % W) - speed * t) % W + W) % W;
    p.pixels[size_t(y) * W + x] = uint8_t(200 + (seed >> 28));
  }
  const double cx = 760 - t * 3, cy = 240, r = 150;
  for (int32_t y = int32_t(cy - r); y < int32_t(cy + r); ++y)
    for (int32_t x = std::max(0, int32_t(cx - r)); x < std::min(W, int32_t(cx + r)); ++x) {
      const double dx = (x - cx) / r, dy = (y - cy) / r, q = dx * dx + dy * dy;
      if (q < 1) p.pixels[size_t(y) * W + x] = uint8_t(20 + int(100 * std::sqrt(1 - q) * (0.6 - 0.4 * dx)));
    }
  for (int s = 0; s < 6; ++s) {
    const int32_t sx = (s * 150 + t * (4 + s)) % (W + 64) - 64, sy = 40 + s * 70;
    for (int32_t y = sy; y < sy + 24; ++y)
      for (int32_t x = std::max(0, sx); x < std::min(W, sx + 48); ++x) p.pixels[size_t(y) * W + x] = uint8_t(130 + s * 8 + (x - sx) / 8);
  }
  return p;
}

struct BENCH_MOVIE {
  ves::tools::ScratchDir dir;
  std::vector<uint8_t> a = std::vector<uint8_t>(size_t(W) * H * 2), b = a;
  std::vector<std::vector<uint8_t>> decoded;  // each frame as the player left it
  ves::tools::MOVIE_STATS stats;

  BENCH_MOVIE() {
    ves::tools::MOVIE_SOURCE source;
    source.m_Palette.resize(256);
    for (int i = 0; i < 256; ++i) source.m_Palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    for (int32_t t = 0; t < FRAMES; ++t) source.m_Frames.push_back(frame(t));
    dir.write("bench.tgv", ves::tools::encode_movie(source, &stats));
  }

  // Plays the movie once; with keep, every decoded frame is kept.
  void play(bool keep) {
    static BENCH_MOVIE* self;
    self = this;
    MOVIE_CONTROL c;
    c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_KEEP_BRIGHTNESS | (keep ? MOVIE_FLAG_FRAME_CALLBACK : 0);
    c.m_Format = MOVIE_PIXEL_FORMAT{5, 6, 5, 11, 5, 0, 0xFFFF, 16};
    c.m_Brightness = 100;
    c.m_pCallerPictures[0] = a.data();
    c.m_pCallerPictures[1] = b.data();
    c.m_pFrameCallback = [](MOVIE_CONTROL* m) {
      self->decoded.emplace_back(m->m_pCallerPictures[0], m->m_pCallerPictures[0] + size_t(W) * H * 2);
      return int32_t(0);
    };
    movie_play("bench.tgv", nullptr, &c);
  }
};

BENCH_MOVIE& movie() {
  static BENCH_MOVIE m;
  return m;
}

void BM_PlayPaletteMovie640x480(benchmark::State& state) {
  BENCH_MOVIE& m = movie();
  m.decoded.clear();
  m.play(true);
  if (m.decoded.size() != size_t(FRAMES)) {
    state.SkipWithError("the movie did not decode every frame");
    return;
  }
  std::vector<uint8_t> target(size_t(W) * H * 2);
  auto copy_frames = [&] {
    for (const auto& f : m.decoded) {
      std::memcpy(target.data(), f.data(), f.size());
      benchmark::DoNotOptimize(target.data());
      benchmark::ClobberMemory();
    }
  };
  std::vector<double> play_ns, ratios;
  bool play_first = true;
  for (auto _ : state) {
    double p = 0, c = 0;
    for (int half = 0; half < 2; ++half) {
      const double t0 = thread_ns();
      if ((half == 0) == play_first)
        m.play(false);
      else
        copy_frames();
      ((half == 0) == play_first ? p : c) = thread_ns() - t0;
    }
    play_first = !play_first;
    play_ns.push_back(p);
    ratios.push_back(p / std::max(c, 1.0));
  }
  const double play = median(play_ns);
  state.counters["play_ms"] = play / 1e6;
  state.counters["x_realtime"] = LENGTH_NS / play;
  state.counters["x_memcpy"] = median(ratios);
  state.counters["key_frames"] = m.stats.m_KeyFrames;
  state.counters["delta_frames"] = m.stats.m_DeltaFrames;
}
BENCHMARK(BM_PlayPaletteMovie640x480)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
