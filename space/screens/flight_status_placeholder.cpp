// Placeholder of the flight's status screen until it is built: it closes at
// once.
#include "engine/core/placeholder_log.h"
#include "space/screens/flight_status.h"

void flight_status_screen(SPACE_WORLD*) { ves::placeholder_call("flight_status_screen"); }
