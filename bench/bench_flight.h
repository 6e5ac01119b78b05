// A flight for benchmarks on the demo data: the game started headless once,
// and a flight set up from Halden with an empty mission table, to which a
// benchmark adds its own ships.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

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
#include "space/geo/object_types.h"
#include "space/world/space_world.h"

namespace ves::bench {

inline void set_up_game() {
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

// The flight's set-up from Halden, the player in a ship of type 0 with every
// system intact, no mission ships and no mail.
inline void launch_from_halden() {
  player_state = PLAYER_STATE{};
  player_state.m_ShipType = 0;
  for (int32_t& s : player_state.m_Systems) s = 255;
  gamevars[GAMEVAR_LOCATION] = 0;
  for (MISSION_OBJECT& r : mission_objects) r.m_Type = -1;
  for (MAIL_SLOT& m : mail_slots) m.m_Countdown = 0;
  srand15(1);
  set_up_flight(&space_world);
}

// The first `bolts` bolt slots live, of type 58 and `life` frames: bolt k
// just behind ship k's position (some inside the quick distance of their
// ship, some beside it), flying along -Z, the player's range first, the
// others fired by the next ship; the other slots free. Shown, the bolts
// are drawn as fired ones are.
inline void lay_out_bolts(int32_t bolts, const int32_t* ships, int32_t n, int16_t life, bool shown = false) {
  for (int32_t k = 0; k < PROJECTILE_COUNT; ++k) {
    PROJECTILE& p = space_world.m_Projectiles[k];
    p.m_Type = k < bolts ? 58 : 0;
    if (!p.m_Type) continue;
    const float* at = space_world.m_Objects[ships[k % n]].m_pPosition;
    p.m_Owner = int16_t(k < PLAYER_PROJECTILES ? space_world.m_PlayerObject : ships[(k + 1) % n]);
    p.m_Frames = life;
    p.m_pPosition[0] = at[0] + float(k % 5) - 2.0f;
    p.m_pPosition[1] = at[1] + float(k % 3) - 1.0f;
    p.m_pPosition[2] = at[2] + 2.0f + float(k % 7) * 3.0f;
    p.m_Velocity[0] = p.m_Velocity[1] = 0.0f;
    p.m_Velocity[2] = -8.0f;
    if (shown) {
      p.m_pActor->m_pModel = level_model(&space_world, object_type_table[p.m_Type].m_Model, 0);
      p.m_pActor->m_Kind = KIT_ACTOR_MODEL;
    }
  }
}

// The 3D kit's render of the flight's two scenes (backdrop and main) alone:
// without the frame's bounds callback, whose rectangles would reach the
// frame's next present.
inline void render_flight_scenes() {
  const KIT_BOUNDS_CALLBACK bounds = kit_zb_set_bounds_callback(nullptr);
  if (BrZbSceneRender(backdrop_root, space_world.m_pBackdropCamera, flight_colour_pixelmap, flight_depth_pixelmap) ==
      0) {
    kit_zb_scene_add(backdrop_root);
    kit_zb_scene_end();
  }
  if (BrZbSceneRender(main_root, space_world.m_pCameraActor, flight_colour_pixelmap, flight_depth_pixelmap) == 0) {
    kit_zb_scene_add(main_root);
    kit_zb_scene_end();
  }
  kit_zb_set_bounds_callback(bounds);
}

// The world's objects with their actors' matrices and the random state,
// taken once and put back before each run, so that every pair of runs
// starts from the same scene (a run moves the ships, and the render of a
// scene whose ships have flown off costs less).
class SceneSnapshot {
 public:
  SceneSnapshot() : m_Objects(space_world.m_Objects, space_world.m_Objects + SPACE_OBJECT_COUNT) {
    for (const SPACE_OBJECT& o : space_world.m_Objects) m_Matrices.push_back(o.m_pActor->m_Matrix);
  }
  void restore() const {
    for (int32_t i = 0; i < SPACE_OBJECT_COUNT; ++i) {
      space_world.m_Objects[i] = m_Objects[size_t(i)];
      space_world.m_Objects[i].m_pActor->m_Matrix = m_Matrices[size_t(i)];
    }
    srand15(1);
  }

 private:
  std::vector<SPACE_OBJECT> m_Objects;
  std::vector<KIT_MATRIX34> m_Matrices;
};

}  // namespace ves::bench
