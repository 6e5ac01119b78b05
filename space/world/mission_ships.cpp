/*
 * Carries mission ships between saved records and live objects, in two passes each way, because
 * ships link to one another and a link can be converted just when both ends have their numbers.
 * Loading creates the parked objects and notes their slots in world->m_RecordSlots, then turns
 * leader and target codes into slots. Storing frees the records and numbers the ships through
 * m_StoredIndex, then writes each one with its links turned back into codes. Both directions read
 * world->m_PlayerObject to translate links to the player, so it must be set beforehand.
 */
#include "space/world/mission_ships.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/state/missions.h"
#include "space/local/local_space.h"
#include "space/speech/pilots.h"
#include "space/world/object_table.h"

namespace {

constexpr int16_t STRATEGY_STORED = 58;  // in place of the approaches 42-45
constexpr int16_t NOT_STORED = 9999;     // the stored index of a ship not written

// A name field between a record and an object, byte for byte, its last
// byte a NUL: a record's name may lack one.
template <size_t N, size_t M>
void copy_name(char (&to)[N], const char (&from)[M]) {
  static_assert(N == M);
  std::memcpy(to, from, N - 1);
  to[N - 1] = 0;
}

// The values of a record that index the program's tables; a record holding
// another is not loaded.
const char* damaged_field(const MISSION_OBJECT& r) {
  if (r.m_Type < 1 || r.m_Type >= OBJECT_TYPE_COUNT) return "type";
  // NO_PILOT itself passes, since a ship without a pilot is valid.
  if (r.m_Pilot < 0 || r.m_Pilot > NO_PILOT) return "pilot";
  if (r.m_Clan < 0 || r.m_Clan >= CLAN_COUNT) return "clan";
  if (r.m_Nav < 0 || r.m_Nav >= NAV_POINT_COUNT) return "nav";
  if (r.m_DestNav < 0 || r.m_DestNav >= NAV_POINT_COUNT) return "destination nav";
  return nullptr;
}

// The two special codes are tested before the sum, as they are no distances. Record 10 with code
// -3 links to record 7 and returns its slot; with code 115 it reaches 125 and returns -1. A record
// that did not load holds -1 in m_RecordSlots, which passes through as no link.
int16_t resolve_code(const SPACE_WORLD* world, int32_t record, int16_t code) {
  if (code == CODE_NONE) return -1;
  if (code == CODE_PLAYER) return int16_t(world->m_PlayerObject);
  const int32_t linked = record + code;
  if (linked < 0 || linked >= MISSION_OBJECT_COUNT) return -1;
  return world->m_RecordSlots[linked];
}

void link_record(SPACE_WORLD* world, int32_t record) {
  const int16_t slot = world->m_RecordSlots[record];
  if (slot < 0) return;
  const MISSION_OBJECT& r = mission_objects[record];
  world->m_Objects[slot].m_Leader = resolve_code(world, record, r.m_Leader);
  world->m_Objects[slot].m_Target = resolve_code(world, record, r.m_Target);
}

// Creates the object without its links, which link_record fills in later. Free records leave
// silently before the range check, so just damaged ones are reported, and m_RecordSlots changes
// only on success.
int32_t create_from_record(SPACE_WORLD* world, int32_t record) {
  const MISSION_OBJECT& r = mission_objects[record];
  if (r.m_Type == -1) return -1;
  if (const char* field = damaged_field(r)) {
    std::printf("Mission ship %d not loaded: %s out of range\n", record, field);
    return -1;
  }
  const int32_t slot =
      create_parked_object(world, r.m_Type, r.m_Pilot, r.m_Clan, -1, r.m_Cell[0], r.m_Cell[1], r.m_Cell[2]);
  if (slot < 0) return -1;
  world->m_RecordSlots[record] = int16_t(slot);
  SPACE_OBJECT& o = world->m_Objects[slot];
  copy_name(o.m_Id, r.m_Id);
  // The role must be settled first, because an escort gets formation 1 whatever its record says.
  o.m_Role = r.m_Role == -1 ? pilot_role(r.m_Pilot) : r.m_Role;
  o.m_Formation = o.m_Role == ROLE_ESCORT ? 1 : r.m_Formation;
  // From here the record's values replace those that create_parked_object took from the type.
  o.m_Life = r.m_Life;
  o.m_Strat = r.m_Strat;
  o.m_SavedStrat = r.m_SavedStrat;
  o.m_fRetreat = r.m_WingmanFlags;
  o.m_ClanSide = r.m_ClanSide;
  o.m_Damage = r.m_DamageFlags;
  o.m_Misn = r.m_Misn;
  for (int32_t k = 0; k < BAY_COUNT; ++k) {
    SPACE_BAY& b = o.m_Bays[k];
    b.m_Content = r.m_BayType[k];
    copy_name(b.m_Name, r.m_BayName[k]);
    b.m_Strategy = r.m_BayStrat[k];
    b.m_Word = r.m_BayWord[k];
    b.m_Link = r.m_BayLink[k];
    b.m_Pilot = r.m_BayPilot[k];
  }
  o.m_Nav = r.m_Nav;
  o.m_DestNav = r.m_DestNav;
  // This duration marks the object as a mission ship, and stored() looks for it when the ships are
  // written back.
  o.m_Duration = DUR_MISSION;
  o.m_Foe = -1;
  return slot;
}

// The reverse of resolve_code: a ship going to record 5 whose leader goes to record 2 gets -3. The
// player is tested first, fixed objects cannot be linked to, and a ship that is not being stored
// becomes no link.
int16_t code_of(const SPACE_WORLD* world, int32_t record, int32_t linked) {
  if (linked < 0 || linked >= SPACE_OBJECT_COUNT) return CODE_NONE;
  if (linked == world->m_PlayerObject) return CODE_PLAYER;
  if (linked < FIRST_SHIP_SLOT) return CODE_NONE;
  const int16_t stored = world->m_Objects[linked].m_StoredIndex;
  return stored == NOT_STORED ? CODE_NONE : int16_t(stored - record);
}

void store_record(const SPACE_WORLD* world, const SPACE_OBJECT& o, int32_t record) {
  MISSION_OBJECT& r = mission_objects[record];
  r.m_Type = o.m_Type;
  copy_name(r.m_Id, o.m_Id);
  r.m_Pilot = o.m_Pilot;
  r.m_Role = o.m_Role;
  r.m_Formation = o.m_Formation;
  r.m_Leader = code_of(world, record, o.m_Leader);
  r.m_Target = code_of(world, record, o.m_Target);
  r.m_Life = o.m_Life;
  r.m_Strat = o.m_Strat >= 42 && o.m_Strat <= 45 ? STRATEGY_STORED : o.m_Strat;
  r.m_SavedStrat = o.m_SavedStrat;
  r.m_WingmanFlags = o.m_fRetreat;
  if (o.m_Loc) {
    // A local object's cell follows its position; the cell fields hold
    // whatever the slot kept from before.
    r.m_Cell[0] = position_cell(o.m_pPosition[0], world->m_CentreX);
    r.m_Cell[1] = position_cell(o.m_pPosition[1], world->m_CentreY);
    r.m_Cell[2] = position_cell(o.m_pPosition[2], world->m_CentreZ);
  } else {
    r.m_Cell[0] = o.m_X;
    r.m_Cell[1] = o.m_Y;
    r.m_Cell[2] = o.m_Z;
  }
  r.m_ClanSide = o.m_ClanSide;
  r.m_Clan = o.m_Clan;
  r.m_DamageFlags = o.m_Damage;
  r.m_Misn = o.m_Misn;
  for (int32_t k = 0; k < BAY_COUNT; ++k) {
    const SPACE_BAY& b = o.m_Bays[k];
    r.m_BayType[k] = b.m_Content;
    copy_name(r.m_BayName[k], b.m_Name);
    r.m_BayStrat[k] = b.m_Strategy;
    r.m_BayWord[k] = b.m_Word;
    r.m_BayLink[k] = b.m_Link;
    r.m_BayPilot[k] = b.m_Pilot;
  }
  r.m_Nav = o.m_Nav;
  r.m_DestNav = o.m_DestNav;
}

// The type is tested too because remove_space_object clears it but leaves the duration, so a
// removed mission ship would otherwise be written.
bool stored(const SPACE_OBJECT& o) { return o.m_Duration == DUR_MISSION && o.m_Type > 0; }

}  // namespace

