// Placeholder of the flight's options screen until it is built: it closes
// at once.
#include "engine/core/placeholder_log.h"
#include "space/screens/options.h"

void options_screen(SPACE_WORLD*) { ves::placeholder_call("options_screen"); }
