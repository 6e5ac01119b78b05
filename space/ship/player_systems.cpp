// The player's ship systems: built from PLAYER_STATE at launch (totals,
// switches, equipment grades, shields, armour and conditions), shields
// recharged and systems repaired each frame, the damage written back at the
// end.
#include "space/ship/player_systems.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/game_clock.h"
#include "game/booth/ship_types.h"
#include "game/state/game_state.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

// Given to the ship at the next launch: a gun of item 6.
constexpr int32_t FLAG_GIFT_GUN = 53;
constexpr int32_t GIFT_GUN = 6;

constexpr int32_t SYSTEM_HULL = 0;
constexpr int32_t SYSTEM_SHIELDS = 4;
constexpr int32_t SYSTEM_SENSORS = 6;
constexpr int32_t FIRST_REPAIRED = 1;
constexpr int32_t LAST_REPAIRED = 6;
constexpr int32_t REPAIR_STEP = 10;
constexpr int32_t REPAIR_TICKS_FAST = 300;  // repair grade 1
constexpr int32_t REPAIR_TICKS_SLOW = 500;
constexpr int32_t LINE_REPAIRS_STARTED = 29;
constexpr int32_t LINE_REPAIRS_COMPLETE = 30;

constexpr int32_t RECHARGE_FRAMES = 8;  // the counter runs 8 .. 0
constexpr int32_t SHIELD_STEP = 4;
constexpr int16_t CHARGER_STEP[4] = {4, 6, 7, 8};  // by shield-charger grade

constexpr int32_t FIRST_COUNTERMEASURE = 17;
constexpr int32_t LAST_COUNTERMEASURE = 21;

bool is_countermeasure(int32_t item) { return item >= FIRST_COUNTERMEASURE && item <= LAST_COUNTERMEASURE; }

// The gun mount flag 53 puts item 6 on: the first empty one of the ship's
// mounts, else the last holding the lowest item not above 6, else mount 0.
int32_t gift_gun_mount(int32_t mounts) {
  // Taking an empty mount also sets its count to 1, while replacing a gun leaves the count alone.
  // With filled mounts of kinds 3, 6 and 3 the answer is mount 2, because the comparison lets an
  // equal later one win.
  MOUNT_ENTRY* guns = ship_mounts.m_Lists[MOUNT_GUNS];
  mounts = std::clamp(mounts, 0, MOUNT_ENTRY_COUNT);
  for (int32_t k = 0; k < mounts; ++k)
    if (guns[k].m_Count == 0) {
      guns[k].m_Count = 1;
      return k;
    }
  int32_t best = -1;
  for (int32_t k = 0; k < mounts; ++k)
    if (guns[k].m_Kind <= GIFT_GUN && (best < 0 || guns[k].m_Kind <= guns[best].m_Kind)) best = k;
  return best < 0 ? 0 : best;
}

void give_flagged_gun() {
  if (!test_gameflow_flag(FLAG_GIFT_GUN)) return;
  // Cleared before the gun is fitted, so one setting of the flag gives one gun.
  set_gameflow_flag(FLAG_GIFT_GUN, 0);
  const int32_t ship = std::clamp(player_state.m_ShipType, 0, SHIP_TYPE_COUNT - 1);
  ship_mounts.m_Lists[MOUNT_GUNS][gift_gun_mount(ship_type_table[ship].m_Mounts[MOUNT_GUNS])].m_Kind = GIFT_GUN;
}

// Adds to the totals rather than setting them, so load_player_systems must zero them first.
void count_weapons(SPACE_WORLD* world) {
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const MOUNT_ENTRY& launcher = ship_mounts.m_Lists[MOUNT_LAUNCHERS][k];
    world->m_MissilesLoaded += launcher.m_Count;
    world->m_MissileArmed[k] = 0;
    if (launcher.m_Count) {
      // Disarming the rest each time leaves only the last loaded launcher armed and selected:
      // counts of 2, 0 and 4 give 6 missiles with launcher 2 armed.
      for (int16_t& armed : world->m_MissileArmed) armed = 0;
      world->m_MissileArmed[k] = 1;
      world->m_SelMissile = k;
    }
    const MOUNT_ENTRY& item = ship_mounts.m_Lists[MOUNT_EQUIPMENT][k];
    if (is_countermeasure(item.m_Kind)) {
      world->m_CountermeasuresLoaded += item.m_Count;
      if (item.m_Count) world->m_SelCountermeasure = k;
    }
    const bool fitted = ship_mounts.m_Lists[MOUNT_GUNS][k].m_Count != 0;
    world->m_GunEnabled[k] = fitted;
    if (fitted) {
      world->m_fAllGuns = 1;
      ++world->m_GunsFitted;
      world->m_SelGun = k;
    }
  }
}

