// Placeholder of the departure record until it is built: the departure
// location is recorded and the flight's clan relations start from the
// geography's; the rank stays as it is.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "space/ai/strategies.h"
#include "space/world/space_world.h"

void record_departure() {
  ves::placeholder_call("record_departure %d", player_state.m_Location);
  departure_location = int16_t(player_state.m_Location);
  copy_clan_relations(&space_world);
}
