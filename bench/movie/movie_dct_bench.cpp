// True-colour movie frames and sound decoding, each against a baseline of
// the same run (paired runs, the median of the per-pair ratios, processor
// time of the calling thread):
// - 640x480 kind 3 and kind 4 frames (quality 60, 15 a second, moving
//   content) decoded into 5-6-5 buffers: x_realtime, the times faster than
//   the frames last (the goal is at least 20 on one core), and x_palette,
//   their time over the same pictures as palette video;
// - the inverse transform against a plain double-precision one
//   (x_reference: how many times faster);
// - each sound codec's decoding: PCM against copying the decoded sound
//   (x_memcpy), the ADPCM codecs against the same decoded plainly (x_plain).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "bench/bench_plain_adpcm.h"
#include "bench/bench_timing.h"
#include "movie/movie_dct.h"
#include "movie/movie_pictures.h"
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "tools/common/quantise.h"
#include "tools/writers/movie/movie_dct_encoder.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::RgbImage;

constexpr int32_t W = 640, H = 480, FPS = 15, FRAMES = 30;
constexpr double LENGTH_NS = 1e9 * FRAMES / FPS;

// A sky gradient drifting down, a shaded planet sliding across and blocks
// crossing at their own speeds.
RgbImage picture(int32_t t) {
  RgbImage p{W, H, std::vector<uint8_t>(size_t(W) * H * 3)};
  const double cx = 520 - t * 6, cy = 240, r = 140;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* px = &p.rgb[(size_t(y) * W + x) * 3];
      const int32_t sky = (y + t * 2) % H;
      px[0] = uint8_t(10 + sky / 8);
      px[1] = uint8_t(20 + sky / 5);
      px[2] = uint8_t(60 + sky / 3);
      const double dx = (x - cx) / r, dy = (y - cy) / r, q = dx * dx + dy * dy;
      if (q < 1) {
        const double light = std::sqrt(1 - q) * (0.7 - 0.3 * dx);
        const bool band = std::sin(dy * 9 + dx) > 0.4;
        px[0] = uint8_t(light * (band ? 230 : 180));
        px[1] = uint8_t(light * (band ? 190 : 120));
        px[2] = uint8_t(light * 80);
      }
    }
  for (int s = 0; s < 5; ++s) {
    const int32_t sx = (s * 140 + t * (5 + s * 2)) % (W + 64) - 64, sy = 40 + s * 90;
    for (int32_t y = sy; y < sy + 32; ++y)
      for (int32_t x = std::max(0, sx); x < std::min(W, sx + 64); ++x) {
        uint8_t* px = &p.rgb[(size_t(y) * W + x) * 3];
        px[0] = uint8_t(200 - s * 30);
        px[1] = uint8_t(80 + (x - sx) * 2);
        px[2] = uint8_t(40 + s * 40);
      }
  }
  return p;
}

// Frames decoded one after another into two 5-6-5 buffers, as the player
// does with MOVIE_FLAG_NO_DISPLAY.
struct FRAME_DECODER {
  MOVIE_CONTROL control;
  MOVIE_STREAM stream;
  std::vector<uint8_t> a = std::vector<uint8_t>(size_t(W) * H * 2), b = a;
  FRAME_DECODER() {
    control.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_KEEP_BRIGHTNESS;
    control.m_Format = MOVIE_PIXEL_FORMAT{5, 6, 5, 11, 5, 0, 0xFFFF, 16};
    control.m_Brightness = 100;
    control.m_pCallerPictures[0] = a.data();
    control.m_pCallerPictures[1] = b.data();
    control.m_pStream = &stream;
    stream.m_pControl = &control;
    movie_build_colour_tables(&stream);
  }
  bool play(const std::vector<std::pair<uint8_t, Bytes>>& frames) {
    bool all = true;
    for (const auto& [kind, payload] : frames) {
      MOVIE_QUEUE_ENTRY e;
      e.m_pData = const_cast<uint8_t*>(payload.data());
      e.m_Size = uint32_t(payload.size());
      e.m_Kind = kind;
      all = movie_decode_frame(&stream, e) && all;
      movie_swap_pictures(&stream);
    }
    return all;
  }
};

