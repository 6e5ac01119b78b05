// JSON output for vdata's --json listings.
#pragma once

#include <string>
#include <string_view>

namespace ves::tools {

// A JSON string literal (quotes included) of bytes taken as Latin-1: bytes
// above 127 become their Latin-1 characters, control bytes are escaped.
std::string json_string(std::string_view latin1);

// Bytes taken as Latin-1, in UTF-8, for human listings; control bytes
// become '.'.
std::string latin1_text(std::string_view latin1);

}  // namespace ves::tools
