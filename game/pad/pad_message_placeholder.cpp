// Placeholder of the pad's message boxes until they are built: the box is
// logged and answered as the exit ring answers, 0.
#include "engine/core/placeholder_log.h"
#include "game/pad/pad_message.h"

int32_t pad_message(PAD*, int32_t n, int32_t buttons) {
  ves::placeholder_call("pad_message %d %d", n, buttons);
  return 0;
}
