// Placeholder of the attract demo's fly-by until it is built: the fly-by
// only ends (mode 0, leave flag).
#include "engine/core/placeholder_log.h"
#include "space/local/flight_events.h"
#include "space/world/space_world.h"

void run_fly_by(SPACE_WORLD* world) {
  ves::placeholder_call("run_fly_by mode %d", world->m_Mode);
  world->m_Mode = 0;
  world->m_fLeave = 1;
}
