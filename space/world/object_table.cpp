/*
 * Manages the life of objects in world->m_Objects, where a type above 0 means the slot is in use.
 * Creation checks the type, takes a slot, resets it, sets LOC and fills it from the type tables; a
 * local object then gets a model and effects, while a parked one stays hidden without them. Pilot
 * pictures and models are counted references, so removal and replacement give them back while the
 * old type and pilot are still in the slot. The flags are derived from the other fields and are
 * therefore recomputed last.
 */
#include "space/world/object_table.h"

#include <cstring>

#include "engine/core/random.h"
#include "game/state/game_state.h"
#include "game/state/registration_id.h"
#include "space/cockpit/targeting.h"
#include "space/effects/effects.h"
#include "space/flight/situation_scan.h"
#include "space/resources/model_cache.h"
#include "space/speech/pilots.h"

namespace {

// The charges a mount of each kind carries: equipment, then the
// countermeasures.
constexpr uint8_t MOUNT_CHARGES[MOUNT_KIND_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 15, 15};

bool type_in(int32_t type, int32_t low, int32_t high) { return type >= low && type <= high; }

// Types index the type table; one from data outside it creates nothing.
bool valid_type(int32_t type) { return type_in(type, 1, OBJECT_TYPE_COUNT - 1); }

bool model_cached(const SPACE_WORLD* world, int16_t model) {
  // Model 0 means the type has none, so it needs no room.
  return model == 0 || world->m_ModelCache[model].m_nLoaded > 0;
}

// The type's model is cached, or room for it can be made.
bool model_room(SPACE_WORLD* world, int16_t type) {
  // Memory is freed only when the model is not cached yet, because the first test ends the
  // expression.
  return model_cached(world, object_type_table[type].m_Model) ||
         free_model_memory(world, MODEL_ROOM) >= MODEL_ROOM;
}

bool is_player_target(const SPACE_WORLD* world, int32_t slot) {
  // There may be no player object, and its index must be checked before it is used.
  return world->m_PlayerObject >= 0 && world->m_Objects[world->m_PlayerObject].m_Target == slot;
}

// The columns of the type that a new or replaced object takes; the strategy
// follows LOC.
void take_type(SPACE_WORLD* world, int32_t slot, int16_t type, int16_t pilot) {
  // Needs LOC set and the slot reset beforehand, with no picture held, since it takes a new
  // picture reference without releasing an old one.
  SPACE_OBJECT& o = world->m_Objects[slot];
  const OBJECT_TYPE& t = object_type_table[type];
  o.m_Type = type;
  // Setting the lowest bit gives a parked object the odd strategy: 44 becomes 45, and 45 stays as
  // it is.
  o.m_Strat = int16_t(o.m_Loc ? t.m_Strategy : t.m_Strategy | 1);
  o.m_Ship = t.m_Ship;
  o.m_Life = t.m_Life;
  o.m_Duration = t.m_Duration;
  o.m_Pilot = pilot < 0 ? t.m_Pilot : pilot;
  // This reference is paired with the release in replace_space_object or remove_space_object.
  acquire_pilot_picture(world, o.m_Pilot);
  o.m_Role = pilot_role(o.m_Pilot);
  copy_type_loadout(world, slot);
  for (int f = 0; f < 4; ++f) {
    o.m_Shields[f] = t.m_Shield;
    o.m_Armour[f] = t.m_Armour;
  }
}

// Shows the actor with the type's model, loading it.
void show_model(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t model = object_type_table[o.m_Type].m_Model;
  // The model has to be loaded before level_model is asked for it.
  if (model) ensure_model(world, model);
  o.m_pActor->m_Kind = KIT_ACTOR_MODEL;
  o.m_pActor->m_pModel = level_model(world, model, 0);
  if (!model && (o.m_Type == TYPE_FLASH || o.m_Type == TYPE_SMALL_FLASH)) o.m_pActor->m_pModel = flash_point_model;
}

// A local object holds a reference to its type's model; a parked one none.
void drop_model(SPACE_WORLD* world, const SPACE_OBJECT& o) {
  // The type is validated before it indexes the table, and this must run before the slot's type or
  // LOC is cleared, or the reference would be kept for good.
  if (o.m_Loc && valid_type(o.m_Type) && object_type_table[o.m_Type].m_Model)
    release_model(world, object_type_table[o.m_Type].m_Model, 0);
}

// Must follow take_type, whose life value it replaces. The small flash uses row 0, with 5 frames
// from shape 349: life 10, overlay 349 and end 354, one past the last shape. The end is kept in
// m_StoredIndex, the field that holds record numbers when mission ships are stored.
void start_flash(SPACE_OBJECT& o) {
  if (o.m_Type != TYPE_FLASH && o.m_Type != TYPE_SMALL_FLASH) return;
  const FLASH_ROW& r = flash_table[o.m_Type == TYPE_FLASH ? 1 + rand15() % 7 : 0];
  o.m_Life = int16_t(2 * r.m_Frames);
  o.m_Overlay = r.m_Start;
  o.m_StoredIndex = int16_t(r.m_Start + r.m_Frames);
}

void add_effects(SPACE_WORLD* world, int32_t slot) {
  add_type_effects(world, slot);
  if (world->m_Objects[slot].m_Type == TYPE_RING) add_ring_effects(world, slot);
}

// The slot is no longer the wingman, the towed hold (nor the player's
// hold type) or an escort.
void forget_crew(SPACE_WORLD* world, int32_t slot) {
  if (world->m_WingmanObject == slot) world->m_WingmanObject = -1;
  if (world->m_HoldObject == slot) {
    world->m_HoldObject = -1;
    player_state.m_HoldType = -1;
  }
  for (int32_t& e : world->m_Escorts)
    if (e == slot) e = -1;
}

void free_lights(SPACE_WORLD* world, int32_t slot) {
  for (int32_t k = 0; k < LIGHT_SLOT_COUNT; ++k)
    if (world->m_Lights[k].m_Object == slot) detach_light(world, k);
}

}  // namespace

