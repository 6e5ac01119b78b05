// The local bubble: cells and world positions, the window of +-128 cells,
// the culling of objects that leave it, and the re-centring that parks,
// activates and moves objects and brings a nav point's stellar body in.
#include "space/local/local_space.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/state/game_state.h"
#include "space/backdrop/camera_views.h"
#include "space/effects/effects.h"
#include "space/geo/geography.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t EVENT_DESTROYED = 1;
constexpr int32_t EVENT_PARKED = 7;
constexpr int32_t EVENT_ACTIVATED = 6;
// The same reach as the cell window, 128 cells of 16 units. Re-centring at half of it keeps the
// player well away from the edge.
constexpr float CULL_LIMIT = 2048.0f;
constexpr float RECENTRE_LIMIT = 1024.0f;
constexpr int32_t LEAVE_SOUND = 1;
constexpr int32_t LEAVE_VOLUME = 128;
// The planets' full models: planets 0-7 take their backdrop type's model,
// the moons one shared model.
constexpr int32_t FIRST_MOON = 8;
constexpr int16_t MOON_MODEL = 64;
constexpr int32_t STELLAR_ROOM_LOW = 122880;
constexpr int32_t STELLAR_WARNINGS = 100;

bool in_window(int32_t x, int32_t y, int32_t z, int32_t cx, int32_t cy, int32_t cz) {
  return std::abs(x - cx) < BUBBLE_WINDOW_CELLS && std::abs(y - cy) < BUBBLE_WINDOW_CELLS &&
         std::abs(z - cz) < BUBBLE_WINDOW_CELLS;
}

void move_point(float* p, const float d[3]) {
  for (int a = 0; a < 3; ++a) p[a] += d[a];
}

// One axis beyond the limit is enough; a point exactly on it is still inside.
bool outside(const float* p, float limit) {
  for (int a = 0; a < 3; ++a)
    if (p[a] < -limit || p[a] > limit) return true;
  return false;
}

// Planet p below 8 uses object type p + 1, so planet 0 reads the row of type 1.
int16_t planet_model(int32_t planet) {
  return planet < FIRST_MOON ? object_type_table[planet + 1].m_Model : MOON_MODEL;
}

int32_t planet_at_nav(int32_t nav) {
  for (int32_t p = 0; p < PLANET_COUNT; ++p)
    if (nav_column(planet_table[p].m_Nav) == nav) return p;
  return -1;
}

// The backdrop planet of the nav point the player leaves gives its full
// model back; one shown only.
void hide_backdrop_planet(SPACE_WORLD* world, int32_t nav) {
  const int32_t p = planet_at_nav(nav);
  if (p < 0) return;
  KIT_ACTOR* actor = world->m_Backdrop[p].m_pActor;
  // The actor's kind records that the full model is on show. Clearing it after the release keeps a
  // second call from giving the same model back twice.
  if (!actor || actor->m_Kind != KIT_ACTOR_MODEL) return;
  release_model(world, planet_model(p), 0);
  actor->m_Kind = KIT_ACTOR_NONE;
}

void show_backdrop_planet(SPACE_WORLD* world, int32_t planet) {
  // Low memory only prints the warning; the load is still tried, and a null model leaves the
  // backdrop actor as it was.
  if (free_model_memory(world, MODEL_ROOM) < STELLAR_ROOM_LOW)
    for (int k = 0; k < STELLAR_WARNINGS; ++k) std::printf("Major problem - not enough mem for Stellar.\n");
  const int16_t model = planet_model(planet);
  ensure_model(world, model);
  KIT_ACTOR* actor = world->m_Backdrop[planet].m_pActor;
  KIT_MODEL* full = level_model(world, model, 0);
  if (!actor || !full) return;
  actor->m_pModel = full;
  actor->m_Kind = KIT_ACTOR_MODEL;
  kit_model_update(full);
}

