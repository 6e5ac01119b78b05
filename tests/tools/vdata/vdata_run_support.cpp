#include "tests/tools/vdata/vdata_run_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace ves::test {

VDATA_RUN run_vdata(const std::string& args) {
  const std::string command = std::string(VES_OUT_DIR) + "/vdata " + args + " 2>&1";
  VDATA_RUN r{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace ves::test
