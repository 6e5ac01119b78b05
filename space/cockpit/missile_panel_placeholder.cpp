// Placeholder of the missile panel's launch until it is built: the call is
// named in the placeholder log.
#include "engine/core/placeholder_log.h"
#include "space/cockpit/cockpit.h"

void fire_missiles(SPACE_WORLD*) { ves::placeholder_call("fire_missiles"); }
