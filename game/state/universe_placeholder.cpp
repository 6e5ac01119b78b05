// Placeholders of the universe update until it is built: the calls are
// logged and change nothing.
#include "engine/core/placeholder_log.h"
#include "game/state/universe.h"

int32_t NUMS = 17;
int32_t latest_hourly_kind = -1;

void reset_universe_records() { ves::placeholder_call("reset_universe_records"); }

void update_universe(IFF_FILE*) { ves::placeholder_call("update_universe"); }
