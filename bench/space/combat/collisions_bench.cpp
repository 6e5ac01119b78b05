// The frame's weapons and collisions on the demo data: move_projectiles and
// detect_collisions with 1, 16, 64 and 118 local ships (118 fills the ship
// slots), with no bolts and with all 200 bolt slots live among the ships,
// against the 3D kit's render of the same scene alone (x_render). The ship
// pairs visited (pairs), the bolt tests against targetable ships
// (bolt_tests) and the exact tests the quick distance lets through
// (exact_tests) are printed. Goals: at most 0.02 of the render at 16 ships,
// 0.2 at 118 with 200 bolts. Damage is switched off, so that every run meets
// the same ships; the bolts and the bump flags are laid out again before
// each run, which then passes FRAMES frames (the bolts flying on among the
// ships) and counts one of them: reading the processor-time clock costs
// some microseconds on a virtual machine, as much as a whole pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "bench/bench_flight.h"
#include "bench/bench_timing.h"
#include "engine/core/placeholder_log.h"
#include "space/combat/collisions.h"
#include "space/combat/projectiles.h"
#include "space/world/object_table.h"

namespace {

constexpr int32_t FRAMES = 50;

void BM_Collisions(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t n = int32_t(state.range(0));
  const int32_t bolts = int32_t(state.range(1));
  ves::bench::launch_from_halden();
  int32_t ships[SPACE_OBJECT_COUNT];
  for (int32_t k = 0; k < n; ++k) {
    const float z = -60.0f - 6.0f * float(k), spread = -z * 0.35f;
    const float x = spread * std::sin(float(k) * 2.4f), y = 0.7f * spread * std::cos(float(k) * 1.7f);
    ships[k] = create_space_object(&space_world, int16_t(TYPE_FIRST_PLAYER_SHIP + k % 18), -1, 4, -1, x, y, z);
    if (ships[k] < 0) std::exit(2);
  }
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
  space_world.m_fDamage = 0;
  // The placeholders of the hits' effects and the pilots' lines would print
  // every hit.
  ves::set_placeholders_quiet(true);
  auto prepare = [&] {
    ves::bench::lay_out_bolts(bolts, ships, n, FRAMES + 1);  // alive through the run
    for (SPACE_OBJECT& o : space_world.m_Objects) o.m_Bump = 1;
    kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
  };
  // The work the frame's pass does, counted once on the laid-out scene.
  prepare();
  int32_t in_contact = 0, targets = 0, exact = 0;
  for (const SPACE_OBJECT& o : space_world.m_Objects) {
    in_contact += (o.m_Flags & OBJECT_SHIP) != 0;
    targets += (o.m_Flags & OBJECT_TARGETABLE) != 0;
  }
  for (const PROJECTILE& p : space_world.m_Projectiles) {
    if (!p.m_Type) continue;
    for (int32_t s = 0; s < SPACE_OBJECT_COUNT; ++s) {
      const SPACE_OBJECT& o = space_world.m_Objects[s];
      if (!(o.m_Flags & OBJECT_TARGETABLE) || s == p.m_Owner || !o.m_pActor->m_pModel) continue;
      exact += quick_distance(p.m_pPosition, o.m_pPosition) < o.m_pActor->m_pModel->m_Radius;
    }
  }
  double ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, prepare,
      [] {
        for (int32_t f = 0; f < FRAMES; ++f) {
          move_projectiles(&space_world);
          detect_collisions(&space_world);
        }
      },
      ves::bench::render_flight_scenes, &ns);
  ves::set_placeholders_quiet(false);
  tear_down_flight(&space_world);
  state.counters["ships"] = n;
  state.counters["bolts"] = bolts;
  state.counters["pairs"] = in_contact * (in_contact - 1) / 2;
  state.counters["bolt_tests"] = bolts * targets;
  state.counters["exact_tests"] = exact;
  state.counters["x_render"] = ratio / FRAMES;
  state.counters["collisions_ns"] = ns / FRAMES;
  if (n == 16) ves::bench::print_goal(state, "x_render", 0.02);
  if (n == 118 && bolts == PROJECTILE_COUNT) ves::bench::print_goal(state, "x_render", 0.2);
}
BENCHMARK(BM_Collisions)
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({118, 0})
    ->Args({1, 200})
    ->Args({16, 200})
    ->Args({64, 200})
    ->Args({118, 200})
    ->Iterations(400);

}  // namespace
