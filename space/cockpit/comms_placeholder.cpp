// Placeholder of the comms panel until it is built: a flight that began at
// a planet is cleared to land there at once, as the landing clearance of
// the comms does. A reply sets the speaker's signal; the content is not
// drawn and no answer table is held (an answer sends and leaves nothing).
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

void set_comms_reply(SPACE_WORLD* world, int32_t speaker, int32_t order) {
  ves::placeholder_call("set_comms_reply %d %d", speaker, order);
  if (order == -1 || speaker < 0 || speaker >= SPACE_OBJECT_COUNT) return;
  world->m_Objects[speaker].m_Signal = int16_t(order);
  world->m_Objects[speaker].m_SignalTime = 50;
}

void draw_comms_content(SPACE_WORLD*) {}

COMMS_REPLY comms_reply_row(int32_t kind, int32_t answer) {
  ves::placeholder_call("comms_reply_row %d %d", kind, answer);
  return {0, -1, -1};
}