// The highest grade of a run of items wins.
void raise_grade(int32_t& grade, int32_t item_grade) { grade = std::max(grade, item_grade); }

// Reads the fitted equipment into grades, where -1 means nothing of that sort is fitted. Each run
// of item numbers maps to grades from 1 upwards: items 9, 10 and 11 are shield chargers of grade
// 1, 2 and 3.
void read_grades(SPACE_WORLD* world) {
  world->m_GunCoolerLevel = world->m_RepairLevel = world->m_AfterburnerLevel = world->m_ShieldChargerLevel = -1;
  world->m_DisablerLevel = world->m_DeviceCount = world->m_ShieldDevices = world->m_Bombs = -1;
  for (const MOUNT_ENTRY& e : ship_mounts.m_Lists[MOUNT_EQUIPMENT]) {
    if (!e.m_Count) continue;
    const int32_t item = e.m_Kind;
    // Without this test a negative kind would fall into the first branch and be taken for a gun
    // cooler.
    if (item < 0) continue;
    if (item <= 3)
      raise_grade(world->m_GunCoolerLevel, item + 1);
    else if (item <= 5)
      raise_grade(world->m_RepairLevel, item - 3);
    else if (item <= 8)
      raise_grade(world->m_AfterburnerLevel, item - 5);
    else if (item <= 11)
      raise_grade(world->m_ShieldChargerLevel, item - 8);
    else if (item <= 13)
      raise_grade(world->m_DisablerLevel, item - 11);
    else if (item == 14)
      ++world->m_DeviceCount;
    else if (item == 15)
      ++world->m_ShieldDevices;
    else if (item == 16)
      world->m_Bombs = world->m_Bombs == -1 ? 1 : world->m_Bombs + 1;
  }
}

bool comp_speech_on() { return game_settings.m_GlobalSound && game_settings.m_CompSpeech; }

// The player recharges by the shield charger's step; with system 4 damaged
// each shield only by chance.
int16_t recharge_step(const SPACE_WORLD* world, int32_t slot) {
  if (slot != world->m_PlayerObject) return SHIELD_STEP;
  // The clamp turns -1, no charger, into index 0: no charger gives 4 a turn, the same as other
  // ships, and grade 3 gives 8.
  return CHARGER_STEP[std::clamp(world->m_ShieldChargerLevel, 0, 3)];
}

bool shield_system_allows(const SPACE_WORLD* world, int32_t slot) {
  if (slot != world->m_PlayerObject) return true;
  const int32_t condition = world->m_SystemCondition[SYSTEM_SHIELDS];
  if (condition >= SYSTEM_INTACT) return true;
  // The chance follows the condition: 128 gives a threshold of 16447, about half of the 15-bit
  // range, and 0 never passes.
  return uint32_t(rand15()) < uint32_t(condition) * 32767u / 255u;
}

}  // namespace

// Sets up the player's ship for a flight, and needs the player's object to be in its slot already,
// since its type supplies the shield and armour values. The gift gun must be fitted before the
// weapons are counted, or this flight's totals would miss it.
void load_player_systems(SPACE_WORLD* world) {
  world->m_MissilesLoaded = world->m_CountermeasuresLoaded = 0;
  world->m_SelMissile = world->m_SelGun = world->m_SelCountermeasure = 0;
  world->m_GunsFitted = 0;
  // A repair tick or state of the last flight would hold back this one's:
  // the tick counter starts again at every launch.
  world->m_NextRepairTick = 0;
  world->m_fRepairing = 0;
  give_flagged_gun();
  count_weapons(world);

  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const OBJECT_TYPE& t = object_type_table[p.m_Type];
  for (int32_t s = 0; s < SHIP_SYSTEMS; ++s) world->m_SystemCondition[s] = int16_t(player_state.m_Systems[s]);
  for (int f = 0; f < 4; ++f) {
    p.m_Shields[f] = t.m_Shield;
    // Armour starts in proportion to the hull's condition, while shields start full: an armour of
    // 200 with the hull at 128 gives 200 * 128 / 255 = 100.
    p.m_Armour[f] = int16_t(t.m_Armour * player_state.m_Systems[SYSTEM_HULL] / 255);
  }
  read_grades(world);
}