int32_t find_free_object_slot(SPACE_WORLD* world) {
  // The test is for 0 or less, so a negative type also counts as free.
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot)
    if (world->m_Objects[slot].m_Type <= 0) return slot;
  return -1;
}

int32_t create_space_object(SPACE_WORLD* world, int16_t type, int16_t pilot, int16_t clan, int16_t leader, float x,
                            float y, float z) {
  if (!valid_type(type)) return -1;
  const int32_t slot = find_free_object_slot(world);
  // The slot is looked for first, so a full table never causes models to be freed. Both checks
  // come before the reset, which means a failed creation leaves the table unchanged.
  if (slot < 0 || !model_room(world, type)) return -1;
  reset_space_object(world, slot);
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Loc = 1;
  o.m_Leader = leader;
  o.m_Clan = clan;
  take_type(world, slot, type, pilot);
  show_model(world, slot);
  o.m_pPosition[0] = x;
  o.m_pPosition[1] = y;
  o.m_pPosition[2] = z;
  start_flash(o);
  add_effects(world, slot);
  update_object_flags(world, slot);
  return slot;
}

// Follows the steps of create_space_object but asks for no model room, as nothing is loaded until
// the object becomes local.
int32_t create_parked_object(SPACE_WORLD* world, int16_t type, int16_t pilot, int16_t clan, int16_t leader,
                             int32_t x, int32_t y, int32_t z) {
  if (!valid_type(type)) return -1;
  const int32_t slot = find_free_object_slot(world);
  if (slot < 0) return -1;
  reset_space_object(world, slot);
  SPACE_OBJECT& o = world->m_Objects[slot];
  // The reset leaves LOC at 1, so it must be cleared before take_type chooses the strategy.
  o.m_Loc = 0;
  o.m_Leader = leader;
  o.m_Clan = clan;
  take_type(world, slot, type, pilot);
  o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  o.m_X = x;
  o.m_Y = y;
  o.m_Z = z;
  // Effects hang from the actor and would be drawn under a hidden one;
  // activation in the bubble adds them.
  start_flash(o);
  update_object_flags(world, slot);
  return slot;
}

// Keeps the slot, LOC and position, but the reset gives the object a new ID, the neutral clan and
// no leader or target, and the pilot is the new type's default. A caller that wants the old values
// must save them.
void replace_space_object(SPACE_WORLD* world, int32_t slot, int16_t type) {
  if (!valid_type(type)) return;
  SPACE_OBJECT& o = world->m_Objects[slot];
  // The old effects, model and picture are released here because the reset below wipes the type
  // and pilot that identify them.
  remove_object_effects(world, slot);
  drop_model(world, o);
  release_pilot_picture(world, o.m_Pilot);
  if (is_player_target(world, slot)) step_target(world, slot, 0, 0);
  if (!model_room(world, type)) type = TYPE_FLASH;
  // The reset sets LOC to 1, so a parked object would turn local without this copy.
  const uint8_t loc = o.m_Loc;
  reset_space_object(world, slot);
  o.m_Loc = loc;
  take_type(world, slot, type, -1);
  forget_crew(world, slot);
  // A parked object stays hidden, without a model reference or effects,
  // until the bubble activates it.
  if (loc) show_model(world, slot);
  start_flash(o);
  if (loc) add_effects(world, slot);
  update_object_flags(world, slot);
  free_lights(world, slot);
}

// Expects a slot in use: the pilot stays in the slot, so a second call would release its picture
// again.
void remove_space_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  remove_object_effects(world, slot);
  drop_model(world, o);
  release_pilot_picture(world, o.m_Pilot);
  o.m_Flags = 0;
  // Cleared after drop_model, which needs the type, and before the scan below, so that the scan
  // finds the slot already empty.
  o.m_Type = 0;
  o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  o.m_pActor->m_pModel = nullptr;
  o.m_Role = ROLE_NONE;
  if (is_player_target(world, slot)) {
    scan_flight_situation(world);
    step_target(world, slot, 0, 0);
  }
  forget_crew(world, slot);
  free_lights(world, slot);
}

