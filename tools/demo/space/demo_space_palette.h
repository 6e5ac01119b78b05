// The demo's space palette, entry 0 of the space shapes: black space, the
// cockpit's line ramps (green 32-47, amber 64-79, red 96-111, each brightest
// at its top), the models' ramps of 16 shades, the stars 207-222, the sun
// 254 and white 255.
#pragma once

#include "tools/common/png_image.h"

namespace ves::demo {

enum class SPACE_RAMP {
  FLAME = 80,        // 80-95, dark red to yellow-white
  HULL = 112,        // 112-127, grey
  RED_HULL = 128,    // 128-143
  BLUE_HULL = 144,   // 144-159
  PLANET_SEA = 160,  // 160-175
  PLANET_SAND = 176, // 176-191
};

inline int space_ramp_base(SPACE_RAMP r) { return int(r); }

tools::Palette6 space_palette();

}  // namespace ves::demo
