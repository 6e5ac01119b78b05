// Runs a command through the shell, for tests of the programs: its exit code
// and what it printed.
#pragma once

#include <string>

namespace ves::tools {

struct COMMAND_RUN {
  int code = -1;    // -1 when it did not exit
  std::string out;  // standard output and error together
};

COMMAND_RUN run_command(const std::string& command);

}  // namespace ves::tools
