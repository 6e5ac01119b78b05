// Placeholder of the flight keys until they are built: Alt+X raises the
// leave prompt and C opens the comms panel; no other key acts.
#include "engine/input/input.h"
#include "space/cockpit/comms.h"
#include "space/controls/flight_keys.h"
#include "space/world/space_world.h"

void handle_flight_keys(SPACE_WORLD* world) {
  if (key_pressed(SCAN_X, KEY_ALT, 0)) {
    world->m_fPaused = 1;
    return;
  }
  if (key_pressed(SCAN_C, 0, KEY_EDGE)) open_comms_panel(world);
}
