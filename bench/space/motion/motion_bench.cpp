// The motion step on the demo data: 1, 16, 64 and 118 ships (118 fills the
// ship slots beside the player and the camera) steering as the demo's
// programs do (half of them holding station off a leader, half pursuing it
// with the aiming lead) and moving, against the 3D kit's render of the same
// scene (x_render). Goals: at most 0.002 at 16 ships and 0.01 at 118; the
// cost of a ship (ns_per_ship) flat from 16 ships on. Each pair starts from
// the same scene; the motion side runs fifty frames, far above the cost of
// reading the clock, and counts a fiftieth of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_flight.h"
#include "bench/bench_timing.h"
#include "space/motion/motion.h"
#include "space/world/object_table.h"

namespace {

// Reading the processor-time clock costs some microseconds on a virtual
// machine: a timed run holds enough frames to make that small.
constexpr int32_t FRAMES = 50;

// Ships in a swarm 30 to 150 units ahead of the camera, as close as the
// demo's ships fly, the first of them the leader.
std::vector<int32_t> launch(int32_t n) {
  ves::bench::launch_from_halden();
  std::vector<int32_t> slots;
  for (int32_t k = 0; k < n; ++k) {
    const float z = -30.0f - float(k), r = -z * 0.4f;
    const int32_t slot = create_space_object(&space_world, int16_t(90 + k % 10), -1, 2, -1, r * std::sin(float(k) * 2.4f),
                                             0.6f * r * std::cos(float(k) * 1.3f), z);
    if (slot < 0) std::exit(2);
    kit_matrix34_pre_rotate_y(&space_world.m_Objects[slot].m_pActor->m_Matrix, KIT_ANGLE(k * 7000));
    space_world.m_Objects[slot].m_Speed = space_world.m_Objects[slot].m_WantedSpeed = 0.5f;
    slots.push_back(slot);
  }
  return slots;
}

// What a frame of the demo's programs does to each ship, then its motion
// step.
void steer_and_move(const std::vector<int32_t>& slots) {
  SPACE_WORLD* w = &space_world;
  const int32_t leader = slots[0];
  w->m_Objects[leader].m_YawDemand = 0.3f;
  move_space_object(w, leader);
  for (size_t k = 1; k < slots.size(); ++k) {
    const int32_t s = slots[k];
    if (k % 2) {
      const KIT_VECTOR3 station = {float(k % 7) * 10.0f - 30.0f, 0.0f, float(k / 7) * 10.0f};
      approach_speed(w, s, leader, 1.0f, 0, station);
      steer_toward(w, s, leader, 1.0f, 0, station);
    } else {
      const float lead = lead_distance(w, s, leader, 1.0f);
      steer_toward(w, s, leader, 4.0f, 0, {0, 0, lead});
      approach_speed(w, s, leader, 4.0f, 0, {0, 0, lead});
    }
    move_space_object(w, s);
  }
}

void BM_MotionStep(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t ships = int32_t(state.range(0));
  const std::vector<int32_t> slots = launch(ships);
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
  const ves::bench::SceneSnapshot scene;
  double motion_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        scene.restore();
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
      },
      [&] {
        for (int32_t f = 0; f < FRAMES; ++f) steer_and_move(slots);
      },
      ves::bench::render_flight_scenes, &motion_ns);
  scene.restore();
  tear_down_flight(&space_world);
  state.counters["ships"] = ships;
  state.counters["x_render"] = ratio / FRAMES;
  state.counters["ns_per_ship"] = motion_ns / FRAMES / ships;
  if (ships == 16) ves::bench::print_goal(state, "x_render", 0.002);
  if (ships == 118) ves::bench::print_goal(state, "x_render", 0.01);
}
BENCHMARK(BM_MotionStep)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

}  // namespace
