// Placeholder of the universe update until it is built: the call is logged
// and changes nothing.
#include "engine/core/placeholder_log.h"
#include "game/state/universe.h"

void update_universe(IFF_FILE*) { ves::placeholder_call("update_universe"); }
