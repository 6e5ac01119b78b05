// Placeholder of local space until it is built: the bubble's centre moves,
// objects in the new window are activated and local ones outside it parked
// (LOC, actor, level-0 model and strategy variant only); nothing is culled,
// spawned or timed out.
#include <cstdlib>

#include "space/local/local_space.h"
#include "space/resources/model_cache.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t WINDOW_CELLS = 128;
constexpr float CELL_UNITS = 16.0f;

// The comparison is strict on each axis, so the window is a box: an offset of 127 cells is inside
// and 128 is outside.
bool in_window(const SPACE_OBJECT& o, int32_t cx, int32_t cy, int32_t cz) {
  return std::abs(o.m_X - cx) < WINDOW_CELLS && std::abs(o.m_Y - cy) < WINDOW_CELLS &&
         std::abs(o.m_Z - cz) < WINDOW_CELLS;
}

// The cell of a local object's position: truncated toward zero, then
// divided by 16 toward minus infinity.
int32_t position_cell(float p, int32_t centre) { return (int32_t(p) >> 4) + centre; }

void move_point(float* p, const float d[3]) {
  for (int a = 0; a < 3; ++a) p[a] += d[a];
}

}  // namespace

// The position is rebuilt from the stored cell against the current centre, so the centre must be
// up to date before the call. An object 3 cells past the centre on X lands at 48.0; any offset
// within the cell is lost.
void activate_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Loc = 1;
  o.m_pPosition[0] = float(o.m_X - world->m_CentreX) * CELL_UNITS;
  o.m_pPosition[1] = float(o.m_Y - world->m_CentreY) * CELL_UNITS;
  o.m_pPosition[2] = float(o.m_Z - world->m_CentreZ) * CELL_UNITS;
  o.m_Speed = 0.0f;
  const int16_t model = object_type_table[o.m_Type].m_Model;
  if (model) ensure_model(world, model);
  o.m_pActor->m_Kind = KIT_ACTOR_MODEL;
  o.m_pActor->m_pModel = level_model(world, model, 0);
  // Bit 0 marks the parked variant of a strategy. It is cleared in the saved strategy too, so that
  // restoring that one later does not bring back a parked variant.
  o.m_SavedStrat = int16_t(o.m_SavedStrat & ~1);
  o.m_Strat = int16_t(o.m_Strat & ~1);
  update_object_flags(world, slot);
}

// The stored cell is not written here. The caller must have brought it up to date from the
// position, since activate_object places the object by that cell.
void park_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t model = object_type_table[o.m_Type].m_Model;
  if (model) release_model(world, model, 0);
  o.m_Loc = 0;
  o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  o.m_SavedStrat = int16_t(o.m_SavedStrat | 1);
  o.m_Strat = int16_t(o.m_Strat | 1);
  update_object_flags(world, slot);
}

void recentre_bubble(SPACE_WORLD* world, int32_t x, int32_t y, int32_t z, int32_t) {
  world->m_fNoEncounters = 0;
  // Old centre minus new, in world units. Moving the centre from 100 to 103 gives -48, so a
  // position of 50 becomes 2 and still falls in cell 103.
  const float d[3] = {float(world->m_CentreX - x) * CELL_UNITS, float(world->m_CentreY - y) * CELL_UNITS,
                      float(world->m_CentreZ - z) * CELL_UNITS};
  // Positions are still relative to the old centre, so cells have to be taken from them before the
  // centre changes below.
  for (SPACE_OBJECT& o : world->m_Objects)
    if (o.m_Type > 0 && o.m_Loc) {
      o.m_X = position_cell(o.m_pPosition[0], world->m_CentreX);
      o.m_Y = position_cell(o.m_pPosition[1], world->m_CentreY);
      o.m_Z = position_cell(o.m_pPosition[2], world->m_CentreZ);
    }
  world->m_CentreX = x;
  world->m_CentreY = y;
  world->m_CentreZ = z;
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type <= 0 || slot == world->m_PlayerObject || slot == world->m_CameraObject) continue;
    if (in_window(o, x, y, z)) {
      // A newly activated object is already placed against the new centre; shifting it by d as
      // well would displace it.
      if (!o.m_Loc) activate_object(world, slot);
      else move_point(o.m_pPosition, d);
      if (o.m_Strat == STRAT_NO_ENCOUNTERS) world->m_fNoEncounters = 1;
    } else if (o.m_Loc) {
      park_object(world, slot);
    }
  }
  for (PROJECTILE& p : world->m_Projectiles) move_point(p.m_pPosition, d);
  if (world->m_PlayerObject >= 0) move_point(world->m_Objects[world->m_PlayerObject].m_pPosition, d);
  if (world->m_CameraObject >= 0) move_point(world->m_Objects[world->m_CameraObject].m_pPosition, d);
}

void check_recentre(SPACE_WORLD*) {}
void cull_out_of_bubble(SPACE_WORLD*) {}
void spawn_encounters(SPACE_WORLD*, int32_t) {}
void trigger_mission_event(SPACE_WORLD*) {}
void check_flight_timeout(SPACE_WORLD*) {}
