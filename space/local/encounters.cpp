// Random encounters by the nav point's chances, random mission events, the
// time-out of an empty flight and the local ships sent away.
#include <cstdint>

#include "engine/core/random.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "space/ai/rank_table.h"
#include "space/ai/strategies.h"
#include "space/geo/geography.h"
#include "space/local/local_space.h"
#include "space/render/render_memory.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int16_t TYPE_AVOIDED = 26;  // group 0 never spawns it
constexpr int16_t FIRST_FALLBACK_TYPE = 19, LAST_FALLBACK_TYPE = 36;
constexpr int32_t GROUP_RANGE = 200;  // less 20 x the rank's encounter limit
constexpr int32_t EVENT_CHANCE_RANGE = 50000;
constexpr int32_t EVENT_MIN_RANK = 2;
constexpr int32_t EVENT_SCRIPT_STEP = 4;
constexpr int32_t EVENT_ROUNDS = 16;
constexpr int32_t FIRST_EVENT_SLOT = 2;
constexpr int32_t TIMEOUT_FLAG = 55;
constexpr int32_t TIMEOUT_TICKS = 3000;
constexpr int16_t AWAY_WAIT = 50;

}  // namespace

// Groups 1 to 5 have their own case and default serves the rest, group 6 included. The ranges are
// a base plus a remainder, so rand15() % 4 on 92 gives 92 to 95.
ENCOUNTER roll_encounter(int32_t group, int32_t rank) {
  switch (group) {
    case 0: {
      int16_t type;
      // Gives 19 to 41. A remainder of 7 would be type 26 and is drawn again, so this group uses a
      // varying number of random draws.
      do type = int16_t(19 + rand15() % 23);
      while (type == TYPE_AVOIDED);
      return {type, int16_t(58 + rand15() % 4), 2};
    }
    case 1:
      return {int16_t(112 + rand15() % 5), int16_t(48 + rand15() % 10), 3};
    case 2:
      return {90, int16_t(62 + rand15() % 10), 4};
    case 3: {
      int16_t type = int16_t(92 + rand15() % 4);
      // Below rank 8 a rolled 92 becomes 93, which then comes up for two remainders in four.
      if (type == 92 && rank < 8) type = 93;
      return {type, int16_t(82 + rand15() % 10), 5};
    }
    case 4:
      return {int16_t(97 + rand15() % 4), int16_t(92 + rand15() % 10), 6};
    case 5:
      return {int16_t(102 + rand15() % 4), int16_t(72 + rand15() % 10), 7};
    default: {
      int16_t type = int16_t(107 + rand15() % 4);
      // Below rank 4 both 108 and 109 fall back to 107, leaving just 107 and 110 possible.
      if ((type == 108 || type == 109) && rank < 4) type = 107;
      return {type, int16_t(102 + rand15() % 10), 8};
    }
  }
}

namespace {

// With little model memory group 0 takes the first player ship type whose
// model is loaded: 0 when none is.
int16_t loaded_fallback_type(const SPACE_WORLD* world) {
  // Scans upwards, so the lowest loaded type number wins.
  for (int16_t t = FIRST_FALLBACK_TYPE; t <= LAST_FALLBACK_TYPE; ++t)
    if (world->m_ModelCache[object_type_table[t].m_Model].m_nLoaded > 0) return t;
  return 0;
}

// From -512 to 511 units around the bubble's centre, well inside the 1024 at which the player
// forces a re-centring.
float random_offset() { return float((rand15() & 1023) - 512); }

void spawn_ship(SPACE_WORLD* world, int32_t group, int32_t pass) {
  ENCOUNTER e = roll_encounter(group, player_state.m_Rank);
  // A missing render heap counts as no room.
  const int32_t room = render_heap ? mem_heap_free_bytes(render_heap) : 0;
  if (room < MODEL_ROOM) {
    // Group 0 alone has a fallback. It replaces the type but keeps the rolled pilot and clan; type
    // 0 means no model was loaded, and nothing spawns.
    if (group != 0) return;
    e.m_Type = loaded_fallback_type(world);
    if (!e.m_Type) return;
  }
  const float x = random_offset(), y = random_offset(), z = random_offset();
  const int32_t slot = create_space_object(world, e.m_Type, e.m_Pilot, e.m_Clan, -1, x, y, z);
  if (slot < 0) return;
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Duration = DUR_LOCAL;
  if (pass == ENCOUNTERS_IN_FLIGHT) {
    // Saved before set_strategy replaces it. Ships of the launch pass keep the strategy they were
    // created with.
    o.m_SavedStrat = o.m_Strat;
    set_strategy(world, slot, STRAT_ARRIVING);
  }
}

}  // namespace

