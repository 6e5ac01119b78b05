/*
 * Follows the route table point by point, counting the steps taken.
 */
#include "space/geo/geography.h"

int32_t route_hops(int32_t from, int32_t to) {
  for (int32_t hops = 0; hops <= NAV_POINT_COUNT; ++hops) {
    if (from == to) return hops;
    from = route_table[from][to];
  }
  return -1;
}
