// The screen as vdata's pictures write it: the frame buffer as a paletted
// PNG in the palette then in force.
#pragma once

#include <string>

namespace ves::vdata {

// False, with the reason on standard error after the command's name, when
// the file cannot be written.
bool write_screen_png(const std::string& path, const char* command);

}  // namespace ves::vdata