// A stellar body at each nav point in the window; the player enters the
// nav point's system and its planet shows its full model.
void bring_in_stellar_bodies(SPACE_WORLD* world) {
  const int32_t cx = world->m_CentreX, cy = world->m_CentreY, cz = world->m_CentreZ;
  for (int32_t nav = 0; nav < NAV_POINT_COUNT; ++nav) {
    const GEO_CELL c = nav_cell(nav);
    if (!in_window(c.x, c.y, c.z, cx, cy, cz)) continue;
    // Cell differences times 16 give local units: a nav point 10 cells past the centre is placed
    // at 160.
    const int32_t body = create_space_object(world, TYPE_STELLAR, -1, CLAN_FIXED, -1, float(c.x - cx) * BUBBLE_CELL_UNITS,
                                             float(c.y - cy) * BUBBLE_CELL_UNITS, float(c.z - cz) * BUBBLE_CELL_UNITS);
    if (body >= 0) world->m_Objects[body].m_Formation = 1;
    const int32_t player = world->m_PlayerObject;
    if (player >= 0) {
      // The old planet must be hidden before m_Nav is overwritten, since m_Nav tells which one it
      // was.
      hide_backdrop_planet(world, world->m_Objects[player].m_Nav);
      world->m_Objects[player].m_Nav = int16_t(nav);
    }
    // Set with or without a player object. Should several nav points fall in the window, the last
    // in the table stays current.
    player_state.m_CurrentSystem = nav;
    const int32_t planet = planet_at_nav(nav);
    if (planet >= 0) show_backdrop_planet(world, planet);
  }
}

// The recentring's list of activated objects: every slot can be activated
// in one re-centring, so each gets its mission event.
struct ACTIVATION_LIST {
  int32_t m_Count = 0;
  int16_t m_Slots[SPACE_OBJECT_COUNT];
};

}  // namespace

int32_t position_cell(float position, int32_t centre) {
  const float limit = 1073741824.0f;
  // The clamp keeps the conversion to int32_t defined, and a position that is not finite counts as
  // 0, the centre cell. With centre 100, 20.5 becomes 20, then 1, so cell 101; -20.5 becomes -20,
  // then -2, so cell 98.
  const float p = std::isfinite(position) ? std::fmax(-limit, std::fmin(limit, position)) : 0.0f;
  return (int32_t(p) >> 4) + centre;
}

// Tests the stored cell, not the live position; recentre_bubble refreshes the cells of local
// objects.
bool in_cell_window(const SPACE_WORLD* world, int32_t slot, int32_t x, int32_t y, int32_t z) {
  const SPACE_OBJECT& o = world->m_Objects[slot];
  return in_window(o.m_X, o.m_Y, o.m_Z, x, y, z);
}

void activate_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Loc = 1;
  o.m_pActor->m_Kind = KIT_ACTOR_MODEL;
  // Rebuilt from the cell, so the offset within the cell is lost and the object returns on a
  // multiple of 16 units. The bubble's centre must already be the new one.
  o.m_pPosition[0] = float(o.m_X - world->m_CentreX) * BUBBLE_CELL_UNITS;
  o.m_pPosition[1] = float(o.m_Y - world->m_CentreY) * BUBBLE_CELL_UNITS;
  o.m_pPosition[2] = float(o.m_Z - world->m_CentreZ) * BUBBLE_CELL_UNITS;
  o.m_Speed = 0.0f;
  const int16_t model = object_type_table[o.m_Type].m_Model;
  if (model) ensure_model(world, model);
  o.m_pActor->m_pModel = level_model(world, model, 0);
  add_type_effects(world, slot);
  // Bit 0 of a strategy marks a parked object: park_object sets it and this clears it, so 12 waits
  // as 13 and resumes as 12. An odd strategy would come back one lower.
  o.m_SavedStrat = int16_t(o.m_SavedStrat & ~1);
  o.m_Strat = int16_t(o.m_Strat & ~1);
  update_object_flags(world, slot);
}

void park_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int32_t player = world->m_PlayerObject;
  // A target that belongs to the current system stays selected while parked. Otherwise it is
  // dropped and the same view is selected again without it.
  if (player >= 0 && world->m_Objects[player].m_Target == slot && o.m_Nav != player_state.m_CurrentSystem) {
    world->m_Objects[player].m_Target = -1;
    select_view(world, world->m_View);
  }
  // Sent while the object still exists. A local-only object also reports its destruction, because
  // it is removed instead of parked.
  mission_object_event(&o.m_Misn, EVENT_PARKED, slot);
  if (o.m_Duration == DUR_LOCAL) {
    mission_object_event(&o.m_Misn, EVENT_DESTROYED, slot);
    remove_space_object(world, slot);
    return;
  }
  remove_object_effects(world, slot);
  const int16_t model = object_type_table[o.m_Type].m_Model;
  // Gives back what activate_object obtained through ensure_model, under the same test for model
  // 0.
  if (model) release_model(world, model, 0);
  o.m_Loc = 0;
  o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  o.m_SavedStrat = int16_t(o.m_SavedStrat | 1);
  o.m_Strat = int16_t(o.m_Strat | 1);
  update_object_flags(world, slot);
}

