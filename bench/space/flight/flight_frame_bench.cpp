// The flight's frame on the demo data: run_flight_frame with 1, 16, 64 and
// 118 ships in view (118 fills the ship slots beside the player and the
// camera), the camera turning a little each frame, against the 3D kit's
// render of the same two scenes (backdrop and main) alone (x_render), and
// the frame's share of a 60 Hz frame on one core (pct_of_60Hz). Goals: at
// most 2.0 at 1 ship (the changed cells dominate a small render), 1.3 at
// 16, 1.15 at 64 and 118; under 10 % of a 60 Hz frame at 118. The frame's
// vertical-blank wait costs no processor time: both sides are timed in the
// thread's processor time. BM_FlightFrameBolts: the same frame at 16 and
// 118 ships with all 200 bolt slots live among them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_flight.h"
#include "bench/bench_timing.h"
#include "engine/core/directories.h"
#include "engine/core/placeholder_log.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/render3d/kit_internal.h"
#include "space/ai/strategies.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/comms.h"
#include "space/cockpit/targeting.h"
#include "space/cockpit/vector_shapes.h"
#include "space/controls/flight_keys.h"
#include "space/flight/situation_scan.h"
#include "space/lines/lines.h"
#include "space/render/changed_cells.h"
#include "space/world/object_geometry.h"
#include "space/world/object_table.h"

namespace {

constexpr double FRAME_NS = 1e9 / 60;
constexpr KIT_ANGLE TURN = 40;  // of the camera each frame, about 0.2 degrees

// The demo's raider and patrol programs.
constexpr int16_t RAIDERS = 52, PATROLS = 56;

// A flight from Halden with n ships spread in a cone ahead of the camera,
// each a ship type of its own in turn, turned to show their sides, raiders
// and patrols in turn, at war; their slots.
std::vector<int32_t> launch(int32_t n) {
  std::vector<int32_t> slots;
  ves::bench::launch_from_halden();
  // The clans' relations as a game starts them: raiders and patrols at war.
  copy_clan_relations(&space_world);
  for (int32_t k = 0; k < n; ++k) {
    const float z = -60.0f - 6.0f * float(k);
    const float spread = -z * 0.35f;
    const float x = spread * std::sin(float(k) * 2.4f), y = 0.7f * spread * std::cos(float(k) * 1.7f);
    const int32_t slot =
        create_space_object(&space_world, int16_t(TYPE_FIRST_PLAYER_SHIP + k % 18), -1, k % 2 ? 3 : 4, -1, x, y, z);
    if (slot < 0) std::exit(2);
    kit_matrix34_pre_rotate_y(&space_world.m_Objects[slot].m_pActor->m_Matrix, KIT_ANGLE(k * 5000));
    set_strategy(&space_world, slot, k % 2 ? PATROLS : RAIDERS);
    slots.push_back(slot);
  }
  // Two frames: the cells of the launch screen gone.
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
  return slots;
}

// The frame with the ships, and with the first `bolts` bolt slots live
// among them, laid out again before each frame (damage off, so that every
// frame meets the same ships).
void time_flight_frame(benchmark::State& state, int32_t ships, int32_t bolts) {
  ves::bench::set_up_game();
  const std::vector<int32_t> slots = launch(ships);
  if (bolts) space_world.m_fDamage = 0;
  // The ships fly their programs and the player flies on: each frame starts
  // from the scene as launched, so that the ships stay in view, the camera
  // and the player turned left and right in turn.
  const ves::bench::SceneSnapshot scene;
  int32_t frame = 0, yaw = 0;
  auto turn = [&] {
    yaw += (frame++ / 60) % 2 ? -TURN : TURN;
    scene.restore();
    for (int32_t slot : {space_world.m_CameraObject, space_world.m_PlayerObject})
      kit_matrix34_pre_rotate_y(&space_world.m_Objects[slot].m_pActor->m_Matrix, KIT_ANGLE(yaw));
  };
  // The weapons' placeholders would print every shot; a frame is timed
  // without that printing.
  ves::set_placeholders_quiet(true);
  double frame_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        turn();
        if (bolts) ves::bench::lay_out_bolts(bolts, slots.data(), ships, 30, true);
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
      },
      [&] { run_flight_frame(&space_world); }, ves::bench::render_flight_scenes, &frame_ns);
  ves::set_placeholders_quiet(false);
  // What the kit draws of the last frame's scenes.
  ves::kit::render_stats = {};
  ves::bench::render_flight_scenes();
  state.counters["triangles"] = double(ves::kit::render_stats.m_Triangles);
  tear_down_flight(&space_world);
  state.counters["ships"] = ships;
  state.counters["bolts"] = bolts;
  state.counters["x_render"] = ratio;
  state.counters["frame_ns"] = frame_ns;
  state.counters["pct_of_60Hz"] = 100.0 * frame_ns / FRAME_NS;
  if (bolts) return;
  ves::bench::print_goal(state, "x_render", ships == 1 ? 2.0 : ships == 16 ? 1.3 : 1.15);
  if (ships == 118) ves::bench::print_goal(state, "pct_of_60Hz", 10);
}

