// Placeholder of the flight's star map until it is built: it closes at once.
#include "engine/core/placeholder_log.h"
#include "space/screens/star_map.h"

void star_map_screen(SPACE_WORLD*) { ves::placeholder_call("star_map_screen"); }