struct MOVIES {
  std::vector<std::pair<uint8_t, Bytes>> kind3, kind4, palette;
  MOVIES() {
    std::vector<RgbImage> pictures;
    for (int32_t t = 0; t < FRAMES; ++t) pictures.push_back(picture(t));
    ves::tools::DctEncoder e3({3, 60, false}), e4({4, 60, false});
    for (const RgbImage& p : pictures) {
      kind3.emplace_back(3, e3.frame(p));
      kind4.emplace_back(4, e4.frame(p));
    }
    ves::tools::QUANTISED q = ves::tools::quantise(pictures);
    ves::tools::DeltaEncoder delta;
    for (size_t f = 0; f < q.pictures.size(); ++f) {
      std::optional<Bytes> d;
      if (f % FPS != 0) d = delta.delta(q.pictures[f]);
      if (d) {
        palette.emplace_back(2, std::move(*d));
      } else {
        palette.emplace_back(1, ves::tools::encode_key_frame(q.pictures[f], q.palette));
        delta.key(q.pictures[f]);
      }
    }
  }
};

MOVIES& movies() {
  static MOVIES m;
  return m;
}

void dct_frames(benchmark::State& state, const std::vector<std::pair<uint8_t, Bytes>>& frames) {
  FRAME_DECODER subject, palette;
  if (!subject.play(frames) || !palette.play(movies().palette)) {
    state.SkipWithError("a frame was not decoded");
    return;
  }
  double dct_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [] {}, [&] { subject.play(frames); }, [&] { palette.play(movies().palette); }, &dct_ns);
  size_t bytes = 0;
  for (const auto& f : frames) bytes += f.second.size();
  state.counters["x_realtime"] = LENGTH_NS / dct_ns;
  ves::bench::print_goal(state, "x_realtime", 20);
  state.counters["x_palette"] = ratio;
  state.counters["frame_ms"] = dct_ns / FRAMES / 1e6;
  state.counters["kbytes_a_frame"] = double(bytes) / FRAMES / 1024;
}

void BM_Kind3Frames640x480(benchmark::State& state) { dct_frames(state, movies().kind3); }
void BM_Kind4Frames640x480(benchmark::State& state) { dct_frames(state, movies().kind4); }
BENCHMARK(BM_Kind3Frames640x480)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kind4Frames640x480)->Iterations(9)->Unit(benchmark::kMillisecond);

// The inverse transform written plainly: the double-precision orthonormal
// 8x8 inverse of the dequantised block, halved.
void reference_idct(const double f[64], double out[64]) {
  static double basis[8][8];
  static const bool ready = [] {
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) basis[u][x] = (u ? 0.5 : std::sqrt(0.125)) * std::cos((2 * x + 1) * u * 3.141592653589793 / 16);
    return true;
  }();
  (void)ready;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) s += basis[u][y] * basis[v][x] * f[u * 8 + v];
      out[y * 8 + x] = s / 2;
    }
}

void BM_InverseTransform(benchmark::State& state) {
  constexpr int BLOCKS = 2000;
  std::mt19937 rng(5);
  int32_t quant[64];
  build_dct2_quant(60, quant);
  std::vector<std::array<int32_t, 64>> blocks(BLOCKS);
  std::vector<std::array<double, 64>> coefficients(BLOCKS);
  for (int b = 0; b < BLOCKS; ++b) {
    blocks[size_t(b)].fill(0);
    coefficients[size_t(b)].fill(0);
    for (int k = 0; k < 8; ++k) {
      const int at = k == 0 ? 0 : int(rng() % 20);
      const int32_t level = int32_t(rng() % 21) - 10;
      blocks[size_t(b)][size_t(at)] = level * quant[at];
      coefficients[size_t(b)][size_t((at % 8) * 8 + at / 8)] = double(level) * quant[at] / DCT_AAN_FACTORS[at];
    }
  }
  std::vector<std::array<int32_t, 64>> work = blocks;
  double out[64];
  const double ratio = ves::bench::paired_ratio(
      state, [&] { work = blocks; },
      [&] {
        for (auto& b : work) movie_idct(b.data());
        benchmark::DoNotOptimize(work.data());
      },
      [&] {
        for (const auto& c : coefficients) {
          reference_idct(c.data(), out);
          benchmark::DoNotOptimize(out);
        }
      });
  state.counters["x_reference"] = ratio > 0 ? 1 / ratio : 0;
}
BENCHMARK(BM_InverseTransform)->Iterations(15)->Unit(benchmark::kMillisecond);

