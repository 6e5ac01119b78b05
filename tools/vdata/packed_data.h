// The bytes a listing reads from data that may be packed, as the game's
// loaders take it: a "Def!" chunk inflated, an LZ stream unpacked when what
// it unpacks to is what the listing reads, anything else as it stands.
#pragma once

#include <functional>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// `readable` tells whether bytes are what the listing reads (a shape set, a
// sound bank); plain bytes that are readable are taken as they stand. A bad
// deflated stream ends as the game's inflater does.
Bytes unpacked_data(Bytes bytes, const std::function<bool(const Bytes&)>& readable);

}  // namespace ves::tools
