// Placeholder of the carrier launches until they are built: the launch is
// named in the placeholder log and nothing is created. The window test is
// whole.
#include <cstdlib>

#include "engine/core/placeholder_log.h"
#include "space/local/local_space.h"
#include "space/world/space_world.h"

void launch_from_carrier(SPACE_WORLD*, int32_t carrier, int16_t type, int16_t clan, int16_t pilot) {
  ves::placeholder_call("launch_from_carrier %d %d %d %d", carrier, type, clan, pilot);
}

bool in_cell_window(const SPACE_WORLD* world, int32_t slot, int32_t x, int32_t y, int32_t z) {
  constexpr int32_t WINDOW = 128;
  const SPACE_OBJECT& o = world->m_Objects[slot];
  return std::abs(o.m_X - x) < WINDOW && std::abs(o.m_Y - y) < WINDOW && std::abs(o.m_Z - z) < WINDOW;
}
