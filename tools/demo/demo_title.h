// The demo's title and load screen, painted here: the MSCR shape set of
// GAMEFLOW.IFF (shape 1 the picture, shape 2 the pointer, entry 0 the
// palette).
#pragma once

#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

tools::Bytes title_shapes();

}  // namespace ves::demo
