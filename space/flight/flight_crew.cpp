/*
 * Creates the ships that accompany the player and records which slots they took. Each addition
 * asks create_space_object for a slot at an offset from the player, then join gives it its
 * strategy, role and formation flag, so m_PlayerObject must be set first. list_escorts creates
 * nothing: it scans the object table, so it sees just the escorts present when it is called.
 */
#include "space/flight/flight_crew.h"

#include <cstring>

#include "engine/core/fatal_error.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/speech/pilots.h"
#include "space/world/object_table.h"

namespace {

constexpr int32_t WINGMAN_NAME_TEXT = 564;  // + the pilot
constexpr int32_t HOLD_NAME_TEXT = 620;

void set_id(SPACE_OBJECT& o, const char* text) {
  // strncpy leaves no terminator when the text fills the field, so the last byte is set to zero
  // and longer names are cut.
  std::strncpy(o.m_Id, text, OBJECT_ID_SIZE - 1);
  o.m_Id[OBJECT_ID_SIZE - 1] = 0;
}

// Company that follows the player as a formation.
SPACE_OBJECT& join(SPACE_WORLD* world, int32_t slot, int16_t strat, int16_t role) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Strat = strat;
  o.m_Role = role;
  o.m_Duration = DUR_UNIVERSE;
  o.m_Formation = 1;
  return o;
}

}  // namespace

void add_wingman(SPACE_WORLD* world) {
  // Cleared before the early returns, so no wingman and a failed creation both read as -1.
  world->m_WingmanObject = -1;
  const int32_t pilot = player_state.m_Wingman;
  if (pilot == -1) return;
  const int16_t type = int16_t(TYPE_FIRST_PLAYER_SHIP + pilot_ship(int16_t(pilot)));
  const int32_t slot = create_space_object(world, type, int16_t(pilot), CLAN_PLAYER, int16_t(world->m_PlayerObject),
                                           3.0f, -4.0f, 20.0f);
  if (slot < 0) return;
  SPACE_OBJECT& o = join(world, slot, STRAT_WINGMAN, ROLE_WINGMAN);
  if (pilot_flags(int16_t(pilot)) == 0) o.m_fRetreat = 1;
  set_id(o, game_text(WINGMAN_NAME_TEXT + pilot));
  world->m_WingmanObject = slot;
}

void add_towed_hold(SPACE_WORLD* world) {
  world->m_HoldObject = -1;
  const int32_t hold = player_state.m_HoldType;
  if (hold == -1) return;
  const int32_t slot = create_space_object(world, int16_t(TYPE_FIRST_HOLD + hold), -1, CLAN_PLAYER,
                                           int16_t(world->m_PlayerObject), 4.0f, 6.0f, 60.0f);
  if (slot < 0) return;
  set_id(join(world, slot, STRAT_TOWED_HOLD, ROLE_HOLD), game_text(HOLD_NAME_TEXT));
  world->m_HoldObject = slot;
  world->m_HoldComplaints = 0;
}

void list_escorts(SPACE_WORLD* world) {
  for (int32_t& e : world->m_Escorts) e = -1;
  int32_t n = 0;
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    const SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type == 0 || o.m_Role != ROLE_ESCORT) continue;
    // Tested before the store, which keeps the write inside m_Escorts.
    if (n == ESCORT_COUNT) fatal_error("To Many Escorts in Universe at one time");
    world->m_Escorts[n++] = slot;
  }
}
