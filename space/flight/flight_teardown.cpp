// The flight's tear-down: sound off, the mission ships and the damage back
// into the game state, every resource and the 3D memory freed.
#include "engine/core/directories.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/backdrop/backdrop.h"
#include "space/effects/effects.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/render/changed_cells.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/ship/player_systems.h"
#include "space/world/mission_ships.h"
#include "space/world/object_table.h"

namespace {

// Ends a flight in two stages: results go back into the game state while the objects still exist,
// then what the flight held is released. Bay losses and the possible loss of the hold are settled
// before the mission ships are stored. The render memory goes last, after the actors, the buffers
// and the 3D library.
constexpr int32_t EVENT_DESTROYED = 1;

void free_buffers(SPACE_WORLD* world) {
  render_pool_free(world->m_pWorkBuffer);
  world->m_pWorkBuffer = nullptr;
  // The busy mark is cleared with the pointer, so no channel still claims a freed buffer.
  for (SPEECH_CHANNEL& c : world->m_Speech) {
    render_pool_free(c.m_pBuffer);
    c.m_pBuffer = nullptr;
    c.m_fBusy = 0;
  }
}

void close_space_files(SPACE_WORLD* world) {
  free_strategies(world);
  free_space_fonts(world);
  free_space_std(world);
  world->m_SpaceFile.iff_close();
  world->m_VoxlBig.bigfile_close();
  world->m_SpeechBig.bigfile_close();
  world->m_PilotsBig.bigfile_close();
}

}  // namespace

void tear_down_flight(SPACE_WORLD* world) {
  if (game_settings.m_GlobalSound && game_settings.m_SpaceMusic) {
    stop_music();
    world->m_fMusic = 0;
  }
  stop_all_voices();
  // A content of -1 is skipped; any other is reported as destroyed.
  for (SPACE_BAY& bay : world->m_Objects[world->m_PlayerObject].m_Bays)
    if (bay.m_Content != -1) mission_object_event(&bay.m_Link, EVENT_DESTROYED, -1);
  // A hold left outside the bubble may be lost.
  const int32_t hold = world->m_HoldObject;
  // The coin toss stands last in the test, so a random number is drawn only for a hold outside the
  // bubble, which then goes about half the time.
  if (hold >= 0 && !world->m_Objects[hold].m_Loc && (rand15() & 1)) remove_space_object(world, hold);
  store_mission_ships(world);
  store_player_damage(world);

  free_effects(world);
  free_buffers(world);
  free_effect_textures(world);
  // Saved and put back so that the hold type outlasts the clearing of the objects.
  const int32_t hold_type = player_state.m_HoldType;
  clear_space_objects(world);
  player_state.m_HoldType = hold_type;

  free_starfield(world);
  free_space_dust(world);
  kit_actor_free(main_root);
  kit_actor_free(backdrop_root);
  main_root = backdrop_root = nullptr;
  world->m_pCameraActor = world->m_pBackdropCamera = world->m_pMainLight = nullptr;
  close_space_files(world);

  player_state.m_InFlight = 0;
  change_dir(game_settings.cd_path.c_str());
  // The renderer lets go of the buffer before it is freed, so it is not left pointing at released
  // memory.
  set_depth_buffer(nullptr);
  mem_free(flight_depth_buffer);
  flight_depth_buffer = nullptr;
  kit_zb_end();
  kit_end();
  flight_colour_pixelmap = flight_depth_pixelmap = nullptr;
  shared_material = nullptr;
  flash_point_model = nullptr;
  render_arena_live = 0;
  free_render_memory(world);
}
