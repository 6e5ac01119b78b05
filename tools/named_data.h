// The bytes vdata subcommands work on, by name: FILE@OFFSET is the data of
// the IFF chunk whose header lies at OFFSET (as `vdata iff` lists it); any
// other name is a whole file.
#pragma once

#include <optional>
#include <string>

#include "tools/file_bytes.h"

namespace ves::tools {

// Nothing, with the reason in *error, when the file cannot be read or the
// chunk does not lie inside it.
std::optional<Bytes> load_named(const std::string& name, std::string* error);

}  // namespace ves::tools
