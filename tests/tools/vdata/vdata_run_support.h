// Runs the built vdata program and collects what it prints, and compares
// listings with the goldens in tests/tools/vdata/golden/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/run_command.h"

namespace ves::test {

using VDATA_RUN = ves::tools::COMMAND_RUN;

VDATA_RUN run_vdata(const std::string& args);

// Empty when text equals the golden NAME; else why not.
// VESSARION_UPDATE_GOLDEN=1 rewrites the golden instead.
std::string check_golden(const std::string& name, const std::string& text);
// The same for a picture's bytes.
std::string check_golden_picture(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace ves::test
