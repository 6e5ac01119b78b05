// The whole-frame present against two baselines of the same run: a memcpy of
// the 614400-byte 16-bit frame, and a bare loop that converts the 307200
// pixels through COLOUR_TABLE into a plain buffer. Prints both ratios; the
// goal is at most 1.2 against the bare loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/display.h"

namespace {

// The variable exists only for its initialiser, which sets the environment before main runs and so
// before prepare calls start_display; the final 1 replaces a value already set.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

// The library may call a benchmark function several times while it settles the iteration count, so
// the flag keeps the set-up to one pass per process.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  start_display();
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  for (int i = 0; i < 256; ++i) {
    // The masks keep each component within 0 to 63; entry 100 becomes 36, 44, 60.
    const uint8_t rgb[3] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>((i * 3) & 63),
                            static_cast<uint8_t>((i * 7) & 63)};
    set_palette_entry(i, rgb);
  }
  uint32_t x = 12345;
  for (int i = 0; i < FRAME_PIXELS; ++i) {
    // The fixed seed gives the same noise in every run, and unsigned overflow wraps by definition.
    // The pixel comes from bits 16 to 23, as the low bits of such a generator repeat quickly.
    x = x * 1103515245u + 12345u;
    FRAME_BUFFER[i] = static_cast<uint8_t>(x >> 16);
  }
}

void BM_PresentFrame(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    benchmark::ClobberMemory();
  }
}

void BM_Memcpy(benchmark::State& state) {
  // Filling both buffers here keeps the first touch of their memory out of the timed loop.
  std::vector<uint8_t> src(FRAME_PIXELS * 2, 1), dst(FRAME_PIXELS * 2);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

void BM_BareTableLoop(benchmark::State& state) {
  // Needed here too, since a filter can leave BM_PresentFrame out.
  prepare();
  std::vector<uint16_t> dst(FRAME_PIXELS);
  for (auto _ : state) {
    const uint8_t* src = FRAME_BUFFER;
    uint16_t* out = dst.data();
    for (int i = 0; i < FRAME_PIXELS; ++i) out[i] = static_cast<uint16_t>(COLOUR_TABLE[src[i]]);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PresentFrame);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BareTableLoop);

// Prints the ratios of the mean times per frame after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Called as results arrive, so the times are kept until Finalize; all three benchmarks use the
  // same time unit, which cancels out in the ratios.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const double t = r.GetAdjustedRealTime();
      const std::string name = r.benchmark_name();
      if (name.find("PresentFrame") != std::string::npos) m_Present = t;
      if (name.find("Memcpy") != std::string::npos) m_Memcpy = t;
      if (name.find("BareTableLoop") != std::string::npos) m_Bare = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark that was filtered out leaves its time at 0, and then no ratio is printed, which
    // also avoids dividing by zero.
    if (m_Present > 0 && m_Memcpy > 0 && m_Bare > 0) {
      std::printf("present_frame / memcpy:    %.2f\n", m_Present / m_Memcpy);
      std::printf("present_frame / bare loop: %.2f (goal <= 1.2)\n", m_Present / m_Bare);
      std::printf("bare loop / memcpy:        %.2f\n", m_Bare / m_Memcpy);
    }
  }

 private:
  double m_Present = 0, m_Memcpy = 0, m_Bare = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
