// Drawing helpers shared by the demo steps.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// Draws a text into the image through the engine's own text routines: glyph
// value 0 leaves the picture, values 1-4 take colours ink .. ink + 3. With
// centred, x is the text's middle.
void draw_text(tools::IndexedImage& image, int32_t x, int32_t y, const tools::Bytes& font, const std::string& text,
               bool centred, uint8_t ink);

// The width of a text in pixels.
int32_t text_width(const tools::Bytes& font, const std::string& text);

}  // namespace ves::demo
