// Placeholder of the departure record until it is built: the departure
// location is recorded; rank and clan relations stay as they are.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "game/state/universe.h"

void record_departure() {
  ves::placeholder_call("record_departure %d", player_state.m_Location);
  departure_location = int16_t(player_state.m_Location);
}
