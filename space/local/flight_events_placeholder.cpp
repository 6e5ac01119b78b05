// Placeholder of the flight events until they are built: no mail, arrival
// or chase camera; a death raises restart_flag and starts the countdown; the
// fly-by only ends (mode 0, leave flag).
#include "engine/core/placeholder_log.h"
#include "game/flow/game_thread.h"
#include "space/local/flight_events.h"
#include "space/world/space_world.h"

void tick_mail(SPACE_WORLD*) {}
void check_arrival(SPACE_WORLD*) {}
void step_chase_camera(SPACE_WORLD*) {}

void kill_player(SPACE_WORLD* world) {
  if (restart_flag) return;
  ves::placeholder_call("kill_player");
  restart_flag = 1;
  world->m_DeathCount = DEATH_COUNT_START;
}

void run_fly_by(SPACE_WORLD* world) {
  ves::placeholder_call("run_fly_by mode %d", world->m_Mode);
  world->m_Mode = 0;
  world->m_fLeave = 1;
}
