// Runs the built vdata program and collects what it prints.
#pragma once

#include <string>

namespace ves::test {

struct VDATA_RUN {
  int code;         // exit code, -1 when it did not exit
  std::string out;  // standard output and standard error together
};

VDATA_RUN run_vdata(const std::string& args);

}  // namespace ves::test