// Predictive ADPCM written plainly: a chunk's four 16-bit states (left
// current and previous, right current and previous, after its count), then
// blocks of 28 stereo frames: the predictor pairs' indexes, the shifts, and
// a byte a frame, left in the high nibble. Each sample is the nibble scaled
// by its shift plus the two last samples weighted by the pair (in 1/256),
// rounded; an index past the four pairs gives silence. Returns the frames.
size_t plain_predictive(const uint8_t* p, size_t n, int16_t* out) {
  static constexpr int32_t K1[4] = {0, 240, 460, 392}, K2[4] = {0, 0, -208, -220};
  if (n < 12) return 0;
  int32_t current[2] = {int16_t(p[4] | p[5] << 8), int16_t(p[8] | p[9] << 8)};
  int32_t previous[2] = {int16_t(p[6] | p[7] << 8), int16_t(p[10] | p[11] << 8)};
  size_t frames = 0;
  for (size_t at = 12; at + 30 <= n; at += 30) {
    const uint8_t* b = p + at;
    const int32_t k[2] = {b[0] >> 4, b[0] & 15}, shift[2] = {b[1] >> 4, b[1] & 15};
    for (int i = 0; i < 28; ++i, ++frames)
      for (int c = 0; c < 2; ++c) {
        const int32_t nibble = c == 0 ? b[2 + i] >> 4 : b[2 + i] & 15;
        if (k[c] > 3) {
          *out++ = 0;
          continue;
        }
        const int64_t d = int64_t(nibble >= 8 ? nibble - 16 : nibble) * (int64_t(1) << (20 - shift[c]));
        const int64_t sum = d + int64_t(current[c]) * K1[k[c]] + int64_t(previous[c]) * K2[k[c]] + 128;
        const int32_t sample = int32_t(std::clamp<int64_t>(sum >> 8, -32768, 32767));
        previous[c] = current[c];
        current[c] = sample;
        *out++ = int16_t(sample);
      }
  }
  return 2 * frames;
}

