// The demo's space shapes of the star field, the lens flare and the star
// map's markers.
#pragma once

#include <cstdint>

#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

// Adds shape n to the set when it is one of these; false otherwise.
bool add_map_shape(tools::ShapeSetWriter& set, int32_t n);

}  // namespace ves::demo
