// Two 640x480 palette movies (15 frames a second, 10 s each, of other
// content: stars, a planet and sprites over black; a pan across a painted
// scene with sprites crossing it) played in turn on the calling thread from
// their files into 5-6-5 buffers (no display), against three measures of
// the same run: their length (x_realtime, the times faster than real time
// they play: their 20 s over the median play time; the goal, printed as
// x_realtime_goal, is at least 20 on one core), the same movies played
// plainly (x_plain; see PLAIN_PLAYER), checked to show the same 300 frames,
// and a memcpy of those 300 decoded frames (x_memcpy, the times longer the
// play takes; no goal). Subject and baseline run in pairs, in turn (the
// order swapped every other pair), in the calling thread's processor time;
// x_plain and x_memcpy are medians of the per-pair ratios
// (bench/bench_timing.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/data/lz_unpack.h"
#include "movie/movie_control.h"
#include "movie/movie_stream.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/movie/movie_frames.h"

namespace {

using ves::tools::IndexedImage;

constexpr int32_t W = 640, H = 480, FPS = 15, MOVIES = 2, FRAMES = 10 * FPS;
constexpr double LENGTH_NS = 1e9 * MOVIES * FRAMES / FPS;

// Stars scrolling at three speeds, a planet sliding across and a few
// sprites crossing: content the encoder codes as motion, packed and raw
// blocks, with a key frame each second.
IndexedImage stars_frame(int32_t t) {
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

// A slow pan across a painted scene twice the screen's width, with two
// sprites crossing it: every block moves with the pan, but the sprites'
// blocks, which move their own ways.
IndexedImage pan_frame(int32_t t) {
  static const std::vector<uint8_t> scene = ves::bench::scene_picture(500, 2 * W, H);
  static const std::vector<uint8_t> sprites[2] = {ves::bench::sprite_picture(1, 96, 64),
                                                   ves::bench::sprite_picture(2, 64, 48)};
  IndexedImage p;
  p.width = W;
  p.height = H;
  p.pixels.resize(size_t(W) * H);
  const int32_t left = t * 4;
  for (int32_t y = 0; y < H; ++y) std::copy_n(&scene[size_t(y) * 2 * W + left], W, &p.pixels[size_t(y) * W]);
  const int32_t at[2][2] = {{t * 5 - 96, 300 - t / 2}, {W - t * 3, 80 + t}};
  const int32_t size[2][2] = {{96, 64}, {64, 48}};
  for (int s = 0; s < 2; ++s)
    for (int32_t y = 0; y < size[s][1]; ++y)
      for (int32_t x = 0; x < size[s][0]; ++x) {
        const int32_t sx = at[s][0] + x, sy = at[s][1] + y;
        const uint8_t c = sprites[s][size_t(y) * size[s][0] + x];
        if (c && sx >= 0 && sx < W && sy >= 0 && sy < H) p.pixels[size_t(sy) * W + sx] = c;
      }
  return p;
}

struct BENCH_MOVIE {
  ves::tools::ScratchDir dir;
  std::vector<uint8_t> a = std::vector<uint8_t>(size_t(W) * H * 2), b = a;
  std::vector<std::vector<uint8_t>> decoded;  // each frame as the player left it
  ves::tools::MOVIE_STATS stats;

  static std::string name(int k) { return "bench" + std::to_string(k) + ".tgv"; }

  BENCH_MOVIE() {
    for (int k = 0; k < MOVIES; ++k) {
      ves::tools::MOVIE_SOURCE source;
      source.m_Palette.resize(256);
      for (int i = 0; i < 256; ++i)
        source.m_Palette[size_t(i)] = {uint8_t(i), uint8_t(k ? i * 5 : 255 - i), uint8_t(k ? 255 - i : i * 3)};
      for (int32_t t = 0; t < FRAMES; ++t) source.m_Frames.push_back(k ? pan_frame(t) : stars_frame(t));
      ves::tools::MOVIE_STATS s;
      dir.write(name(k), ves::tools::encode_movie(source, &s));
      stats.m_KeyFrames += s.m_KeyFrames;
      stats.m_DeltaFrames += s.m_DeltaFrames;
    }
  }

  // Plays the movies once each; with keep, every decoded frame is kept.
  void play(bool keep) {
    static BENCH_MOVIE* self;
    self = this;
    for (int k = 0; k < MOVIES; ++k) {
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
      movie_play(name(k).c_str(), nullptr, &c);
    }
  }
};

// The same movies played plainly: each file read whole, its chunks walked,
// and each video frame decoded by the format's description into an index
// picture, then converted through the key frame's palette into 5-6-5 in one
// of two buffers in turn. Key frames: the palette, then an LZ stream of the
// picture. Delta frames: motion vectors (pairs of signed 10-bit fields),
// raw blocks, packed blocks (4 colours and 2-bit selectors), then a vector
// a 4x4 block (b bits each; none: the last frame's again) that copies the
// block from the previous picture displaced by a motion vector, or takes a
// block of the table.
struct PLAIN_PLAYER {
  std::vector<uint8_t> current, previous;  // index pictures
  std::vector<int32_t> vectors;            // a block's vector, kept for b = 0
  uint16_t palette[256] = {};
  std::vector<uint8_t> out[2] = {std::vector<uint8_t>(size_t(W) * H * 2), std::vector<uint8_t>(size_t(W) * H * 2)};
  int which = 0;
  std::vector<std::vector<uint8_t>>* keep = nullptr;

  // n bits of a little-endian bit stream from bit position at, lowest first.
  static uint32_t bits(const uint8_t* data, uint64_t& at, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k, ++at) v |= uint32_t((data[at >> 3] >> (at & 7)) & 1) << k;
    return v;
  }

  void key(const uint8_t* p, uint32_t size) {
    const int32_t width = p[0] | p[1] << 8, height = p[2] | p[3] << 8, count = p[6] | p[7] << 8;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* rgb = p + 12 + 3 * i;
      palette[i] = uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
    }
    current.assign(size_t(width) * height, 0);
    previous.assign(current.size(), 0);
    vectors.assign(current.size() / 16, 0);
    const uint32_t at = 12 + 3 * uint32_t(count);
    ves::lz_unpack(p + at, size - at, current.data(), current.size(), 1);
  }

