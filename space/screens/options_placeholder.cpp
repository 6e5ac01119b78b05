// Placeholder of the flight's options and help screens until they are
// built: they close at once.
#include "engine/core/placeholder_log.h"
#include "space/screens/options.h"

void options_screen(SPACE_WORLD*) { ves::placeholder_call("options_screen"); }
void help_screen(SPACE_WORLD*) { ves::placeholder_call("help_screen"); }