void BM_FlightFrame(benchmark::State& state) { time_flight_frame(state, int32_t(state.range(0)), 0); }
BENCHMARK(BM_FlightFrame)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

// The frame with all 200 bolt slots live among the ships, shown as fired
// ones are (their moves, their tests against the ships and their hits).
void BM_FlightFrameBolts(benchmark::State& state) {
  time_flight_frame(state, int32_t(state.range(0)), PROJECTILE_COUNT);
}
BENCHMARK(BM_FlightFrameBolts)->Arg(16)->Arg(118)->Iterations(600);

// The cockpit's share of the frame: update_hull_condition, draw_cockpit and
// handle_flight_keys with no key down, against the whole frame
// (run_flight_frame) in the same run (x_frame). Mode 0: the front view
// with the target slides and the gun panel open; mode 1: every slide open.
// The ships are all within the radar's range, so each is a blip. Goals: at
// most 0.08 with 8 blips in mode 0, 0.15 with 64 blips in mode 1; the
// ratio's growth with 1 to 118 blips is printed.
void BM_Cockpit(benchmark::State& state) {
  ves::bench::set_up_game();
  const int32_t ships = int32_t(state.range(0));
  const bool every_slide = state.range(1) != 0;
  launch(ships);
  SPACE_WORLD* w = &space_world;
  w->m_Objects[w->m_PlayerObject].m_Target = int16_t(FIRST_SHIP_SLOT + 2);
  for (int32_t n : {SLIDE_TARGET, SLIDE_TARGET_SHIP, SLIDE_GUNS}) start_slide(w, n, 1);
  if (every_slide)
    for (int32_t n : {SLIDE_COMMS, SLIDE_MISSILES, SLIDE_COUNTERMEASURES, SLIDE_DAMAGE, SLIDE_OWN_SHIP}) start_slide(w, n, 1);
  for (int k = 0; k < 10; ++k) run_flight_frame(w);
  int32_t blips = 0;
  update_radar(w);
  for (const SPACE_OBJECT& o : w->m_Objects) blips += o.m_Radar.m_fShown;
  // Each pair starts from the same scene, as the frame's benchmark does.
  const ves::bench::SceneSnapshot scene;
  ves::set_placeholders_quiet(true);
  double cockpit_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        scene.restore();
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
        reset_dirty_lists();
      },
      [&] {
        update_hull_condition(w);
        draw_cockpit(w);
        handle_flight_keys(w);
      },
      [&] { run_flight_frame(w); }, &cockpit_ns);
  ves::set_placeholders_quiet(false);
  tear_down_flight(w);
  state.counters["blips"] = blips;
  state.counters["x_frame"] = ratio;
  state.counters["cockpit_ns"] = cockpit_ns;
  if (ships == 8 && !every_slide) ves::bench::print_goal(state, "x_frame", 0.08);
  if (ships == 64 && every_slide) ves::bench::print_goal(state, "x_frame", 0.15);
}
BENCHMARK(BM_Cockpit)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({118, 0})
    ->Args({64, 1})
    ->Iterations(600);

// The overlay, the comms and the scan against the whole frame
// (run_flight_frame) in the same run (x_frame), with the music playing
// through sndmux on the null output: draw_target_overlay (a target in gun
// range and in view, the lock marker at 0.5, the lead reticle and the nav
// marker), the comms list of 5 lines, and scan_flight_situation (18
// update_music). Goal: at most 0.05 together.
void start_flight_music() {
  game_settings.m_GlobalSound = game_settings.m_SpaceMusic = 1;
  change_dir(game_settings.install_path.c_str());
  audio_open(game_settings.install_path.c_str(), 1, 8, 0);
  load_music("music.iff", 128);
}

void stop_flight_music() {
  stop_music();
  unload_music();
  audio_close();
  game_settings.m_GlobalSound = game_settings.m_SpaceMusic = 0;
}

