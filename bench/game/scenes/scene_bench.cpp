// The planet scenes' cost, on the demo's busiest scene (HERMES.IFF scene 2):
// one planet frame's scene work (the ambient channels, the label bar put
// back, the objects animated, a label drawn, the pointer's block saved and
// the pointer drawn and taken away) against a 640x480 memcpy, with its share
// of a 60 Hz frame; and load_scene of the largest member against unpacking
// its picture alone. Ratios are medians of paired runs on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "tools/vdata/data_names.h"

namespace {

constexpr double FRAME_NS = 1e9 / 60;
constexpr int16_t DOOR_X = 470, DOOR_Y = 320;  // the hall's door: a label to draw

// The game's screen, resources and sound, with the demo's scene 2 loaded.
void set_up() {
  static const bool done = [] {
    setenv("VESSARION_HEADLESS", "1", 1);
    if (start_display() != 0 || mem_init() != 1) std::exit(1);
    game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
    game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
    game_settings.m_GlobalSound = game_settings.m_PlanetMusic = 1;
    alloc_screen_buffers();
    load_gameflow_resources();
    init_new_game();
    audio_startup();
    audio_open("", 0, 8, 0);
    return true;
  }();
  (void)done;
}

void BM_PlanetFrame(benchmark::State& state) {
  set_up();
  load_scene("HERMES.IFF", 2);
  show_background();
  animate_objects();
  save_label_bar();
  check_hot_spots(DOOR_X, DOOR_Y, 0);
  std::vector<uint8_t> from(FRAME_PIXELS, 3), to(FRAME_PIXELS);
  double frame_ns = 0, copy_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [] {},
      [] {
        tick_ambients();
        restore_label_bar();
        animate_objects();
        draw_label();
        save_cursor_block(DOOR_X, DOOR_Y);
        draw_shape_remapped(&screen_canvas, cursor_shapes, 0, DOOR_X + 1, DOOR_Y + 1);
        restore_cursor_block(DOOR_X, DOOR_Y);
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      },
      &frame_ns, &copy_ns);
  state.counters["x_memcpy"] = ratio;
  state.counters["frame_ns"] = frame_ns;
  state.counters["pct_of_60Hz"] = 100.0 * frame_ns / FRAME_NS;
}
BENCHMARK(BM_PlanetFrame)->Iterations(2000);

void BM_LoadScene(benchmark::State& state) {
  set_up();
  // The picture's LZ stream as it lies in the member's BASE chunk.
  std::string error;
  const auto member = ves::tools::load_data(std::string(VES_DEMO_DIR) + "/disc1/SETS.IFF:HERMES.IFF", &error);
  if (!member) std::exit(1);
  const uint8_t* base = nullptr;
  size_t base_size = 0;
  for (size_t at = 0; at + 8 <= member->size() && !base; ++at)
    if (std::memcmp(&(*member)[at], "BASE", 4) == 0) {
      base = &(*member)[at + 8 + 768];
      base_size = (size_t((*member)[at + 4]) << 24 | size_t((*member)[at + 5]) << 16 |
                   size_t((*member)[at + 6]) << 8 | (*member)[at + 7]) - 768;
    }
  std::vector<uint8_t> picture(FRAME_PIXELS);
  double load_ns = 0, unpack_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [] {}, [] { load_scene("HERMES.IFF", 2); },
      [&] {
        ves::lz_unpack(base, base_size, picture.data(), picture.size(), 1);
        benchmark::DoNotOptimize(picture.data());
      },
      &load_ns, &unpack_ns);
  state.counters["x_unpack"] = ratio;
  state.counters["load_ns"] = load_ns;
}
BENCHMARK(BM_LoadScene)->Iterations(200);

}  // namespace
