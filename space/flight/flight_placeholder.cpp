// Placeholder of the flight until it is built: the call is logged with the
// ship and the world's mode, and the flight ends at once, as the attract
// demo's fly-by does (the mode back to 0).
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/flight/flight.h"
#include "space/world/space_world.h"

void run_space_flight(SPACE_WORLD* world) {
  ves::placeholder_call("run_space_flight ship type %d mode %d", player_state.m_ShipType, world->m_Mode);
  world->m_Mode = 0;
}
