// Placeholder of the new game's start state until it is read from
// GAMEFLOW.IFF: every record zeroed, no ship, and the game starts at
// location 0, scene 2.
#include <cstring>

#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"

int32_t init_new_game() {
  ves::placeholder_call("init_new_game");
  std::memset(gameflow_flags, 0, sizeof gameflow_flags);
  std::memset(gamevars, 0, sizeof gamevars);
  gamevars[GAMEVAR_LOCATION] = 0;
  gamevars[GAMEVAR_SCENE] = 2;
  player_state = PLAYER_STATE{};
  player_state.m_InFlight = 0;
  player_state.m_ShipType = NO_SHIP;
  player_state.m_Location = gamevars[GAMEVAR_LOCATION];
  player_state.m_Scene = gamevars[GAMEVAR_SCENE];
  landed_location = -1;
  departure_location = -1;
  return 1;
}
