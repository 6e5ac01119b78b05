// How the display keeps up in a real window: it needs a display (run it under
// Xvfb or on a desktop) and is skipped without one. A thread presents at 60 Hz
// for a few seconds, as the game does, while the main thread runs the
// program's main loop; the benchmark counts the presents and the pictures that
// reached the window, and the processor time of the program's own threads and
// of the renderer's.
//  - Moving: every present changes the picture. shown_per_s against
//    presents_per_s (x_presents, goal 1.0), and against a baseline main loop
//    that shows frames only when it pumps messages between its 20 ms sleeps
//    (x_baseline: the median of the per-pair ratios of paired runs, subject
//    and baseline in turn, the order swapped every other pair). The other
//    figures are those of the run of median x_presents.
//  - Still: every present repeats the picture. own_cpu is the share of one
//    core the program's own threads take (goal under 5%): main_cpu the main
//    thread, game_cpu the presenting thread (its conversions); renderer_cpu
//    that of the renderer's threads beside them; baseline_main_cpu the main
//    thread of the baseline loop. Medians of paired runs.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/program.h"
#include "engine/input/input.h"
#include "platform/display/ddraw.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"

namespace {

constexpr double RUN_SECONDS = 2.0;
constexpr int PAIRS = 3;
constexpr const char* PRESENTER = "game";

bool g_ready = false;

// Processor time of each thread of the process, in clock ticks, by thread id.
struct THREAD_TIME {
  std::string name;
  long ticks;
};
std::map<int, THREAD_TIME> thread_times() {
  std::map<int, THREAD_TIME> out;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    // After the name: state, then fields 4 on; utime and stime are 14 and 15.
    std::vector<std::string> fields;
    char* save = nullptr;
    std::string rest = line.substr(close + 2);
    for (char* f = strtok_r(rest.data(), " ", &save); f; f = strtok_r(nullptr, " ", &save)) fields.push_back(f);
    if (fields.size() < 13) continue;
    out[std::atoi(e->d_name)] = {line.substr(open + 1, close - open - 1),
                                 std::atol(fields[11].c_str()) + std::atol(fields[12].c_str())};
  }
  closedir(dir);
  return out;
}

// Shares of one core between two samples: the main thread, the presenting
// thread, and all others (the renderer's and the window system library's).
struct CPU_SHARE {
  double main = 0, game = 0, others = 0;
  double own() const { return main + game; }
};
CPU_SHARE cpu_share(const std::map<int, THREAD_TIME>& a, const std::map<int, THREAD_TIME>& b, double seconds) {
  CPU_SHARE share;
  const double hz = double(sysconf(_SC_CLK_TCK));
  for (const auto& [tid, t] : b) {
    const auto before = a.find(tid);
    const long ticks = t.ticks - (before == a.end() ? 0 : before->second.ticks);
    (tid == getpid() ? share.main : t.name == PRESENTER ? share.game : share.others) += double(ticks) / hz / seconds;
  }
  return share;
}

bool prepare() {
  static bool done = false;
  if (done) return g_ready;
  done = true;
  if (ves::os::headless()) return false;
  if (!create_main_window()) return false;
  start_display();
  ves::os::hide_cursor();
  start_input(nullptr);
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  for (int i = 0; i < 256; ++i) {
    const uint8_t rgb[3] = {uint8_t(i & 63), uint8_t((i >> 2) & 63), uint8_t(63 - (i & 63))};
    set_palette_entry(i, rgb);
  }
  for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = uint8_t(i % SCREEN_WIDTH * 256 / SCREEN_WIDTH);
  // The renderer's first drawing prepares it (compiles its shaders, say):
  // not part of any run.
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  for (int i = 0; i < 100 && ves::dd::display_stats().shown == 0; ++i) ves::os::serve_window_ms(20);
  ves::os::serve_window_ms(200);
  g_ready = true;
  return true;
}

struct RUN {
  double seconds = 0;
  double presents = 0, shown = 0;
  CPU_SHARE cpu;
};

