// The demo's booth.iff assets, drawn and synthesised here and named by the
// source tools/demo/sources/booth.txt: the shape sets, the sound bank, and where the
// panel's buttons sit (the source's hotspots and buttons follow them).
#pragma once

#include <optional>
#include <string>

#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// The shape set of a name of the source (logo, tiles, standard, comm), as
// plain bytes; empty for an unknown name.
std::optional<tools::Bytes> booth_shape_set(const std::string& name);

// The booth bank: 0 hover, 1 a soft tick, 2 click, 3 and 4 two chimes, 5-7
// three ambient loops.
tools::Bytes booth_sound_bank();

}  // namespace ves::demo
