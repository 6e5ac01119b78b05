// Placeholder of the countermeasure release and the damage until the
// weapons and collisions are built: both are logged; nothing is released
// and nothing is harmed.
#include "engine/core/placeholder_log.h"
#include "space/controls/combat_calls.h"

int32_t release_countermeasure(SPACE_WORLD*, int32_t owner, int16_t type, const KIT_VECTOR3&) {
  ves::placeholder_call("release_countermeasure %d %d", owner, type);
  return -1;
}

int32_t apply_damage(SPACE_WORLD*, int32_t slot, int16_t damage, int32_t facing) {
  ves::placeholder_call("apply_damage %d %d %d", slot, damage, facing);
  return 0;
}
