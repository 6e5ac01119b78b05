// The flight's camera views: each gives the camera object a strategy, a
// leader to follow and a TARGET to look at, and hides the player's ship in
// the views seen from inside it.
#include "space/backdrop/camera_views.h"

#include "space/ai/strategies.h"
#include "space/geo/object_types.h"
#include "space/world/space_world.h"

namespace {

// Turns a view number into the state of the camera object. select_view first shows the ship the
// old view may have hidden, then checks the request, sets strategy, leader, target and speed, and
// hides the new leader if the row asks for it. The leader kept in the camera object is the only
// record of which ship to show again, so that step must run before the leader is overwritten. The
// two lookups at the end read the same table.
struct VIEW_ROW {
  int32_t m_Name;       // game text
  int32_t m_fHideOwn;   // seen from inside the player's ship
  int16_t m_Strategy;   // of the camera object
  KIT_VECTOR3 m_Offset;  // the camera in the axes of the ship it follows
};

// Indexed by view number. The text numbers do not run in step with it: view 2 has 157 and view 3
// has 156.
constexpr VIEW_ROW VIEW_ROWS[VIEW_COUNT] = {
    {154, 1, 4, {0, 0, 0}},   {155, 1, 4, {-15, 0, 0}}, {157, 1, 4, {0, 0, 15}},   {156, 1, 4, {15, 0, 0}},
    {158, 0, 6, {0, 0, 30}},  {159, 1, 4, {0, 0, 0}},   {160, 0, 6, {0, 0, 30}},   {161, 0, 8, {0, 0, 15}},
    {162, 0, 28, {0, 0, 15}}, {163, 0, 28, {0, 0, 15}}, {164, 0, 10, {15, 0, 15}},
};

constexpr int32_t ORBIT_VIEW = 4, TARGET_VIEW = 5, TARGET_ORBIT_VIEW = 6, TARGET_CHASE_VIEW = 7;
constexpr float ORBIT_RADII = 4.0f, NEAREST_RADII = 2.0f;
constexpr float TARGET_CHASE_THROTTLE = 0.5f;

bool exists(const SPACE_WORLD* world, int32_t slot) {
  return slot >= 0 && slot < SPACE_OBJECT_COUNT && world->m_Objects[slot].m_Type != 0;
}

float bounding_radius(const SPACE_WORLD* world, int32_t slot) {
  const KIT_MODEL* m = level_model(world, object_type_table[world->m_Objects[slot].m_Type].m_Model, 0);
  return m ? m->m_Radius : 0.0f;
}

// The distances lose their fractions: a radius of 7.3 gives a distance of 29 and a nearest
// distance of 14. Without a model both are 0.
void orbit(SPACE_WORLD* world, int32_t slot) {
  const float r = bounding_radius(world, slot);
  world->m_OrbitPitch = world->m_OrbitYaw = 0;
  world->m_OrbitDistance = int32_t(ORBIT_RADII * r);
  world->m_OrbitMinDistance = int32_t(NEAREST_RADII * r);
}

}  // namespace

void select_view(SPACE_WORLD* world, int32_t view) {
  if (view < 0 || view >= VIEW_COUNT) view = 0;
  const int32_t camera = world->m_CameraObject;
  if (camera >= 0 && exists(world, world->m_Objects[camera].m_Leader))
    world->m_Objects[world->m_Objects[camera].m_Leader].m_pActor->m_Kind = KIT_ACTOR_MODEL;
  const int32_t player = world->m_PlayerObject;
  const int32_t target = player >= 0 ? world->m_Objects[player].m_Target : -1;
  const bool has_target = exists(world, target) && world->m_Objects[target].m_Loc;
  // Views 5-7 need a live target with a nonzero m_Loc; without one the front view is taken.
  if (view >= TARGET_VIEW && view <= TARGET_CHASE_VIEW && !has_target) view = 0;
  world->m_View = view;
  world->m_fViewChanged = 1;
  // The view number and the changed flag are set even when there is no camera object.
  if (camera < 0) return;
  SPACE_OBJECT& c = world->m_Objects[camera];
  const VIEW_ROW& row = VIEW_ROWS[view];
  set_strategy(world, camera, row.m_Strategy);
  c.m_Leader = c.m_Target = int16_t(player);
  c.m_WantedSpeed = 0.0f;
  c.m_Speed = 0.0f;
  switch (view) {
    case ORBIT_VIEW:
      if (player >= 0) orbit(world, player);
      break;
    case TARGET_VIEW:
      c.m_Target = int16_t(target);
      break;
    case TARGET_ORBIT_VIEW:
      c.m_Target = c.m_Leader = int16_t(target);
      orbit(world, target);
      break;
    case TARGET_CHASE_VIEW:
      c.m_Target = int16_t(target);
      c.m_WantedSpeed = TARGET_CHASE_THROTTLE;
      break;
    default:
      break;
  }
  // Runs after the switch so that it sees the final leader. View 5 changes only the target, so the
  // player's ship is the one hidden.
  if (row.m_fHideOwn && exists(world, c.m_Leader)) world->m_Objects[c.m_Leader].m_pActor->m_Kind = KIT_ACTOR_NONE;
}

KIT_VECTOR3 view_camera_offset(int32_t view) {
  return view >= 0 && view < VIEW_COUNT ? VIEW_ROWS[view].m_Offset : KIT_VECTOR3{0, 0, 0};
}

int32_t view_name_text(int32_t view) { return VIEW_ROWS[view >= 0 && view < VIEW_COUNT ? view : 0].m_Name; }
