// Placeholder of the comms panel until it is built: a flight that began at
// a planet is cleared to land there at once, as the landing clearance of
// the comms does.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/cockpit/comms.h"
#include "space/geo/geography.h"
#include "space/world/space_world.h"

void open_comms_panel(SPACE_WORLD* world) {
  ves::placeholder_call("open_comms_panel");
  if (departure_location < 0 || departure_location >= PLANET_COUNT || world->m_ArrivalMode) return;
  world->m_ArrivalMode = 1;
  world->m_ArrivalDelay = 100;
}