// Writes starting values only and releases nothing, so a live object's model, picture and effects
// must be given up first. Position and cell fields keep what they held; creation sets the one that
// applies, and replacement relies on the object staying in place.
void reset_space_object(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  o.m_Flags = 0;
  o.m_Type = 0;
  o.m_Role = ROLE_NONE;
  o.m_Pilot = 0;
  o.m_pActor->m_Kind = KIT_ACTOR_NONE;
  o.m_Loc = 1;
  o.m_Strat = o.m_Stage = o.m_Level = 0;
  o.m_TestResult = 0;
  o.m_SavedStrat = o.m_SavedStrat2 = 0;
  o.m_fRetreat = 0;
  o.m_Leader = o.m_Target = -1;
  o.m_Life = 0;
  o.m_Duration = DUR_LOCAL;
  o.m_Wait = 0;
  o.m_Foe = -1;
  o.m_Anger = 0;
  o.m_Signal = -1;
  o.m_SignalTime = 0;
  o.m_Formation = 0;
  o.m_Ship = 0;
  o.m_Overlay = -1;
  o.m_ClanSide = 0;
  o.m_Clan = CLAN_NEUTRAL;
  o.m_Damage = 0;
  o.m_WantedSpeed = 0;
  for (float& v : o.m_DriftTarget) v = 0;
  o.m_PitchDemand = o.m_RollDemand = o.m_YawDemand = 0;
  o.m_Speed = 0;
  for (float& v : o.m_Drift) v = 0;
  o.m_RollRate = o.m_PitchRate = o.m_YawRate = 0;
  o.m_Afterburner = 0;
  o.m_MissilesFired = 0;
  std::memset(o.m_Id, 0, sizeof o.m_Id);
  make_registration_id(o.m_Id);
  reset_mission_link(o.m_Misn);
  // Content -1 alone marks a bay as empty; its name, strategy and other fields are not cleared.
  for (SPACE_BAY& b : o.m_Bays) b.m_Content = -1;
  o.m_Nav = o.m_DestNav = int16_t(player_state.m_CurrentSystem);
  o.m_fJump = 0;
}

void copy_type_loadout(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  // Types 134 and 135 have no row: they start with nothing.
  static const TYPE_LOADOUT empty = {{-1, -1, -1, -1, -1, -1, -1, -1, -1},
                                     {-1, -1, -1, -1, -1, -1, -1, -1, -1},
                                     {-1, -1, -1, -1, -1, -1, -1, -1, -1}};
  const TYPE_LOADOUT& row = type_in(o.m_Type, 0, TYPE_LOADOUT_COUNT - 1) ? type_loadout_table[o.m_Type] : empty;
  for (int k = 0; k < LOADOUT_ENTRIES; ++k) {
    const int16_t kind = row.m_Mounts[k];
    o.m_Mounts[k].m_Kind = kind;
    // A mount of kind 17 gets 10 charges and one of kind 20 gets 15, while an empty entry of -1
    // gets 0 instead of indexing the table.
    o.m_Mounts[k].m_Count = type_in(kind, 0, MOUNT_KIND_COUNT - 1) ? MOUNT_CHARGES[kind] : 0;
    o.m_Missiles[k].m_Kind = row.m_Missiles[k];
    o.m_Guns[k].m_Kind = row.m_Guns[k];
  }
}

// Builds the bits from zero, so none survives a change of type. Every bit needs LOC, which leaves
// a parked object with no flags; call this again whenever the type, LOC or ship byte changes.
void update_object_flags(SPACE_WORLD* world, int32_t slot) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int32_t t = o.m_Type;
  const bool local = o.m_Loc != 0;
  const bool craft = o.m_Ship || t == TYPE_RING;
  const bool flash = t == TYPE_FLASH || t == TYPE_SMALL_FLASH;
  int16_t flags = 0;
  if (t != 0 && t != TYPE_CAMERA && craft && local && !flash) flags |= OBJECT_TARGETABLE;
  if (type_in(t, TYPE_FIRST_MISSILE, TYPE_LAST_MISSILE) && local) flags |= OBJECT_MISSILE;
  if (type_in(t, 1, 16) && local) flags |= OBJECT_FIXED;
  // The missile bit must already be decided here, as it keeps missiles from counting as ships. A
  // local type 53 with its ship byte set, outside the camera's slot, ends up targetable, a ship
  // and a mine.
  if (t != 0 && local && slot != world->m_CameraObject && !(flags & OBJECT_MISSILE) && craft && !flash) {
    flags |= OBJECT_SHIP;
    if (type_in(t, 52, 54)) flags |= OBJECT_MINE;
    if (type_in(t, TYPE_FIRST_DEBRIS, TYPE_LAST_DEBRIS)) flags |= OBJECT_DEBRIS;
  }
  o.m_Flags = flags;
}

void clear_space_objects(SPACE_WORLD* world) {
  if (shared_material) kit_material_remove(shared_material);
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot)
    if (world->m_Objects[slot].m_Type > 0) remove_space_object(world, slot);
  // The preloaded marks are cleared after the objects have released their models; other counts are
  // left alone.
  for (MODEL_CACHE_ENTRY& e : world->m_ModelCache)
    for (int16_t& count : e.m_Counts)
      if (count == MODEL_PRELOADED) count = 0;
}
