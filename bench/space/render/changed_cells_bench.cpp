// The changed-cell work of one flight frame (depth mark, clear and keep;
// screen mark, present, keep and clear) against a whole-frame present of
// the same screen (a scene picture), on the headless display, in paired
// runs, over 16 frames of a flight in turn. Goals:
// x_present at most 0.35 for a typical frame (about 300 stars, 30 dust
// points, 8 models, the cockpit and a line of text: about a quarter of the
// cells), at most 1.25 when every cell is marked. `runs` is the number of runs of
// cells a frame presents, `cells` their share of the screen's cells (the
// frame's own and the previous frame's, which moved a little; both averaged
// over the frames).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/random.h"
#include "space/render/changed_cells.h"

namespace {

struct Screen {
  Screen() {
    setenv("VESSARION_HEADLESS", "1", 1);
    start_display();
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    const std::vector<uint8_t> picture = ves::bench::scene_picture(700);
    std::memcpy(FRAME_BUFFER, picture.data(), picture.size());
    set_depth_buffer(depth.data());
  }
  ~Screen() {
    set_depth_buffer(nullptr);
    stop_display();
  }
  std::vector<uint16_t> depth = std::vector<uint16_t>(FRAME_PIXELS, 0xFFFF);
};

// What flight frame k logs: stars and dust as points, models as their
// screen boxes, the cockpit and a text through the draw log. From frame to
// frame the stars drift, the dust streams out from the middle and the
// models move (a pixel or two) and grow.
void typical_frame(int32_t k) {
  srand15(11);
  for (int i = 0; i < 300; ++i) {
    const int32_t x = rand15() % SCREEN_WIDTH, y = rand15() % SCREEN_HEIGHT;
    add_dirty_point((x + k) % SCREEN_WIDTH, (y + k / 2) % SCREEN_HEIGHT);
  }
  for (int i = 0; i < 30; ++i) {
    const int32_t x = 200 + rand15() % 240, y = 150 + rand15() % 180;
    const int32_t dx = (x - 320) * k / 64, dy = (y - 240) * k / 64;
    add_dirty_point(x + dx, y + dy);
    add_dirty_point(x + dx + 1, y + dy + 1);
  }
  const DIRTY_RECT models[8] = {{300, 200, 379, 259}, {120, 90, 171, 121}, {480, 60, 505, 77}, {40, 300, 79, 331},
                                {520, 260, 559, 291}, {250, 40, 269, 51},  {410, 330, 425, 341}, {90, 200, 97, 205}};
  for (int i = 0; i < 8; ++i) {
    const DIRTY_RECT& r = models[i];
    const int32_t mx = k * (i % 3 - 1) * 2, my = k * (i % 2 ? 1 : -1), grow = k * (i % 4) / 4;
    add_dirty_rect(r.m_X0 + mx - grow, r.m_Y0 + my - grow, r.m_X1 + mx + grow, r.m_Y1 + my + grow);
  }
  // Radar, gauges, message line, target box.
  draw_log_add(258, 355, 382, 479);
  draw_log_add(0, 440, 120, 479);
  draw_log_add(520, 440, 639, 479);
  draw_log_add(200, 4, 440, 18);
  draw_log_add(296, 216, 343, 263);
}

void every_cell(int32_t) {
  for (int i = 0; i < DRAW_LOG_CAPACITY + 1; ++i) draw_log_add(0, 0, 0, 0);
}

// Frame k's lists, with the grids of frame k - 1.
void prepare(void (*frame)(int32_t), int32_t k) {
  reset_dirty_lists();
  for (uint8_t* g : {depth_cells, prev_depth_cells, screen_cells, prev_screen_cells}) clear_cell_grid(g);
  frame(k - 1);
  mark_screen_cells();
  mark_depth_cells();
  std::memcpy(prev_screen_cells, screen_cells, CELL_COUNT);
  std::memcpy(prev_depth_cells, depth_cells, CELL_COUNT);
  clear_cell_grid(screen_cells);
  clear_cell_grid(depth_cells);
  reset_dirty_lists();
  frame(k);
}

void whole_present() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

constexpr int32_t FRAMES = 16;  // frames in turn, a pair each

void cells_bench(benchmark::State& state, void (*frame)(int32_t), double goal) {
  Screen screen;
  // The cells and runs presented, averaged over the frames.
  int32_t cells = 0, runs = 0;
  for (int32_t k = 0; k < FRAMES; ++k) {
    prepare(frame, k);
    mark_screen_cells();
    std::memcpy(merged_cells, screen_cells, CELL_COUNT);
    merge_cell_grid(merged_cells, prev_screen_cells);
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
      cells += merged_cells[i] != 0;
      runs += merged_cells[i] && (i % CELL_COLUMNS == 0 || !merged_cells[i - 1]);
    }
  }
  int64_t prepared = 0;
  double cells_ns = 0, present_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [&] { prepare(frame, int32_t(prepared++ / 2 % FRAMES)); }, present_changed_cells, whole_present, &cells_ns,
      &present_ns);
  state.counters["x_present"] = ratio;
  ves::bench::print_goal(state, "x_present", goal);
  state.counters["runs"] = double(runs) / FRAMES;
  state.counters["cells"] = double(cells) / FRAMES / CELL_COUNT;
  state.counters["cells_us"] = cells_ns / 1000.0;
  state.counters["present_us"] = present_ns / 1000.0;
}

void BM_TypicalFrame(benchmark::State& state) { cells_bench(state, typical_frame, 0.35); }
BENCHMARK(BM_TypicalFrame)->Iterations(400);

void BM_EveryCell(benchmark::State& state) { cells_bench(state, every_cell, 1.25); }
BENCHMARK(BM_EveryCell)->Iterations(400);

}  // namespace
