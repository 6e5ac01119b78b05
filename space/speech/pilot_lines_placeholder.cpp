// Placeholder of the pilots' lines until they are built: a line is named in
// the placeholder log and not played; every pilot's anger decays by 1 a
// frame.
#include "engine/core/placeholder_log.h"
#include "space/speech/pilots.h"

int16_t pilot_anger_decay(int16_t) { return 1; }

void say_pilot_line(SPACE_WORLD*, int32_t slot, int16_t category, int32_t picture) {
  ves::placeholder_call("say_pilot_line %d %d %d", slot, category, picture);
}