void load_mission_ships(SPACE_WORLD* world) {
  // Slots noted in an earlier flight must go first, or a code naming a record that fails to load
  // would link to a stale slot.
  for (int16_t& s : world->m_RecordSlots) s = -1;
  for (int32_t record = 0; record < MISSION_OBJECT_COUNT; ++record) create_from_record(world, record);
  for (int32_t record = 0; record < MISSION_OBJECT_COUNT; ++record) link_record(world, record);
}

int32_t load_mission_ship(SPACE_WORLD* world, int32_t record) {
  if (record < 0 || record >= MISSION_OBJECT_COUNT) return -1;
  const int32_t slot = create_from_record(world, record);
  // Only the new ship's links are resolved; ships loaded earlier that name this record keep the
  // links they had.
  if (slot >= 0) link_record(world, record);
  return slot;
}

void store_mission_ships(SPACE_WORLD* world) {
  for (MISSION_OBJECT& r : mission_objects) r.m_Type = -1;
  int16_t next = 0;
  for (int32_t slot = FIRST_SHIP_SLOT; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    // All ships are numbered before any is written, since a leader may sit in a higher slot than
    // its follower. Ships in slots 30 and 40 get records 0 and 1, and if the first follows the
    // second its leader code is 1.
    o.m_StoredIndex = stored(o) ? next++ : NOT_STORED;
  }
  for (int32_t slot = FIRST_SHIP_SLOT; slot < SPACE_OBJECT_COUNT; ++slot) {
    const SPACE_OBJECT& o = world->m_Objects[slot];
    if (stored(o)) store_record(world, o, o.m_StoredIndex);
  }
}