  void delta(const uint8_t* p) {
    const int32_t m = p[0] | p[1] << 8, r = p[2] | p[3] << 8, packed = p[4] | p[5] << 8, b = p[6] | p[7] << 8;
    std::vector<int32_t> dx(static_cast<size_t>(m)), dy(static_cast<size_t>(m));
    uint64_t at = 0;
    for (int32_t i = 0; i < m; ++i) {
      dx[size_t(i)] = int32_t(bits(p + 12, at, 10) << 22) >> 22;
      dy[size_t(i)] = int32_t(bits(p + 12, at, 10) << 22) >> 22;
    }
    const uint8_t* raw = p + 12 + (size_t(m) * 20 + 31) / 32 * 4;
    const uint8_t* pairs = raw + 16 * size_t(r);
    std::vector<uint8_t> table(16 * size_t(r + packed));
    std::copy_n(raw, 16 * size_t(r), table.begin());
    for (int32_t i = 0; i < packed; ++i) {
      const uint8_t* block = pairs + 8 * size_t(i);
      const uint32_t selector = uint32_t(block[4] | block[5] << 8 | block[6] << 16) | uint32_t(block[7]) << 24;
      for (int k = 0; k < 16; ++k) table[16 * size_t(r + i) + size_t(k)] = block[(selector >> (30 - 2 * k)) & 3];
    }
    const uint8_t* codes = pairs + 8 * size_t(packed);
    at = 0;
    if (b > 0)
      for (int32_t& v : vectors) v = int32_t(bits(codes, at, b));
    std::swap(current, previous);
    for (size_t i = 0; i < vectors.size(); ++i) {
      const int32_t x = int32_t(i % (W / 4)) * 4, y = int32_t(i / (W / 4)) * 4, v = vectors[i];
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
          current[size_t(y + row) * W + size_t(x + col)] =
              v < m ? previous[size_t((y + row) * W + x + col + dy[size_t(v)] * W + dx[size_t(v)])]
                    : table[16 * size_t(v - m) + size_t(row * 4 + col)];
    }
  }

