// Paired runs, shared by every benchmark that reports a ratio to a baseline:
// the subject and a baseline doing the same work plainly run in turn, one
// pair per iteration of the benchmark's loop (the order swapped every other
// pair), each timed in the calling thread's processor time. The ratio is the
// median of the per-pair ratios, so a machine busy with other work moves both
// halves of a pair alike and cannot swing it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace ves::bench {

inline double thread_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// One call of body, timed in the calling thread's processor time.
template <typename F>
double cpu_timed_once(F body) {
  const double t0 = thread_ns();
  body();
  return thread_ns() - t0;
}

// Paired runs with a step before each run that is not timed: each iteration
// of the benchmark's loop runs prepare, the subject, prepare again and the
// baseline, alternating which goes first. Returns the median of the
// per-pair ratios subject / baseline; the medians of each side's times go to
// the out parameters.
template <typename P, typename S, typename B>
double paired_ratio(benchmark::State& state, P prepare, S subject, B baseline, double* subject_ns = nullptr,
                    double* baseline_ns = nullptr) {
  std::vector<double> ratios, subjects, baselines;
  bool subject_first = true;
  for (auto _ : state) {
    double s = 0, b = 0;
    for (int k = 0; k < 2; ++k) {
      prepare();
      if (subject_first == (k == 0))
        s = cpu_timed_once(subject);
      else
        b = cpu_timed_once(baseline);
    }
    subject_first = !subject_first;
    subjects.push_back(s);
    baselines.push_back(b);
    ratios.push_back(b > 0 ? s / b : 0);
  }
  if (subject_ns) *subject_ns = median(subjects);
  if (baseline_ns) *baseline_ns = median(baselines);
  return median(ratios);
}

struct PAIRED {
  double m_SubjectNs = 0;   // median time of one subject run
  double m_BaselineNs = 0;  // median time of one baseline run
  double m_Ratio = 0;       // median of the per-pair ratios subject / baseline
};

// A run shorter than this is repeated within its half of the pair, so that
// the clock's grain does not count.
constexpr double MIN_RUN_NS = 200e3;

template <typename F>
int64_t repeats_for(F& body) {
  body();  // warm: caches, first-touched pages, lazy set-up
  // Doubled until the clock's grain is small beside the time taken.
  for (int64_t n = 1;; n *= 2) {
    const double t0 = thread_ns();
    for (int64_t i = 0; i < n; ++i) body();
    const double took = thread_ns() - t0;
    if (took >= MIN_RUN_NS / 4) return std::max<int64_t>(1, int64_t(double(n) * MIN_RUN_NS / took));
  }
}

template <typename F>
double time_run(F& body, int64_t repeats) {
  const double t0 = thread_ns();
  for (int64_t i = 0; i < repeats; ++i) body();
  return (thread_ns() - t0) / double(repeats);
}

// Paired runs of a subject and a baseline that need no preparing: each side
// is repeated within its half of a pair until it lasts MIN_RUN_NS. The Time
// column is that of a whole pair; the counters give the medians of one
// subject run (subject_ns) and one baseline run (baseline_ns), the number
// of pairs, and the ratio under the name given. Returns the medians for
// counters of the caller's own (throughput and the like).
template <typename S, typename B>
PAIRED paired_runs(benchmark::State& state, const std::string& ratio_name, S subject, B baseline) {
  const int64_t subject_repeats = repeats_for(subject);
  const int64_t baseline_repeats = repeats_for(baseline);
  std::vector<double> subject_ns, baseline_ns, ratios;
  bool subject_first = true;
  for (auto _ : state) {
    double s, b;
    if (subject_first) {
      s = time_run(subject, subject_repeats);
      b = time_run(baseline, baseline_repeats);
    } else {
      b = time_run(baseline, baseline_repeats);
      s = time_run(subject, subject_repeats);
    }
    subject_first = !subject_first;
    subject_ns.push_back(s);
    baseline_ns.push_back(b);
    ratios.push_back(s / std::max(b, 1e-3));
  }
  const PAIRED p{median(subject_ns), median(baseline_ns), median(ratios)};
  state.counters["subject_ns"] = p.m_SubjectNs;
  state.counters["baseline_ns"] = p.m_BaselineNs;
  state.counters["pairs"] = double(ratios.size());
  state.counters[ratio_name] = p.m_Ratio;
  return p;
}

// A goal printed beside the figure it bounds, as the counter <figure>_goal
// (whether it is a most or a least is said where the benchmark is described).
inline void print_goal(benchmark::State& state, const std::string& figure, double goal) {
  state.counters[figure + "_goal"] = goal;
}

// A fixed pseudo-random sequence for building inputs (the C library's
// classic linear congruence, 15 bits).
struct SEQUENCE {
  uint32_t m_State = 12345;
  uint32_t next(uint32_t n) {
    m_State = m_State * 214013 + 2531011;
    return ((m_State >> 16) & 0x7FFF) % n;
  }
};

}  // namespace ves::bench
