// Placeholder of the take-off until it is built: the call is logged and the
// player stays where he is.
#include "engine/core/placeholder_log.h"
#include "game/flow/take_off.h"

int32_t take_off() {
  ves::placeholder_call("take_off");
  return 0;
}
