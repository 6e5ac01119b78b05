// The demo's cockpit shapes of the space shape set (demo_cockpit_art.cpp
// lists them).
#pragma once

#include <cstdint>

#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

// Adds space shape n when it is cockpit art; false when it is not. The
// shade table (256 rows) gives the shade entries' rows.
bool add_cockpit_shape(tools::ShapeSetWriter& set, int32_t n, const tools::Bytes& shade_table);

}  // namespace ves::demo
