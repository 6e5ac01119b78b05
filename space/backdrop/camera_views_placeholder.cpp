// Placeholder of the camera views until they are built: the view number
// changes and the camera object flies strategy 4 on the player, whatever
// the view; the views' names and camera offsets.
#include "space/ai/strategies.h"
#include "space/backdrop/camera_views.h"
#include "space/world/space_world.h"

namespace {

constexpr KIT_VECTOR3 VIEW_OFFSETS[VIEW_COUNT] = {
    {0, 0, 0},  {-15, 0, 0}, {0, 0, 15}, {15, 0, 0}, {0, 0, 30},  {0, 0, 0},
    {0, 0, 30}, {0, 0, 15},  {0, 0, 15}, {0, 0, 15}, {15, 0, 15},
};

constexpr int32_t VIEW_NAMES[VIEW_COUNT] = {154, 155, 157, 156, 158, 159, 160, 161, 162, 163, 164};

}  // namespace

void select_view(SPACE_WORLD* world, int32_t view) {
  world->m_View = view;
  world->m_fViewChanged = 1;
  const int32_t camera = world->m_CameraObject;
  if (camera < 0) return;
  SPACE_OBJECT& c = world->m_Objects[camera];
  c.m_Leader = c.m_Target = int16_t(world->m_PlayerObject);
  set_strategy(world, camera, STRAT_CAMERA);
}

KIT_VECTOR3 view_camera_offset(int32_t view) {
  return view >= 0 && view < VIEW_COUNT ? VIEW_OFFSETS[view] : KIT_VECTOR3{0, 0, 0};
}

int32_t view_name_text(int32_t view) { return view >= 0 && view < VIEW_COUNT ? VIEW_NAMES[view] : VIEW_NAMES[0]; }
