// The scripts of the demo's choice scenes (ISETS.IFF), in the text form of
// tools/writers/scenes/script_text.h, for the checks of the other steps.
#pragma once

#include <string>

namespace ves::demo {

std::string choice_scripts();

}  // namespace ves::demo