// Three seconds of stereo sound at 22050 Hz (four different sounds in turn)
// in chunks of a frame time, of one codec, decoded into one buffer: PCM
// against copying the decoded bytes (x_memcpy), the ADPCM codecs against
// the same chunks decoded plainly (x_plain).
void sound_codec(benchmark::State& state, int32_t codec) {
  constexpr int32_t RATE = 22050, SECONDS = 3, CHUNK = RATE / FPS - RATE / FPS % 28;
  // Four sounds of 0.75 s in turn, left and right apart: a tone over a hum,
  // a swept chirp, an engine's drone and an explosion's decaying noise.
  std::vector<int16_t> frames;
  ves::bench::SEQUENCE noise{91};
  for (int32_t i = 0; i < RATE * SECONDS; ++i) {
    const double t = double(i % (RATE * 3 / 4)) / RATE, pi2 = 2 * 3.141592653589793;
    double l = 0, r = 0;
    switch (i / (RATE * 3 / 4) % 4) {
      case 0:
        l = 9000 * std::sin(pi2 * 440 * t) + 3000 * std::sin(pi2 * 60 * t);
        r = 7000 * std::sin(pi2 * 660 * t) + 3000 * std::sin(pi2 * 60 * t);
        break;
      case 1:
        l = 12000 * std::sin(pi2 * (300 + 2000 * t) * t) * (0.5 + 0.5 * std::sin(pi2 * 6 * t));
        r = l * 0.6;
        break;
      case 2:
        l = 8000 * std::sin(pi2 * 55 * t) + 4000 * std::sin(pi2 * 110 * t + 1) + double(noise.next(1500));
        r = 8000 * std::sin(pi2 * 56 * t) + 4000 * std::sin(pi2 * 112 * t) + double(noise.next(1500));
        break;
      default:
        l = (double(noise.next(32768)) - 16384) * 1.8 * std::exp(-t * 5);
        r = (double(noise.next(32768)) - 16384) * 1.8 * std::exp(-t * 5);
    }
    frames.insert(frames.end(), {int16_t(std::clamp(l, -32768.0, 32767.0)), int16_t(std::clamp(r, -32768.0, 32767.0))});
  }
  ves::tools::MovieWriter w;
  std::vector<std::pair<size_t, size_t>> chunks;  // payload offset and size
  for (int32_t at = 0; at + CHUNK <= RATE * SECONDS; at += CHUNK) {
    const size_t before = w.bytes().size();
    if (codec == MOVIE_CODEC_PCM)
      w.pcm_sound(frames.data() + 2 * at, CHUNK, 2);
    else if (codec == MOVIE_CODEC_PREDICTIVE)
      w.predictive_sound(frames.data() + 2 * at, CHUNK, 2);
    else
      w.ima_sound(frames.data() + 2 * at, CHUNK);
    chunks.emplace_back(before + 8, w.bytes().size() - before - 8);
  }
  const Bytes file = w.bytes();
  MOVIE_STREAM s;
  s.m_Format.m_Codec = codec;
  s.m_Format.m_Channels = 2;
  std::vector<uint8_t> out(size_t(RATE) * SECONDS * 4 + 65536), copy(out.size());
  size_t decoded = 0;
  auto decode = [&] {
    decoded = 0;
    for (const auto& [at, size] : chunks) decoded += movie_decode_sound(&s, &file[at], uint32_t(size), &out[decoded]);
    benchmark::DoNotOptimize(out.data());
  };
  decode();
  // The baseline: PCM copied; the ADPCM codecs decoded plainly, chunk by
  // chunk, into their own buffer, which must come out the same.
  auto baseline = [&] {
    if (codec == MOVIE_CODEC_PCM) {
      for (size_t at = 0; at < decoded; at += size_t(CHUNK) * 4) {
        const size_t n = std::min(size_t(CHUNK) * 4, decoded - at);
        std::memcpy(&copy[at], &out[at], n);
      }
    } else {
      auto* frames = reinterpret_cast<int16_t*>(copy.data());
      ves::bench::PLAIN_IMA ima;
      for (const auto& [at, size] : chunks) {
        if (codec == MOVIE_CODEC_IMA) {
          ves::bench::plain_ima_decode(&file[at], size, frames, true, ima);
          frames += 2 * size;
        } else {
          frames += plain_predictive(&file[at], size, frames);
        }
      }
    }
    benchmark::DoNotOptimize(copy.data());
  };
  baseline();
  if (std::memcmp(copy.data(), out.data(), decoded) != 0) {
    state.SkipWithError("the baseline's sound differs");
    return;
  }
  const double ratio = ves::bench::paired_ratio(state, [] {}, decode, baseline);
  state.counters[codec == MOVIE_CODEC_PCM ? "x_memcpy" : "x_plain"] = ratio;
  state.counters["decoded_kbytes"] = double(decoded) / 1024;
}

void BM_SoundPcm(benchmark::State& state) { sound_codec(state, MOVIE_CODEC_PCM); }
void BM_SoundPredictiveAdpcm(benchmark::State& state) { sound_codec(state, MOVIE_CODEC_PREDICTIVE); }
void BM_SoundImaAdpcm(benchmark::State& state) { sound_codec(state, MOVIE_CODEC_IMA); }
BENCHMARK(BM_SoundPcm)->Iterations(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundPredictiveAdpcm)->Iterations(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundImaAdpcm)->Iterations(31)->Unit(benchmark::kMicrosecond);

}  // namespace
