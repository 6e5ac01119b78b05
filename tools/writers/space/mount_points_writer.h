// Writes the ship classes' mount points (space/combat/weapon_tables.h) as
// a C++ file from their readable source, one class a line
// (tools/common/table_source.h gives the words, comments and quoted texts):
//
//   class C type T missile X Y Z ... gun X Y Z ... extra X Y Z ...
//
// with 8 missile launch points, 8 gun mounts and 3 further points, each
// three coordinates in the ship's own axes (-100 to 100; it looks along -Z).
// Every class 0-37 has one line, in class order, and T is the type that
// SHIP_CLASS_LIST gives the class.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "space/combat/weapon_tables.h"

namespace ves::tools {

constexpr float MOUNT_COORDINATE_LIMIT = 100.0f;

using MountPointSource = std::array<MOUNT_POINTS, SHIP_CLASS_COUNT>;

// Empty, with "line N: reason" (or "end of source: reason") in *error, when
// the source is malformed.
std::optional<MountPointSource> parse_mount_point_source(const std::string& text, std::string* error);

// The source of the table; parsing it gives the same table back.
std::string format_mount_point_source(const MountPointSource& source);

// The C++ file that defines mount_points_table.
std::string write_mount_point_tables(const MountPointSource& source);

}  // namespace ves::tools
