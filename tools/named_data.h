// The bytes vdata subcommands work on, by name (tools/data_names.h).
#pragma once

#include <optional>
#include <string>

#include "tools/data_names.h"

namespace ves::tools {

// The data of a name: a file, FILE@OFFSET or ARCHIVE:MEMBER. Nothing, with
// the reason in *error, when the name is malformed or names no chunk.
inline std::optional<Bytes> load_named(const std::string& name, std::string* error) {
  return load_data(name, error);
}

}  // namespace ves::tools
