// Placeholder of the player's ship systems until they are built: at launch
// the launcher and gun switches, shields, armour and conditions; no
// recharge, repair or bays; the conditions go back at the end.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/ship/player_systems.h"
#include "space/world/object_table.h"

void load_player_systems(SPACE_WORLD* world) {
  ves::placeholder_call("load_player_systems");
  world->m_MissilesLoaded = 0;
  world->m_CountermeasuresLoaded = 0;
  world->m_GunsFitted = 0;
  for (const MOUNT_ENTRY& e : ship_mounts.m_Lists[MOUNT_LAUNCHERS]) world->m_MissilesLoaded += e.m_Count;
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const bool fitted = ship_mounts.m_Lists[MOUNT_GUNS][k].m_Count != 0;
    world->m_GunEnabled[k] = fitted;
    if (fitted) ++world->m_GunsFitted;
  }
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const OBJECT_TYPE& t = object_type_table[p.m_Type];
  for (int32_t s = 0; s < SHIP_SYSTEMS; ++s) world->m_SystemCondition[s] = int16_t(player_state.m_Systems[s]);
  for (int f = 0; f < 4; ++f) {
    p.m_Shields[f] = t.m_Shield;
    p.m_Armour[f] = int16_t(t.m_Armour * player_state.m_Systems[0] / 255);
  }
}

void recharge_shields(SPACE_WORLD*) {}
void tick_repairs(SPACE_WORLD*) {}

void dock_in_bay(SPACE_WORLD* world, int32_t, int32_t slot) {
  ves::placeholder_call("dock_in_bay %d", slot);
  remove_space_object(world, slot);
}

void store_player_damage(SPACE_WORLD* world) {
  for (int32_t s = 0; s < 6; ++s) player_state.m_Systems[s] = world->m_SystemCondition[s];
}
