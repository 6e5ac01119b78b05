// A SETS.IFF member read back into its source form (tools/writers/scenes/scene_source.h),
// walked and checked as the game's scene loader reads it: the pictures,
// shapes and sound bank are named as the chunks they are (NAME@OFFSET), so
// that the source writes the member again byte for byte.
#pragma once

#include <optional>
#include <string>

#include "engine/data/iff_file.h"
#include "tools/writers/scenes/scene_source.h"

namespace ves::tools {

struct SCENE_LISTING {
  LOCATION_SOURCE m_Source;
  SCENE_SOURCE_NOTES m_Notes;
};

// Reads the member open in f, named name (the data name the chunks are
// named after; member the name the game's messages give it). Empty, with the
// game's message in error, when the game would refuse a scene of it (label
// indices are not checked: the labels live in GAMEFLOW.IFF). A bad shape
// set or packed chunk ends as the game's load does.
std::optional<SCENE_LISTING> read_scene_listing(IFF_FILE& f, const std::string& name, const std::string& member,
                                                std::string* error);

}  // namespace ves::tools