// Carries the flight's damage back to PLAYER_STATE, where the next load_player_systems reads it.
void store_player_damage(SPACE_WORLD* world) {
  for (int32_t s = 0; s < SYSTEM_SENSORS; ++s) player_state.m_Systems[s] = world->m_SystemCondition[s];
  // The sensors are stored as all or nothing: 192 comes back intact, 191 comes back as 0.
  player_state.m_Systems[SYSTEM_SENSORS] = world->m_SystemCondition[SYSTEM_SENSORS] > 191 ? SYSTEM_INTACT : 0;
  // A hull at 250 or more is rounded up to intact, so slight damage is not carried into the next
  // flight.
  if (player_state.m_Systems[SYSTEM_HULL] >= 250) player_state.m_Systems[SYSTEM_HULL] = SYSTEM_INTACT;
}

// Counts down over eight calls and recharges on the ninth, so the rate depends on how often it is
// called, not on the clock.
void recharge_shields(SPACE_WORLD* world) {
  if (world->m_ShieldRecharge > 0) {
    --world->m_ShieldRecharge;
    return;
  }
  world->m_ShieldRecharge = RECHARGE_FRAMES;
  for (int32_t slot = FIRST_SHIP_SLOT; slot < SPACE_OBJECT_COUNT; ++slot) {
    SPACE_OBJECT& o = world->m_Objects[slot];
    // Skips empty slots, objects that are not local and those whose damage flags forbid
    // recharging.
    if (o.m_Type <= 0 || !o.m_Loc || (o.m_Damage & DAMAGE_NO_RECHARGE)) continue;
    const int16_t full = object_type_table[o.m_Type].m_Shield;
    const int16_t step = recharge_step(world, slot);
    // The chance is drawn anew for each shield, so with a damaged system some of the player's
    // shields may gain in a turn while others don't. The sum is capped at the type's full value.
    for (int16_t& shield : o.m_Shields)
      if (shield_system_allows(world, slot)) shield = int16_t(std::min<int32_t>(shield + step, full));
  }
}

// Repairs one system by one step at each interval of the game clock, and announces when repairs
// start and when they are complete.
void tick_repairs(SPACE_WORLD* world) {
  const int32_t now = timer_ticks;
  if (now <= world->m_NextRepairTick) return;
  // The next time is set even when no repair item is fitted; only grade 1 gets the shorter wait.
  world->m_NextRepairTick = now + (world->m_RepairLevel == 1 ? REPAIR_TICKS_FAST : REPAIR_TICKS_SLOW);
  if (world->m_RepairLevel == -1) return;
  int16_t* systems = world->m_SystemCondition;
  // The search starts at system 1, so the hull is never repaired here. The worst system goes
  // first, the lowest number on a tie: conditions of 100 and 105 become 110 and 105, then 110 and
  // 115, rising together.
  int32_t lowest = FIRST_REPAIRED;
  for (int32_t s = FIRST_REPAIRED; s <= LAST_REPAIRED; ++s)
    if (systems[s] < systems[lowest]) lowest = s;
  // The lowest being intact means that all the systems searched are, which is what ends the
  // repairs.
  const uint8_t repairing = systems[lowest] < SYSTEM_INTACT;
  // Only a change of state is spoken, not each step; the state is recorded below even with speech
  // off, so turning it on later does not announce an old change.
  if (repairing != world->m_fRepairing && comp_speech_on())
    play_speech(world, &world->m_VoxlBig, repairing ? LINE_REPAIRS_STARTED : LINE_REPAIRS_COMPLETE, 0);
  world->m_fRepairing = repairing;
  if (repairing) systems[lowest] = int16_t(std::min<int32_t>(systems[lowest] + REPAIR_STEP, SYSTEM_INTACT));
}
