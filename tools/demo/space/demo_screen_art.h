// The demo's art of the flight's full-screen pages in the space shape set
// (demo_screen_art.cpp lists them).
#pragma once

#include <cstdint>

#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

// Adds space shape n when it belongs to the flight's screens; false when it
// does not.
bool add_screen_shape(tools::ShapeSetWriter& set, int32_t n);

}  // namespace ves::demo
