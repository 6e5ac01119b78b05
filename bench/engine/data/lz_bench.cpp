// LZ unpacking of sixteen different 640x480 scene pictures in turn (so that
// no branch pattern repeats from one picture to the next), against copying
// the same pictures with memcpy, in paired runs. GB_per_s is the unpacked
// output a second; goal at least 1.5. In place, as the scene loader does it
// (the stream at the end of the frame buffer's 307200 + 10240 bytes), both
// sides also copy each stream into place.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/data/lz_unpack.h"
#include "tools/writers/packing/lz_pack.h"

namespace {

// Packs the pictures once, then times unpacking them into a separate buffer and within the frame
// buffer that holds the stream. Both benchmarks share the same inputs and give paired_runs a
// subject and a memcpy baseline, each covering all the pictures. The output is checked outside the
// timed work, and report turns the subject's time into a rate.
constexpr int PICTURES = 16;
constexpr size_t SPARE = 10240;

struct Inputs {
  std::vector<std::vector<uint8_t>> pictures, packed;
  Inputs() {
    for (uint32_t k = 0; k < PICTURES; ++k) {
      // Picture and stream are pushed together, so index k means the same picture in both vectors;
      // the checks rely on that.
      pictures.push_back(ves::bench::scene_picture(k));
      packed.push_back(ves::tools::lz_pack(pictures.back()));
    }
  }
  size_t packed_bytes() const {
    size_t n = 0;
    for (const auto& p : packed) n += p.size();
    return n;
  }
};

const Inputs& inputs() {
  // Built on the first call and kept. Both benchmarks call this before paired_runs, so packing
  // stays out of the timings.
  static const Inputs in;
  return in;
}

void report(benchmark::State& state, const ves::bench::PAIRED& p) {
  const double bytes = double(PICTURES) * ves::bench::PICTURE_WIDTH * ves::bench::PICTURE_HEIGHT;
  // Bytes per nanosecond equal GB per second: 16 pictures of 307200 bytes, 4915200 in all, give
  // 1.5 when unpacked in 3276800 ns.
  state.counters["GB_per_s"] = p.m_SubjectNs > 0 ? bytes / p.m_SubjectNs : 0;
  ves::bench::print_goal(state, "GB_per_s", 1.5);
  state.counters["packed_bytes"] = double(inputs().packed_bytes()) / PICTURES;
}

void BM_LzUnpackPictures(benchmark::State& state) {
  const Inputs& in = inputs();
  // The pictures must share one size, as the memcpy below reads out.size() bytes from each.
  std::vector<uint8_t> out(in.pictures[0].size());
  bool same = true;
  const auto p = ves::bench::paired_runs(
      state, "x_memcpy",
      [&] {
        for (const auto& packed : in.packed) {
          ves::lz_unpack(packed.data(), packed.size(), out.data(), out.size(), 1);
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (const auto& picture : in.pictures) {
          std::memcpy(out.data(), picture.data(), out.size());
          benchmark::DoNotOptimize(out.data());
          benchmark::ClobberMemory();
        }
      });
  for (int k = 0; k < PICTURES; ++k) {
    ves::lz_unpack(in.packed[k].data(), in.packed[k].size(), out.data(), out.size(), 1);
    same = same && out == in.pictures[k];
  }
  if (!same) state.SkipWithError("unpacked picture differs");
  report(state, p);
}
BENCHMARK(BM_LzUnpackPictures);

void BM_LzUnpackPicturesInPlace(benchmark::State& state) {
  const Inputs& in = inputs();
  std::vector<uint8_t> frame(in.pictures[0].size() + SPARE);
  const auto p = ves::bench::paired_runs(
      state, "x_memcpy",
      [&] {
        for (const auto& packed : in.packed) {
          // The stream ends flush with the buffer: 200000 packed bytes in a frame of 317440 start
          // at 117440.
          const size_t at = frame.size() - packed.size();
          std::memcpy(frame.data() + at, packed.data(), packed.size());
          ves::lz_unpack_in_place(frame.data(), frame.size(), at, packed.size());
          benchmark::DoNotOptimize(frame.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int k = 0; k < PICTURES; ++k) {
          const auto& packed = in.packed[size_t(k)];
          std::memcpy(frame.data() + frame.size() - packed.size(), packed.data(), packed.size());
          std::memcpy(frame.data(), in.pictures[size_t(k)].data(), in.pictures[size_t(k)].size());
          benchmark::DoNotOptimize(frame.data());
          benchmark::ClobberMemory();
        }
      });
  // Loaded and unpacked afresh, since the baseline writes to the same frame. The compare covers
  // the last picture and stops at its end, leaving out the spare bytes.
  const auto& last = in.packed.back();
  std::memcpy(frame.data() + frame.size() - last.size(), last.data(), last.size());
  ves::lz_unpack_in_place(frame.data(), frame.size(), frame.size() - last.size(), last.size());
  if (!std::equal(in.pictures.back().begin(), in.pictures.back().end(), frame.begin()))
    state.SkipWithError("unpacked picture differs");
  report(state, p);
}
BENCHMARK(BM_LzUnpackPicturesInPlace);

}  // namespace
