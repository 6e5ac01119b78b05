// Placeholders of the booth screens still to be built: each logs its call
// and returns at once, so the menu comes back on its page.
#include "engine/core/placeholder_log.h"
#include "game/booth/booth_screens.h"

void news_screen(BOOTH_TERMINAL*) { ves::placeholder_call("news_screen"); }
void test_booth_screen(BOOTH_TERMINAL*) { ves::placeholder_call("test_booth_screen"); }
