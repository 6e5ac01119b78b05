// Placeholder of the flight's message screen until it is built: it closes at
// once.
#include "engine/core/placeholder_log.h"
#include "space/screens/mail_screen.h"

void mail_screen(SPACE_WORLD*, int32_t slot) { ves::placeholder_call("mail_screen %d", slot); }