  void show() {
    auto* pixels = reinterpret_cast<uint16_t*>(out[which].data());
    for (size_t i = 0; i < current.size(); ++i) pixels[i] = palette[current[i]];
    if (keep) keep->push_back(out[which]);
    which ^= 1;
  }

  void play(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.insert(file.end(), buffer, buffer + n);
    std::fclose(f);
    for (size_t at = 0; at + 8 <= file.size();) {
      const uint8_t* chunk = file.data() + at;
      const uint32_t size = uint32_t(chunk[4] | chunk[5] << 8 | chunk[6] << 16) | uint32_t(chunk[7]) << 24;
      if (size < 8 || size > file.size() - at) break;
      const MOVIE_TAG tag = movie_tag(chunk);
      if (tag.m_Kind == MOVIE_TAG_KIND::End) break;
      if (tag.m_Kind == MOVIE_TAG_KIND::Video && (tag.m_FrameKind == 1 || tag.m_FrameKind == 2)) {
        if (tag.m_FrameKind == 1)
          key(chunk + 8, size - 8);
        else
          delta(chunk + 8);
        show();
      }
      at += size;
    }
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
  if (m.decoded.size() != size_t(MOVIES * FRAMES)) {
    state.SkipWithError("the movies did not decode every frame");
    return;
  }
  // The plain player shows the same frames.
  PLAIN_PLAYER plain;
  std::vector<std::vector<uint8_t>> shown;
  plain.keep = &shown;
  for (int k = 0; k < MOVIES; ++k) plain.play(m.dir.file(BENCH_MOVIE::name(k)));
  plain.keep = nullptr;
  if (shown != m.decoded) {
    state.SkipWithError("the plain player shows other frames");
    return;
  }
  double play_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [] {}, [&] { m.play(false); },
      [&] {
        for (int k = 0; k < MOVIES; ++k) plain.play(m.dir.file(BENCH_MOVIE::name(k)));
        benchmark::DoNotOptimize(plain.out[0].data());
        benchmark::ClobberMemory();
      },
      &play_ns);
  state.counters["play_ms"] = play_ns / 1e6;
  state.counters["x_realtime"] = LENGTH_NS / play_ns;
  ves::bench::print_goal(state, "x_realtime", 20);
  state.counters["x_plain"] = ratio;
  // Against copying the decoded frames (all 300, into the two buffers in
  // turn): pairs of their own, the order swapped every other pair.
  std::vector<double> copies;
  for (int pair = 0; pair < 9; ++pair) {
    const auto copy_all = [&] {
      for (size_t f = 0; f < m.decoded.size(); ++f)
        std::memcpy((f % 2 ? m.b : m.a).data(), m.decoded[f].data(), m.decoded[f].size());
      benchmark::DoNotOptimize(m.a.data());
      benchmark::ClobberMemory();
    };
    double played = 0, copied = 0;
    for (int k = 0; k < 2; ++k) {
      if ((pair % 2 == 0) == (k == 0))
        played = ves::bench::cpu_timed_once([&] { m.play(false); });
      else
        copied = ves::bench::cpu_timed_once(copy_all);
    }
    copies.push_back(copied > 0 ? played / copied : 0);
  }
  state.counters["x_memcpy"] = ves::bench::median(copies);
  state.counters["key_frames"] = m.stats.m_KeyFrames;
  state.counters["delta_frames"] = m.stats.m_DeltaFrames;
}
BENCHMARK(BM_PlayPaletteMovie640x480)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
