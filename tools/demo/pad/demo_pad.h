// The demo's pad.iff assets, drawn and synthesised here and named by the
// source tools/demo/sources/pad.txt: a hand-held device framing the screen
// area 60-591 by 23-397 with tabs on its four edges and the exit ring at its
// lower right, in a palette of its own.
#pragma once

#include <optional>
#include <string>

#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// The shape set of a name of the source (flic, standard, pages, message),
// as plain bytes; empty for an unknown name.
std::optional<tools::Bytes> pad_shape_set(const std::string& name);

// The pad's bank: 0 the chime (a soft loop), 1 page, 2 click, 3 unused, 4
// open, 5 close.
tools::Bytes pad_sound_bank();

}  // namespace ves::demo