// A higher limit narrows the range and so raises the odds: limit 3 gives 140, and a chance of 35
// then hits 35 rolls in 140 instead of 35 in 200. The limit must stay below 10, because
// spawn_encounters takes a remainder by this value.
int32_t encounter_range(int32_t rank) { return GROUP_RANGE - 20 * rank_row(rank).m_EncounterLimit; }

void spawn_encounters(SPACE_WORLD* world, int32_t pass) {
  if (pass == ENCOUNTERS_START_UP) return;
  const int32_t player = world->m_PlayerObject;
  if (player >= 0 && world->m_Objects[player].m_Strat == STRAT_JUMP) return;
  const NAV_POINT& nav = nav_point_table[player_state.m_CurrentSystem];
  const int32_t range = encounter_range(player_state.m_Rank);
  for (int32_t group = 0; group < ENCOUNTER_GROUPS; ++group) {
    // For groups 0 and 1 the chance is a plain percentage, whatever the rank.
    const int32_t roll = rand15() % (group < 2 ? 100 : range);
    if (roll >= nav.m_Chances[group]) continue;
    // One or two ships; spawn_ship rolls again for each, so a pair can differ in type and pilot.
    const int32_t ships = 1 + (rand15() & 1);
    for (int32_t k = 0; k < ships; ++k) spawn_ship(world, group, pass);
  }
}

void trigger_mission_event(SPACE_WORLD* world) {
  (void)world;
  if (player_state.m_Rank < EVENT_MIN_RANK) return;
  // A single mail still counting down blocks new events.
  for (const MAIL_SLOT& m : mail_slots)
    if (m.m_Countdown > 0) return;
  if (rand15() % EVENT_CHANCE_RANGE >= nav_point_table[player_state.m_CurrentSystem].m_EventChance) return;
  // Searches from the top slot down and stops at slot 2, so slots 0 and 1 are not used for events.
  // At most one mission starts per call.
  for (int32_t slot = MISSION_SLOT_COUNT - 1; slot >= FIRST_EVENT_SLOT; --slot) {
    if (mission_slots[slot].m_State != MISSION_FREE) continue;
    roll_mission_params(&mission_slots[slot].m_Params);
    // The round is advanced before the script runs and cycles through 1 to 16, since 16 % 16 + 1
    // is 1 again. Round 3 starts script 12 and leaves 4 for next time.
    const int32_t round = mission_event_round;
    mission_event_round = round % EVENT_ROUNDS + 1;
    run_mission_script(EVENT_SCRIPT_STEP * round, slot, 0);
    return;
  }
}

void check_flight_timeout(SPACE_WORLD* world) {
  if (!test_gameflow_flag(TIMEOUT_FLAG)) return;
  const int32_t now = timer_ticks;
  // -1 means no deadline yet, so the 3000 ticks start at the first call that finds the flag set.
  // Later calls compare against the stored value.
  if (world->m_TimeoutDeadline == -1) world->m_TimeoutDeadline = now + TIMEOUT_TICKS;
  if (now > world->m_TimeoutDeadline) world->m_EndCode = LOCATION_TIMEOUT;
}

void send_local_ships_away(SPACE_WORLD* world) {
  for (int32_t slot = FIRST_SHIP_SLOT; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    // Skips free slots, and objects of other durations, which are not tied to the local bubble.
    if (o.m_Type <= 0 || o.m_Duration != DUR_LOCAL) continue;
    o.m_SavedStrat = o.m_Strat;
    set_strategy(world, slot, STRAT_JUMP);
    // The remainder sends ships of the last nav point to nav point 0.
    o.m_DestNav = int16_t((o.m_Nav + 1) % NAV_POINT_COUNT);
    o.m_Wait = AWAY_WAIT;
  }
}
