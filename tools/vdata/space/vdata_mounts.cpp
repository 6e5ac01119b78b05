// vdata mounts [--json]: the ship classes' mount points the program is
// built with, in the mount point source form (which reads back).
#include <cstdio>
#include <cstring>
#include <string>

#include "space/combat/weapon_tables.h"
#include "tools/common/table_source.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/space/mount_points_writer.h"

namespace {

using ves::tools::append_format;
using ves::tools::float_text;

// "NAME": [[x, y, z], ...] of count points from first.
void points_json(std::string& out, const char* name, const MOUNT_POINTS& m, int32_t first, int32_t count) {
  // The text opens with a comma, so the object must already hold a member; run writes "class" and
  // "type" first.
  append_format(out, ", \"%s\": [", name);
  for (int32_t k = 0; k < count; ++k) {
    // Each kind of point is a run inside the one m_Points array, so the third point of a run is
    // m_Points[first + 2].
    const KIT_VECTOR3& p = m.m_Points[first + k];
    out += (k ? ", [" : "[") + float_text(p.x) + ", " + float_text(p.y) + ", " + float_text(p.z) + "]";
  }
  out += "]";
}

int run(int argc, char** argv) {
  const bool json = argc == 2 && !std::strcmp(argv[1], "--json");
  // A lone argument other than --json is refused, not ignored.
  if (argc > 2 || (argc == 2 && !json)) {
    std::fprintf(stderr, "usage: vdata mounts [--json]\n");
    return 2;
  }
  ves::tools::MountPointSource s;
  // Both output forms read this copy, indexed by class position.
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c) s[size_t(c)] = mount_points_table[c];
  if (!json) {
    std::fputs(ves::tools::format_mount_point_source(s).c_str(), stdout);
    return 0;
  }
  std::string out = "{\"classes\": [";
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c) {
    // c is the position in the tables and the type is looked up at that same position, so
    // SHIP_CLASS_LIST and mount_points_table must keep the same order.
    append_format(out, "%s{\"class\": %d, \"type\": %d", c ? ", " : "", c, SHIP_CLASS_LIST[c]);
    points_json(out, "missile", s[size_t(c)], MISSILE_POINTS, MISSILE_POINT_COUNT);
    points_json(out, "gun", s[size_t(c)], GUN_POINTS, GUN_POINT_COUNT);
    points_json(out, "extra", s[size_t(c)], EXTRA_POINTS, EXTRA_POINT_COUNT);
    out += "}";
  }
  std::printf("%s]}\n", out.c_str());
  return 0;
}

}  // namespace

VDATA_COMMAND(mounts, "mounts", "[--json]", run);
