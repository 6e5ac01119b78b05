// Shared by the benchmarks that report a ratio to a baseline measured in the
// same run: the mean wall time of one iteration of a benchmark's loop.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace ves::bench {

template <typename F>
double timed_ns(benchmark::State& state, F body) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / double(state.iterations());
}

}  // namespace ves::bench
