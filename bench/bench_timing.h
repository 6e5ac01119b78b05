// Shared by the benchmarks that report a ratio to a baseline measured in the
// same run: the mean wall time of one iteration of a benchmark's loop.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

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

// One call of body, timed in the calling thread's processor time.
template <typename F>
double cpu_timed_once(F body) {
  timespec t0{}, t1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  body();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return double(t1.tv_sec - t0.tv_sec) * 1e9 + double(t1.tv_nsec - t0.tv_nsec);
}

// Paired runs: each iteration of the benchmark's loop runs prepare (not
// timed), the subject, prepare again and the baseline, alternating which
// goes first, each timed in processor time; the result is the median of the
// per-pair ratios subject / baseline. The medians of each side's times go
// to the out parameters.
template <typename P, typename S, typename B>
double paired_ratio(benchmark::State& state, P prepare, S subject, B baseline, double* subject_ns = nullptr,
                    double* baseline_ns = nullptr) {
  std::vector<double> ratios, subjects, baselines;
  auto time = [](auto&& body) { return cpu_timed_once(body); };
  bool subject_first = true;
  for (auto _ : state) {
    double s = 0, b = 0;
    for (int k = 0; k < 2; ++k) {
      prepare();
      if (subject_first == (k == 0))
        s = time(subject);
      else
        b = time(baseline);
    }
    subject_first = !subject_first;
    subjects.push_back(s);
    baselines.push_back(b);
    ratios.push_back(b > 0 ? s / b : 0);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  if (subject_ns) *subject_ns = median(subjects);
  if (baseline_ns) *baseline_ns = median(baselines);
  return median(ratios);
}

}  // namespace ves::bench
