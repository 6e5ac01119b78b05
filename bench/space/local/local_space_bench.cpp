// Local space on the demo data, against the whole flight frame
// (run_flight_frame) of the same scene in the same run (x_frame):
// - BM_BubbleWork: the bubble's per-frame work (cull, re-centre check,
//   arrival, time-out, mail, chase-camera step) with 1, 16, 64 and 118
//   local ships, fifty frames a run of which it counts a fiftieth; goal at
//   most 0.01 of a frame at 118.
// - BM_Recentre: one re-centring that parks half of 1, 16, 64 and 118 ships
//   and activates the other half, their models cached; goal at most 0.25
//   of a frame at 118.
// Both should grow about linearly: the 118-ship run prints its ratio to the
// 16-ship one (growth_118_over_16).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_flight.h"
#include "bench/bench_timing.h"
#include "engine/core/placeholder_log.h"
#include "space/ai/strategies.h"
#include "space/local/flight_events.h"
#include "space/local/local_space.h"
#include "space/local/mail_alerts.h"
#include "space/world/object_table.h"

namespace {

// A bubble centre with no nav point within reach.
constexpr int32_t EMPTY_SPACE = 50000;
// The re-centring's move, in cells: the ships on one side are parked, those
// on the other activated.
constexpr int32_t MOVE = 200;
constexpr int16_t RAIDERS = 52, PATROLS = 56;
// The bubble's work of a timed run, in frames: reading the processor-time
// clock costs microseconds on a virtual machine, far above one frame's.
constexpr int32_t FRAMES = 50;

// The ratio of each run by benchmark and ship count.
std::map<std::string, std::map<int32_t, double>> ratios;

void print_growth(benchmark::State& state, const std::string& name, int32_t ships, double ratio) {
  std::map<int32_t, double>& r = ratios[name];
  r[ships] = ratio;
  if (ships == 118 && r.count(16)) state.counters["growth_118_over_16"] = ratio / r[16];
}

// A flight from Halden moved into empty space, with ships in a cone ahead
// of the camera; with split, every second ship is parked MOVE cells ahead
// instead.
void launch(int32_t n, bool split) {
  ves::bench::launch_from_halden();
  copy_clan_relations(&space_world);
  recentre_bubble(&space_world, EMPTY_SPACE, EMPTY_SPACE, EMPTY_SPACE, ENCOUNTERS_NONE);
  // The player and the camera at the new centre, as the launch puts them.
  for (int32_t slot : {space_world.m_PlayerObject, space_world.m_CameraObject})
    for (int a = 0; a < 3; ++a) space_world.m_Objects[slot].m_pPosition[a] = 0.0f;
  for (int32_t k = 0; k < n; ++k) {
    const int16_t type = int16_t(TYPE_FIRST_PLAYER_SHIP + (k / 2) % 18);
    const float z = -60.0f - 6.0f * float(k), spread = -z * 0.35f;
    const float x = spread * std::sin(float(k) * 2.4f), y = 0.7f * spread * std::cos(float(k) * 1.7f);
    int32_t slot;
    if (split && k % 2)
      slot = create_parked_object(&space_world, type, -1, 3, -1, EMPTY_SPACE + MOVE + k % 7, EMPTY_SPACE + k % 5,
                                  EMPTY_SPACE - k % 9);
    else
      slot = create_space_object(&space_world, type, -1, k % 2 ? 3 : 4, -1, x, y, z);
    if (slot < 0) std::exit(2);
    set_strategy(&space_world, slot, int16_t((k % 2 ? PATROLS : RAIDERS) | (split && k % 2)));
  }
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
}

// The scene with what a re-centring changes beside the object records: the
// actors' kinds and models, and the centre.
class BubbleSnapshot {
 public:
  BubbleSnapshot() {
    for (const SPACE_OBJECT& o : space_world.m_Objects) m_Actors.push_back({o.m_pActor->m_Kind, o.m_pActor->m_pModel});
    m_Centre[0] = space_world.m_CentreX, m_Centre[1] = space_world.m_CentreY, m_Centre[2] = space_world.m_CentreZ;
  }
  void restore() const {
    m_Scene.restore();
    for (int32_t i = 0; i < SPACE_OBJECT_COUNT; ++i) {
      space_world.m_Objects[i].m_pActor->m_Kind = m_Actors[size_t(i)].first;
      space_world.m_Objects[i].m_pActor->m_pModel = m_Actors[size_t(i)].second;
    }
    space_world.m_CentreX = m_Centre[0], space_world.m_CentreY = m_Centre[1], space_world.m_CentreZ = m_Centre[2];
    kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
  }

 private:
  ves::bench::SceneSnapshot m_Scene;
  std::vector<std::pair<uint8_t, KIT_MODEL*>> m_Actors;
  int32_t m_Centre[3];
};

void BM_BubbleWork(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t ships = int32_t(state.range(0));
  launch(ships, false);
  SPACE_WORLD* w = &space_world;
  const BubbleSnapshot scene;
  ves::set_placeholders_quiet(true);
  double work_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [&] { scene.restore(); },
      [&] {
        for (int32_t f = 0; f < FRAMES; ++f) {
          cull_out_of_bubble(w);
          check_recentre(w);
          check_arrival(w);
          check_flight_timeout(w);
          tick_mail(w);
          step_chase_camera(w);
        }
      },
      [&] { run_flight_frame(w); }, &work_ns);
  ves::set_placeholders_quiet(false);
  scene.restore();
  tear_down_flight(w);
  state.counters["ships"] = ships;
  state.counters["x_frame"] = ratio / FRAMES;
  state.counters["work_ns"] = work_ns / FRAMES;
  print_growth(state, "bubble", ships, ratio / FRAMES);
  if (ships == 118) ves::bench::print_goal(state, "x_frame", 0.01);
}
BENCHMARK(BM_BubbleWork)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

void BM_Recentre(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t ships = int32_t(state.range(0));
  launch(ships, true);
  SPACE_WORLD* w = &space_world;
  const BubbleSnapshot scene;
  ves::set_placeholders_quiet(true);
  double recentre_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [&] { scene.restore(); },
      [&] { recentre_bubble(w, EMPTY_SPACE + MOVE, EMPTY_SPACE, EMPTY_SPACE, ENCOUNTERS_NONE); },
      [&] { run_flight_frame(w); }, &recentre_ns);
  ves::set_placeholders_quiet(false);
  scene.restore();
  tear_down_flight(w);
  state.counters["ships"] = ships;
  state.counters["x_frame"] = ratio;
  state.counters["recentre_ns"] = recentre_ns;
  print_growth(state, "recentre", ships, ratio);
  if (ships == 118) ves::bench::print_goal(state, "x_frame", 0.25);
}
BENCHMARK(BM_Recentre)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(300);

}  // namespace
