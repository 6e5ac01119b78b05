// Placeholders of the pilot records and pictures until they are built:
// every pilot gives role 0 and no picture is read.
#include "engine/core/placeholder_log.h"
#include "space/speech/pilots.h"

int16_t pilot_role(int16_t) { return 0; }

void acquire_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("acquire_pilot_picture %d", pilot); }

void release_pilot_picture(SPACE_WORLD*, int16_t pilot) { ves::placeholder_call("release_pilot_picture %d", pilot); }
