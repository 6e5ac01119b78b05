// Placeholder of the player's ship systems until they are built: at launch
// the launcher and gun switches, the countermeasure total and bombs,
// shields, armour and conditions; no
// recharge, repair or bays; the conditions go back at the end.
#include "engine/core/placeholder_log.h"
#include "game/state/game_state.h"
#include "space/ship/player_systems.h"
#include "space/world/object_table.h"

void load_player_systems(SPACE_WORLD* world) {
  // Each launch starts from zero totals, since the loop below adds up what the mount lists hold.
  ves::placeholder_call("load_player_systems");
  world->m_MissilesLoaded = 0;
  world->m_CountermeasuresLoaded = 0;
  world->m_GunsFitted = 0;
  // Minus one stands for no bombs fitted: the first filled entry of kind 16 turns it into 1 and
  // further ones add 1, so two entries give 2.
  world->m_Bombs = -1;
  world->m_fAllGuns = 1;
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const MOUNT_ENTRY& launcher = ship_mounts.m_Lists[MOUNT_LAUNCHERS][k];
    world->m_MissilesLoaded += launcher.m_Count;
    world->m_MissileArmed[k] = 0;
    if (launcher.m_Count) {
      // Clearing every switch again at each filled launcher leaves just the last one armed, the
      // same entry that m_SelMissile ends on.
      for (int16_t& armed : world->m_MissileArmed) armed = 0;
      world->m_MissileArmed[k] = 1;
      world->m_SelMissile = k;
    }
    const MOUNT_ENTRY& item = ship_mounts.m_Lists[MOUNT_EQUIPMENT][k];
    if (item.m_Kind >= 17 && item.m_Kind <= 21) {
      world->m_CountermeasuresLoaded += item.m_Count;
      if (item.m_Count) world->m_SelCountermeasure = k;
    }
    if (item.m_Kind == 16 && item.m_Count) world->m_Bombs = world->m_Bombs == -1 ? 1 : world->m_Bombs + 1;
    const bool fitted = ship_mounts.m_Lists[MOUNT_GUNS][k].m_Count != 0;
    world->m_GunEnabled[k] = fitted;
    if (fitted) {
      ++world->m_GunsFitted;
      world->m_SelGun = k;
    }
  }
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const OBJECT_TYPE& t = object_type_table[p.m_Type];
  for (int32_t s = 0; s < SHIP_SYSTEMS; ++s) world->m_SystemCondition[s] = int16_t(player_state.m_Systems[s]);
  for (int f = 0; f < 4; ++f) {
    p.m_Shields[f] = t.m_Shield;
    // The product comes before the division, so whole numbers keep the fraction: type armour 100
    // with system 0 at 128 gives 12800 / 255, which is 50. Shields ignore the condition and start
    // at the type's value.
    p.m_Armour[f] = int16_t(t.m_Armour * player_state.m_Systems[0] / 255);
  }
}

void recharge_shields(SPACE_WORLD*) {}
void tick_repairs(SPACE_WORLD*) {}

void dock_in_bay(SPACE_WORLD* world, int32_t, int32_t slot) {
  ves::placeholder_call("dock_in_bay %d", slot);
  // The object leaves the table although no bay records it, so launch_from_bay has nothing to
  // bring back.
  remove_space_object(world, slot);
}

void launch_from_bay(SPACE_WORLD*, int32_t carrier, int32_t bay) {
  ves::placeholder_call("launch_from_bay %d %d", carrier, bay);
}

void store_player_damage(SPACE_WORLD* world) {
  for (int32_t s = 0; s < 6; ++s) player_state.m_Systems[s] = world->m_SystemCondition[s];
}
