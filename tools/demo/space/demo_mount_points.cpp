// The check of the mount points the program is built with against the
// demo's models: every point of a ship class lies within the bounds of its
// type's model (level 0, less the pivot) grown by a half about their
// centre, so that shots and launches leave from the ship, not from empty
// space beside it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "space/combat/weapon_tables.h"
#include "space/geo/object_types.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/space/demo_mesh.h"

namespace ves::demo {

namespace {

constexpr float GROWTH = 1.5f;

void check_mount_points(const Paths&) {
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c) {
    const int32_t type = SHIP_CLASS_LIST[c];
    const tools::ModelSource m = demo_model(object_type_table[type].m_Model, 0);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const auto& v : m.vertices) {
      const float p[3] = {v.x - float(m.pivot[0]), v.y - float(m.pivot[1]), v.z - float(m.pivot[2])};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
    for (int32_t k = 0; k < MOUNT_POINT_COUNT; ++k) {
      const KIT_VECTOR3& q = mount_points_table[c].m_Points[k];
      const float p[3] = {q.x, q.y, q.z};
      for (int a = 0; a < 3; ++a) {
        const float mid = (lo[a] + hi[a]) / 2, half = (hi[a] - lo[a]) / 2 * GROWTH;
        if (p[a] < mid - half || p[a] > mid + half) {
          std::fprintf(stderr, "make_demo: mount point %d of class %d (type %d) lies outside its model\n", k, c, type);
          std::exit(1);
        }
      }
    }
  }
}

}  // namespace

DEMO_STEP(space_mounts, "space_mounts", check_mount_points);

}  // namespace ves::demo
