// Placeholder of the camera views until they are built: the view number
// changes, the camera stays.
#include "space/backdrop/camera_views.h"
#include "space/world/space_world.h"

void select_view(SPACE_WORLD* world, int32_t view) {
  world->m_View = view;
  world->m_fViewChanged = 1;
}
