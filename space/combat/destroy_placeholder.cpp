// Placeholder of the destruction of a ship until it is built: the call is
// named in the placeholder log and the ship is removed.
#include "engine/core/placeholder_log.h"
#include "space/combat/collisions.h"
#include "space/world/object_table.h"

void destroy_ship(SPACE_WORLD* world, int32_t slot, int32_t flash) {
  ves::placeholder_call("destroy_ship %d %d", slot, flash);
  remove_space_object(world, slot);
}
