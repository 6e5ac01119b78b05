/*
 * Copies the frame buffer and the 256 current palette entries into an indexed image and hands both
 * to the PNG writer.
 */
#include "tools/vdata/pictures/screen_png.h"

#include <cstdio>

#include "engine/core/display.h"
#include "tools/common/png_image.h"

namespace ves::vdata {

bool write_screen_png(const std::string& path, const char* command) {
  tools::IndexedImage image;
  image.width = SCREEN_WIDTH;
  image.height = SCREEN_HEIGHT;
  image.pixels.assign(FRAME_BUFFER, FRAME_BUFFER + FRAME_PIXELS);
  tools::Palette6 palette{};
  // Three bytes per entry, so entry 5 fills bytes 15 to 17.
  for (int i = 0; i < 256; ++i) get_palette_entry(i, palette.data() + 3 * i);
  std::string error;
  if (tools::write_png_indexed(path, image, palette, &error)) return true;
  std::fprintf(stderr, "vdata %s: %s: %s\n", command, path.c_str(), error.c_str());
  return false;
}

}  // namespace ves::vdata
