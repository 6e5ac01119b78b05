// Placeholder of the flight situation scan until it is built: nothing is
// counted.
#include "engine/core/placeholder_log.h"
#include "space/flight/situation_scan.h"

void scan_flight_situation(SPACE_WORLD*) { ves::placeholder_call("scan_flight_situation"); }
