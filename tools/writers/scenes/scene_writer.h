// Writes the members of SETS.IFF (game/scenes/scene_format.h) from their
// readable source (tools/writers/scenes/scene_source.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/scenes/scene_source.h"

namespace ves::tools {

// The bytes of a chunk named in a source; empty with the reason in error.
using SCENE_RESOURCES = std::function<std::optional<Bytes>(const std::string& name, std::string* error)>;

// The member, or empty with the reason in error when the game would refuse
// it: a film scene with anything else, a missing picture or shapes, a
// picture that is not 640x480, shapes that are no set, more than 8 channels,
// a channel script over 150 words or a -1 inside a command, a delay given
// against its loop count, a frame outside the shapes, frames out of order
// (frame_order_problem), an empty table or a table entry outside the
// shapes, more than 3 sounds on an object, too many voices for the channels
// and the objects with sounds, a gameflow flag outside -1..543, a label at
// or past label_count (when it is not -1), or a number that does not fit
// its word.
std::optional<Bytes> write_scene_member(const LOCATION_SOURCE& source, const SCENE_RESOURCES& resources,
                                        std::string* error = nullptr, int32_t label_count = -1);

// BASE bytes of a picture and its palette: the palette, then the picture
// LZ-packed (640 x 480 pixels).
Bytes scene_picture_chunk(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette);
// GRAF bytes of a shape set: the set LZ-packed.
Bytes scene_shapes_chunk(const Bytes& shape_set);

}  // namespace ves::tools