void cull_out_of_bubble(SPACE_WORLD* world) {
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type <= 0 || !o.m_Loc) continue;
    // Cleared for all local objects, the camera included, before the distance test.
    o.m_ScreenX = o.m_ScreenY = 0;
    if (slot == world->m_CameraObject || !outside(o.m_pPosition, CULL_LIMIT)) continue;
    park_object(world, slot);
    if (game_settings.m_GlobalSound && game_settings.m_SpaceSfx)
      play_sound(&space_sounds, LEAVE_SOUND, LEAVE_VOLUME, 1, 64, no_pitch_shift());
  }
}

void check_recentre(SPACE_WORLD* world) {
  if (world->m_PlayerObject < 0) return;
  const float* p = world->m_Objects[world->m_PlayerObject].m_pPosition;
  if (!outside(p, RECENTRE_LIMIT)) return;
  // A player at x = 1030 is 64 cells out, so the centre moves 64 cells, positions shift by -1024
  // and the player ends at 6. No encounters are rolled on this path.
  recentre_bubble(world, position_cell(p[0], world->m_CentreX), position_cell(p[1], world->m_CentreY),
                  position_cell(p[2], world->m_CentreZ), ENCOUNTERS_NONE);
}

void recentre_bubble(SPACE_WORLD* world, int32_t x, int32_t y, int32_t z, int32_t pass) {
  world->m_fNoEncounters = 0;
  bool stellar = false;
  ACTIVATION_LIST activated;
  // The shift that keeps objects in place in the world: old centre minus new, in whole cells.
  const float d[3] = {float(world->m_CentreX - x) * BUBBLE_CELL_UNITS, float(world->m_CentreY - y) * BUBBLE_CELL_UNITS,
                      float(world->m_CentreZ - z) * BUBBLE_CELL_UNITS};
  for (SPACE_OBJECT& o : world->m_Objects)
    if (o.m_Type > 0 && o.m_Loc) {
      // Must use the old centre, to which the positions still refer. Parked objects keep their
      // stored cells.
      o.m_X = position_cell(o.m_pPosition[0], world->m_CentreX);
      o.m_Y = position_cell(o.m_pPosition[1], world->m_CentreY);
      o.m_Z = position_cell(o.m_pPosition[2], world->m_CentreZ);
    }
  world->m_CentreX = x;
  world->m_CentreY = y;
  world->m_CentreZ = z;
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    // The player and the camera are not parked here; they are shifted after the loop.
    if (o.m_Type <= 0 || slot == world->m_PlayerObject || slot == world->m_CameraObject) continue;
    if (in_window(o.m_X, o.m_Y, o.m_Z, x, y, z)) {
      if (!o.m_Loc) {
        activate_object(world, slot);
        activated.m_Slots[activated.m_Count++] = int16_t(slot);
      } else {
        // For objects that were already local. Those just activated were placed from the new
        // centre, and shifting them too would count the move twice.
        move_point(o.m_pPosition, d);
        if (o.m_Type == TYPE_STELLAR) stellar = true;
      }
      // Read after activate_object has cleared the parked bit, so an object waiting as 21 counts
      // as 20 here.
      if (o.m_Strat == STRAT_NO_ENCOUNTERS) world->m_fNoEncounters = 1;
    } else if (o.m_Loc) {
      park_object(world, slot);
    }
  }
  // The events wait until all slots have been sorted. The player, the camera and the projectiles
  // still have their old positions at this point.
  for (int32_t k = 0; k < activated.m_Count; ++k) {
    const int32_t slot = activated.m_Slots[k];
    mission_object_event(&world->m_Objects[slot].m_Misn, EVENT_ACTIVATED, slot);
  }
  for (PROJECTILE& p : world->m_Projectiles) move_point(p.m_pPosition, d);
  if (world->m_PlayerObject >= 0) move_point(world->m_Objects[world->m_PlayerObject].m_pPosition, d);
  const int32_t camera = world->m_CameraObject;
  if (camera >= 0) {
    SPACE_OBJECT& c = world->m_Objects[camera];
    move_point(c.m_pPosition, d);
    // Falls back to view 0 when the camera's own cell is outside the new window.
    if (!in_window(c.m_X, c.m_Y, c.m_Z, x, y, z)) select_view(world, 0);
  }
  // A stellar body that was already local and stays in the window means the system has been
  // entered before, so it is not set up again.
  if (!stellar) bring_in_stellar_bodies(world);
  if (!world->m_fNoEncounters && pass != ENCOUNTERS_NONE) spawn_encounters(world, pass);
}
