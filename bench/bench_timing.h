// Shared by the benchmarks that report a ratio to a baseline measured in the
// same run: the mean wall time of one iteration of a benchmark's loop.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace ves::bench {

template <typename F>
double timed_ns(benchmark::State& state, F body) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / double(state.iterations());
}

// The same in the calling thread's processor time, for figures given as a
// share of one core on a machine that may be busy with other work.
template <typename F>
double cpu_timed_ns(benchmark::State& state, F body) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
  };
  const double t0 = now();
  for (auto _ : state) body();
  return (now() - t0) / double(state.iterations());
}

}  // namespace ves::bench
