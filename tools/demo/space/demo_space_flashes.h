// The flash frames of the space shapes: the animations that flash objects
// show over their place, one row of the flash table each (its start shape
// and frame count; the frame at start + count is the last one shown).
#pragma once

#include <optional>

#include "tools/common/png_image.h"

namespace ves::demo {

// A flash frame drawn as a shape centred on its draw point, colour 0
// transparent; nothing for a shape number that is no flash frame.
struct FLASH_FRAME {
  tools::IndexedImage m_Image;
  int32_t m_AnchorX, m_AnchorY;
};
std::optional<FLASH_FRAME> flash_frame(int32_t shape);

}  // namespace ves::demo
