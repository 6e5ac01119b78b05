// Mission ships in flight: spawned from their records, released when their
// mission ends, and the actions of mission events.
#include "space/local/mission_actions.h"

#include "space/ai/strategies.h"
#include "space/combat/collisions.h"
#include "space/geo/geography.h"
#include "space/local/local_space.h"
#include "space/ship/player_systems.h"
#include "space/world/mission_ships.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t EVENT_DESTROYED = 1;
constexpr int16_t ROLE_RELEASED = 5;
constexpr int16_t DAMAGE_RELEASED = 16;
// Objects of this type lose their mission link on release like the others, but are not sent to
// jump away.
constexpr int16_t TYPE_UNRELEASED = 134;
constexpr int16_t JUMP_WAIT = 50;

// The slot is tested before the table is read, so a leader or target of -1 can be passed in
// directly. A type of 0 or less marks a free entry.
bool live(const SPACE_WORLD* world, int32_t slot) {
  return is_object(slot) && world->m_Objects[slot].m_Type > 0;
}

// The type's strategy, its parked variant for a parked object.
int16_t type_strategy(const SPACE_OBJECT& o) {
  const int16_t s = object_type_table[o.m_Type].m_Strategy;
  return o.m_Loc ? s : int16_t(s | 1);
}

void jump_away(SPACE_WORLD* world, int32_t slot, int16_t wait) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  // The running strategy is saved before STRAT_JUMP replaces it, which lets action code 7 restore
  // it. The destination is the next nav point, the last one wrapping round to 0.
  o.m_SavedStrat = o.m_Strat;
  set_strategy(world, slot, STRAT_JUMP);
  o.m_DestNav = int16_t((o.m_Nav + 1) % NAV_POINT_COUNT);
  o.m_Wait = wait;
}

void destroy(SPACE_WORLD* world, int32_t slot) {
  if (live(world, slot)) destroy_ship(world, slot, -1);
}

void clear_damage(SPACE_WORLD* world, int32_t slot) {
  if (live(world, slot)) world->m_Objects[slot].m_Damage = 0;
}

// The first of the player's bays that holds a ship of the same mission.
void launch_mission_bay(SPACE_WORLD* world, int32_t slot) {
  const int32_t player = world->m_PlayerObject;
  if (!live(world, player)) return;
  const int16_t mission = world->m_Objects[slot].m_Misn.m_Slot;
  const SPACE_OBJECT& p = world->m_Objects[player];
  for (int32_t b = 0; b < BAY_COUNT; ++b)
    if (p.m_Bays[b].m_Content != -1 && p.m_Bays[b].m_Link.m_Slot == mission) {
      launch_from_bay(world, player, b);
      return;
    }
}

// Content and link are cleared together, as launch_mission_bay tests both before it launches from
// a bay.
void empty_player_bays(SPACE_WORLD* world) {
  if (!live(world, world->m_PlayerObject)) return;
  for (SPACE_BAY& b : world->m_Objects[world->m_PlayerObject].m_Bays) {
    b.m_Content = -1;
    reset_mission_link(b.m_Link);
  }
}

}  // namespace

// The window test uses the current bubble centre. A ship outside it stays parked until a
// recentring brings its cell into the window; a failed load returns -1 with nothing activated.
int32_t spawn_mission_object(SPACE_WORLD* world, int32_t record) {
  const int32_t slot = load_mission_ship(world, record);
  if (slot < 0) return -1;
  if (in_cell_window(world, slot, world->m_CentreX, world->m_CentreY, world->m_CentreZ))
    activate_object(world, slot);
  return slot;
}

void release_mission_ships(SPACE_WORLD* world, int32_t mission_slot, int32_t kind) {
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type <= 0) continue;
    // Bays are searched before the object's own mission is tested, because a carrier outside this
    // mission may still hold a ship linked to it.
    for (SPACE_BAY& b : o.m_Bays)
      if (b.m_Link.m_Slot == mission_slot) reset_mission_link(b.m_Link);
    if (o.m_Misn.m_Slot != mission_slot) continue;
    o.m_Duration = DUR_LOCAL;
    reset_mission_link(o.m_Misn);
    o.m_Role = ROLE_RELEASED;
    o.m_Damage = DAMAGE_RELEASED;
    // RELEASE_KEEP matches neither branch, so the strategy stays as it was.
    if (kind == RELEASE_TYPE_STRATEGY) {
      set_strategy(world, slot, type_strategy(o));
    } else if (kind == RELEASE_JUMP_AWAY && o.m_Type != TYPE_UNRELEASED) {
      jump_away(world, slot, 1);
    }
  }
}

void apply_mission_action(SPACE_WORLD* world, int32_t code, int32_t slot) {
  // A subject of -1 or a free slot is skipped: the table is never indexed
  // by a missing object.
  if (!live(world, slot)) return;
  SPACE_OBJECT& o = world->m_Objects[slot];
  switch (code) {
    case 2:
      // The slot only supplies the mission here; the ship leaves from the player's bay, and one
      // call launches at most one.
      launch_mission_bay(world, slot);
      break;
    case 5:
      destroy(world, slot);
      break;
    case 6:
      jump_away(world, slot, JUMP_WAIT);
      o.m_Duration = DUR_LOCAL;
      break;
    case 7:
      // Takes back the strategy that jump_away saved, for instance after code 6. Activating and
      // parking keep the saved value's parked bit in step with the object.
      set_strategy(world, slot, o.m_SavedStrat);
      break;
    case 8:
      empty_player_bays(world);
      break;
    case 9:
      o.m_Damage = 0;
      break;
    case 10:
      set_strategy(world, slot, object_type_table[o.m_Type].m_Strategy);
      break;
    case 11:
      o.m_Clan = CLAN_PLAYER;
      break;
    case 12:
      // The leader and TARGET are tested for -1 as codes 14 and 15 do.
      clear_damage(world, o.m_Leader);
      break;
    case 13:
      clear_damage(world, o.m_Target);
      break;
    case 14:
      destroy(world, o.m_Leader);
      break;
    case 15: {
      // The target is copied first, so the event and the destruction act on the same slot even if
      // the subject's own target changes meanwhile. The event goes first, while the target still
      // has its mission link.
      const int32_t target = o.m_Target;
      if (!live(world, target)) break;
      mission_object_event(&world->m_Objects[target].m_Misn, EVENT_DESTROYED, target);
      destroy(world, target);
      break;
    }
    case 16:
      remove_space_object(world, slot);
      break;
    default:
      break;
  }
}
