// The flight's frame on the demo data: run_flight_frame with 1, 16, 64 and
// 118 ships in view (118 fills the ship slots beside the player and the
// camera), the camera turning a little each frame, against the 3D kit's
// render of the same two scenes (backdrop and main) alone (x_render), and
// the frame's share of a 60 Hz frame on one core (pct_of_60Hz). Goals: at
// most 2.0 at 1 ship (the changed cells dominate a small render), 1.3 at
// 16, 1.15 at 64 and 118; under 10 % of a 60 Hz frame at 118. The frame's
// vertical-blank wait costs no processor time: both sides are timed in the
// thread's processor time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr double FRAME_NS = 1e9 / 60;
constexpr KIT_ANGLE TURN = 40;  // of the camera each frame, about 0.2 degrees

void set_up_game() {
  static const bool done = [] {
    setenv("VESSARION_HEADLESS", "1", 1);
    if (start_display() != 0 || mem_init() != 1) std::exit(1);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    game_settings.install_path = game_settings.cd_path = std::string(VES_DEMO_DIR) + "/install";
    open_space_resources();
    return true;
  }();
  (void)done;
}

// A flight from Halden with n ships spread in a cone ahead of the camera,
// each a ship type of its own in turn, turned to show their sides.
void launch(int32_t n) {
  player_state = PLAYER_STATE{};
  player_state.m_ShipType = 0;
  for (int32_t& s : player_state.m_Systems) s = 255;
  gamevars[GAMEVAR_LOCATION] = 0;
  for (MISSION_OBJECT& r : mission_objects) r.m_Type = -1;
  for (MAIL_SLOT& m : mail_slots) m.m_Countdown = 0;
  srand15(1);
  set_up_flight(&space_world);
  for (int32_t k = 0; k < n; ++k) {
    const float z = -60.0f - 6.0f * float(k);
    const float spread = -z * 0.35f;
    const float x = spread * std::sin(float(k) * 2.4f), y = 0.7f * spread * std::cos(float(k) * 1.7f);
    const int32_t slot = create_space_object(&space_world, int16_t(TYPE_FIRST_PLAYER_SHIP + k % 18), -1, 2, -1, x, y, z);
    if (slot < 0) std::exit(2);
    kit_matrix34_pre_rotate_y(&space_world.m_Objects[slot].m_pActor->m_Matrix, KIT_ANGLE(k * 5000));
  }
  // Two frames: the cells of the launch screen gone.
  for (int k = 0; k < 2; ++k) run_flight_frame(&space_world);
}

void BM_FlightFrame(benchmark::State& state) {
  set_up_game();
  const int32_t ships = int32_t(state.range(0));
  launch(ships);
  KIT_MATRIX34* camera = &space_world.m_Objects[space_world.m_CameraObject].m_pActor->m_Matrix;
  int32_t frame = 0;
  auto turn = [&] {
    // Left and right in turn, so that the ships stay in view.
    kit_matrix34_pre_rotate_y(camera, (frame++ / 60) % 2 ? KIT_ANGLE(-TURN) : TURN);
  };
  // The kit alone: without the frame's bounds callback, whose rectangles
  // would reach the frame's next present.
  auto render_alone = [] {
    const KIT_BOUNDS_CALLBACK bounds = kit_zb_set_bounds_callback(nullptr);
    if (BrZbSceneRender(backdrop_root, space_world.m_pBackdropCamera, flight_colour_pixelmap,
                        flight_depth_pixelmap) == 0) {
      kit_zb_scene_add(backdrop_root);
      kit_zb_scene_end();
    }
    if (BrZbSceneRender(main_root, space_world.m_pCameraActor, flight_colour_pixelmap, flight_depth_pixelmap) == 0) {
      kit_zb_scene_add(main_root);
      kit_zb_scene_end();
    }
    kit_zb_set_bounds_callback(bounds);
  };
  double frame_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        turn();
        kit_pixelmap_fill(flight_depth_pixelmap, 0xFFFF);
      },
      [&] { run_flight_frame(&space_world); }, render_alone, &frame_ns);
  tear_down_flight(&space_world);
  state.counters["ships"] = ships;
  state.counters["x_render"] = ratio;
  state.counters["frame_ns"] = frame_ns;
  state.counters["pct_of_60Hz"] = 100.0 * frame_ns / FRAME_NS;
  ves::bench::print_goal(state, "x_render", ships == 1 ? 2.0 : ships == 16 ? 1.3 : 1.15);
  if (ships == 118) ves::bench::print_goal(state, "pct_of_60Hz", 10);
}
BENCHMARK(BM_FlightFrame)->Arg(1)->Arg(16)->Arg(64)->Arg(118)->Iterations(600);

}  // namespace
