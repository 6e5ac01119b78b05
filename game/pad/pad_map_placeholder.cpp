// Placeholder of the area map until it is built: the call is logged and
// place 1 is chosen.
#include "engine/core/placeholder_log.h"
#include "game/pad/pad_map.h"

namespace {

constexpr int32_t CHOSEN_PLACE = 1;

}  // namespace

int32_t run_pad_map(PAD*, int32_t map, int32_t place) {
  ves::placeholder_call("run_pad_map map %d place %d", map, place);
  return CHOSEN_PLACE;
}
