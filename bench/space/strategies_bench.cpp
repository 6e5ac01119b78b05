// The strategy programs on the demo data: run_strategies with 1, 16, 64 and
// 118 local ships (118 fills the ship slots) flying the demo's raider and
// patrol programs against each other, against the 3D kit's render of the
// same scene alone (x_render), with the cost per ship (ns_per_ship;
// choosing a hostile target looks at every ship). Each pair starts from the
// same scene and runs 50 frames, of which it counts a fiftieth; the
// placeholders of the weapons are quiet. Goals: at most
// 0.01 of the render at 16 ships and 0.05 at 118.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_flight.h"
#include "bench/bench_timing.h"
#include "engine/core/placeholder_log.h"
#include "space/ai/strategies.h"
#include "space/world/object_table.h"

namespace {

constexpr int16_t RAIDERS = 52, PATROLS = 56;
// Frames a timed run holds: reading the processor-time clock costs some
// microseconds on a virtual machine, far above one frame of a few ships.
constexpr int32_t FRAMES = 50;

void BM_Strategies(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t ships = int32_t(state.range(0));
  ves::bench::launch_from_halden();
  // The clans' relations as a game starts them: raiders and patrols at war.
  copy_clan_relations(&space_world);
  // In a cone ahead of the camera, raiders and patrols in turn.
  for (int32_t k = 0; k < ships; ++k) {
    const float z = -60.0f - 6.0f * float(k), spread = -z * 0.35f;
    const float x = spread * std::sin(float(k) * 2.4f), y = 0.7f * spread * std::cos(float(k) * 1.7f);
    const int16_t clan = k % 2 ? 3 : 4;
    const int32_t slot = create_space_object(&space_world, int16_t(TYPE_FIRST_PLAYER_SHIP + k % 18), -1, clan, -1, x, y, z);
    if (slot < 0) std::exit(2);
    set_strategy(&space_world, slot, k % 2 ? PATROLS : RAIDERS);
  }
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
  const ves::bench::SceneSnapshot scene;
  // The weapons' placeholders would print every shot; a run times the
  // programs, not that printing.
  ves::set_placeholders_quiet(true);
  double strategies_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        scene.restore();
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
      },
      [] {
        for (int32_t f = 0; f < FRAMES; ++f) run_strategies(&space_world);
      },
      ves::bench::render_flight_scenes, &strategies_ns);
  ves::set_placeholders_quiet(false);
  scene.restore();
  tear_down_flight(&space_world);
  state.counters["ships"] = ships;
  state.counters["x_render"] = ratio / FRAMES;
  state.counters["ns_per_ship"] = strategies_ns / FRAMES / ships;
  if (ships == 16) ves::bench::print_goal(state, "x_render", 0.01);
  if (ships == 118) ves::bench::print_goal(state, "x_render", 0.05);
}
BENCHMARK(BM_Strategies)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

}  // namespace
