// LZ unpack of a 640x480 picture against a memcpy of its 307200 bytes; the
// unpack's time is reported as a ratio to the copy measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/data/lz_unpack.h"
#include "tools/writers/lz_pack.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

double copy_ns = 0;

// A scene-like picture: flat sky, gradients, a dithered disc and a noisy band.
std::vector<uint8_t> picture() {
  std::vector<uint8_t> p(WIDTH * HEIGHT);
  uint32_t x32 = 12345;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      x32 = x32 * 1103515245 + 12345;
      const int dx = x - 400, dy = y - 220;
      uint8_t v = uint8_t(32 + x / 20);
      if (y < 80) v = 16;
      else if (dx * dx + dy * dy < 120 * 120) v = uint8_t(64 + ((x + y) & 1) * 3 + (dy + 120) / 15);
      else if (y > 400) v = uint8_t(200 + ((x32 >> 16) & 15));
      p[y * WIDTH + x] = v;
    }
  return p;
}

void BM_CopyScreen(benchmark::State& state) {
  std::vector<uint8_t> src = picture(), dst(src.size());
  copy_ns = ves::bench::cpu_timed_ns(state, [&] {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_CopyScreen);

void BM_LzUnpackScreen(benchmark::State& state) {
  const std::vector<uint8_t> src = picture();
  const std::vector<uint8_t> packed = ves::tools::lz_pack(src);
  std::vector<uint8_t> dst(src.size());
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    ves::lz_unpack(packed.data(), packed.size(), dst.data(), dst.size(), 1);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
  if (dst != src) state.SkipWithError("unpacked picture differs");
  state.counters["packed_bytes"] = double(packed.size());
  if (copy_ns > 0) state.counters["x_memcpy"] = ns / copy_ns;
}
BENCHMARK(BM_LzUnpackScreen);

// In place, as the scene loader does it: the stream at the end of the frame
// buffer's 307200 + 10240 bytes.
void BM_LzUnpackScreenInPlace(benchmark::State& state) {
  const std::vector<uint8_t> src = picture();
  const std::vector<uint8_t> packed = ves::tools::lz_pack(src);
  std::vector<uint8_t> frame(src.size() + 10240);
  const size_t at = frame.size() - packed.size();
  const double ns = ves::bench::cpu_timed_ns(state, [&] {
    std::memcpy(frame.data() + at, packed.data(), packed.size());
    ves::lz_unpack_in_place(frame.data(), frame.size(), at, packed.size());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  });
  if (!std::equal(src.begin(), src.end(), frame.begin())) state.SkipWithError("unpacked picture differs");
  if (copy_ns > 0) state.counters["x_memcpy"] = ns / copy_ns;
}
BENCHMARK(BM_LzUnpackScreenInPlace);

}  // namespace