// One run: a thread presents every vertical blank for RUN_SECONDS, moving a
// bar down the picture or not, then asks the main loop to end.
template <typename LOOP>
RUN run(bool moving, LOOP loop) {
  const ves::dd::DISPLAY_STATS s0 = ves::dd::display_stats();
  const auto t0 = thread_times();
  std::map<int, THREAD_TIME> t1;  // taken by the presenter as it ends
  int64_t ended = 0;
  const int64_t start = ves::os::now_us();
  ves::os::Thread presenter = ves::os::start_thread([&] {
    int frame = 0;
    while (ves::os::now_us() - start < int64_t(RUN_SECONDS * 1e6)) {
      if (moving) {
        const int y = frame++ % (SCREEN_HEIGHT - 8);
        std::memset(FRAME_BUFFER + y * SCREEN_WIDTH, 255, SCREEN_WIDTH * 8);
        present_frame_vsync();
        std::memset(FRAME_BUFFER + y * SCREEN_WIDTH, 0, SCREEN_WIDTH * 8);
      } else {
        present_frame_vsync();
      }
    }
    t1 = thread_times();
    ended = ves::os::now_us();
    quit_flag.exchange(1);
  }, GAME_THREAD_STACK, PRESENTER, true);
  loop();
  presenter.join();
  RUN r;
  r.seconds = double(ended - start) / 1e6;
  const ves::dd::DISPLAY_STATS s1 = ves::dd::display_stats();
  r.presents = double(s1.presents - s0.presents) / r.seconds;
  r.shown = double(s1.shown - s0.shown) / r.seconds;
  r.cpu = cpu_share(t0, t1, r.seconds);
  return r;
}

// The loop of old: frames showed only as the pump took in events.
void baseline_loop() {
  for (;;) {
    pump_message();
    ves::os::sleep_ms(20);
    poll_keyboard();
    if (quit_flag.exchange(0) != 0) break;
  }
}

// PAIRS runs of the main loop and of the baseline loop, in turn, the order
// swapped every other pair.
void paired(bool moving, std::vector<RUN>& subject, std::vector<RUN>& baseline) {
  for (int i = 0; i < PAIRS; ++i) {
    if (i % 2 == 0) {
      subject.push_back(run(moving, run_main_loop));
      baseline.push_back(run(moving, baseline_loop));
    } else {
      baseline.push_back(run(moving, baseline_loop));
      subject.push_back(run(moving, run_main_loop));
    }
  }
}

void BM_MovingPicture(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("needs a display (DISPLAY, not headless)");
    return;
  }
  std::vector<double> ratios;
  std::vector<RUN> subject, baseline;
  for (auto _ : state) paired(true, subject, baseline);
  for (int i = 0; i < PAIRS; ++i) ratios.push_back(subject[size_t(i)].shown / std::max(baseline[size_t(i)].shown, 1.0));
  // The run of median shown frames against presents, and the baseline's
  // median shown frames.
  auto by_share = [](const RUN& a, const RUN& b) {
    return a.shown / std::max(a.presents, 1.0) < b.shown / std::max(b.presents, 1.0);
  };
  std::sort(subject.begin(), subject.end(), by_share);
  std::sort(baseline.begin(), baseline.end(), [](const RUN& a, const RUN& b) { return a.shown < b.shown; });
  const RUN& moving = subject[subject.size() / 2];
  state.counters["presents_per_s"] = moving.presents;
  state.counters["shown_per_s"] = moving.shown;
  state.counters["x_presents"] = moving.shown / std::max(moving.presents, 1.0);
  ves::bench::print_goal(state, "x_presents", 1.0);
  state.counters["baseline_shown_per_s"] = baseline[baseline.size() / 2].shown;
  state.counters["x_baseline"] = ves::bench::median(ratios);
  state.counters["own_cpu"] = moving.cpu.own();
  state.counters["main_cpu"] = moving.cpu.main;
  state.counters["game_cpu"] = moving.cpu.game;
  state.counters["renderer_cpu"] = moving.cpu.others;
}
BENCHMARK(BM_MovingPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StillPicture(benchmark::State& state) {
  if (!prepare()) {
    state.SkipWithError("needs a display (DISPLAY, not headless)");
    return;
  }
  std::vector<RUN> subject, baseline;
  for (auto _ : state) paired(false, subject, baseline);
  // The run of median own share, and the baseline's median main thread.
  auto by_own = [](const RUN& a, const RUN& b) { return a.cpu.own() < b.cpu.own(); };
  std::sort(subject.begin(), subject.end(), by_own);
  std::sort(baseline.begin(), baseline.end(), [](const RUN& a, const RUN& b) { return a.cpu.main < b.cpu.main; });
  const RUN& still = subject[subject.size() / 2];
  state.counters["presents_per_s"] = still.presents;
  state.counters["shown_per_s"] = still.shown;
  state.counters["own_cpu"] = still.cpu.own();
  ves::bench::print_goal(state, "own_cpu", 0.05);
  state.counters["main_cpu"] = still.cpu.main;
  state.counters["game_cpu"] = still.cpu.game;
  state.counters["renderer_cpu"] = still.cpu.others;
  state.counters["baseline_main_cpu"] = baseline[baseline.size() / 2].cpu.main;
}
BENCHMARK(BM_StillPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
