// The palettes vdata draws 8-bit pictures with when the data brings none: a
// ramp per 16 entries, or a file of 768 bytes of 6-bit colours.
#pragma once

#include <string>

#include "tools/common/png_image.h"

namespace ves::tools {

// Each run of 16 entries a ramp of a hue of its own, dark to bright, so that
// colour levels show; entry 0 black.
Palette6 hue_ramp_palette();

// The 768-byte palette file at path into palette; false when it is missing
// or of another size.
bool read_palette_file(const std::string& path, Palette6& palette);

}  // namespace ves::tools
