// Placeholder of the turret fire until it is built: the call is named in
// the placeholder log.
#include "engine/core/placeholder_log.h"
#include "space/effects/effects.h"

void fire_turrets(SPACE_WORLD*, int32_t slot) { ves::placeholder_call("fire_turrets %d", slot); }