// The work against the whole frame, each pair from the scene as it is now
// (x_frame), the weapons' placeholders quiet.
template <typename PREPARE, typename WORK>
double against_frame(benchmark::State& state, PREPARE prepare, WORK work, double* work_ns) {
  const ves::bench::SceneSnapshot scene;
  ves::set_placeholders_quiet(true);
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        scene.restore();
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
        reset_dirty_lists();
        prepare();
      },
      work, [] { run_flight_frame(&space_world); }, work_ns);
  ves::set_placeholders_quiet(false);
  return ratio;
}

// The target: the ship nearest the crosshair within gun range.
int32_t target_in_view(SPACE_WORLD* w) {
  int32_t best = -1;
  float best_off = 1e9f;
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
    const SPACE_OBJECT& o = w->m_Objects[k];
    if (o.m_Type <= 0 || k == w->m_PlayerObject || k == w->m_CameraObject || !o.m_Ship) continue;
    const float off = std::fabs(float(o.m_ScreenX - 320)) + std::fabs(float(o.m_ScreenY - 240));
    if (object_distance(w, w->m_PlayerObject, k) < 272.0f && off < best_off) best = k, best_off = off;
  }
  return best;
}

void BM_OverlayCommsScan(benchmark::State& state) {
  ves::bench::set_up_game();
  start_flight_music();
  launch(16);
  SPACE_WORLD* w = &space_world;
  w->m_Objects[w->m_PlayerObject].m_Target = int16_t(target_in_view(w));
  w->m_MissilesLoaded = 2;
  for (int32_t e = 0; e < 4; ++e) w->m_Escorts[e] = FIRST_SHIP_SLOT + 3 + e;
  double work_ns = 0;
  const double ratio = against_frame(
      state,
      [&] {
        w->m_LockState = 1;
        w->m_LockProgress = 0.5f;
        w->m_LockDelay = 1000;
        w->m_CommsState = 0;
      },
      [&] {
        draw_target_overlay(w);
        draw_comms_content(w);
        scan_flight_situation(w);
      },
      &work_ns);
  const int32_t lines = build_comms_lines(w);
  tear_down_flight(w);
  stop_flight_music();
  state.counters["comms_lines"] = lines;
  state.counters["x_frame"] = ratio;
  state.counters["work_ns"] = work_ns;
  ves::bench::print_goal(state, "x_frame", 0.05);
}
BENCHMARK(BM_OverlayCommsScan)->Iterations(600);

// The scan alone with 1, 16, 64 and 118 ships in the bubble, against the
// whole frame (x_frame); its growth is printed, the goal is at most 0.03
// at 118.
void BM_SituationScan(benchmark::State& state) {
  ves::bench::set_up_game();
  start_flight_music();
  const int32_t ships = int32_t(state.range(0));
  launch(ships);
  SPACE_WORLD* w = &space_world;
  double scan_ns = 0;
  const double ratio = against_frame(state, [] {}, [&] { scan_flight_situation(w); }, &scan_ns);
  tear_down_flight(w);
  stop_flight_music();
  state.counters["ships"] = ships;
  state.counters["x_frame"] = ratio;
  state.counters["scan_ns"] = scan_ns;
  if (ships == 118) ves::bench::print_goal(state, "x_frame", 0.03);
}
BENCHMARK(BM_SituationScan)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

// The lock marker through the interpreter against its lines drawn straight
// with draw_line (x_plain), at t 0.5. Goal: at most 1.3.
void BM_LockShape(benchmark::State& state) {
  ves::bench::set_up_game();
  std::vector<SHAPE_LINE> lines;
  run_vector_shape(LOCK_SHAPE, LOCK_SHAPE_WORDS, 320, 240, 0.5f, [&](const SHAPE_LINE& l) { lines.push_back(l); });
  const double ratio = ves::bench::paired_ratio(
      state, [] { reset_dirty_lists(); },
      [] { draw_vector_shape(LOCK_SHAPE, LOCK_SHAPE_WORDS, 320, 240, 0.5f); },
      [&] {
        for (const SHAPE_LINE& l : lines)
          draw_line(&screen_canvas, l.m_X0, l.m_Y0, l.m_X1, l.m_Y1, l.m_Colour, l.m_Levels, l.m_Bits, 0);
      });
  state.counters["lines"] = double(lines.size());
  state.counters["x_plain"] = ratio;
  ves::bench::print_goal(state, "x_plain", 1.3);
}
BENCHMARK(BM_LockShape)->Iterations(2000);

}  // namespace
