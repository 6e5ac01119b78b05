/*
 * Hands the command to popen with its error output sent into the same pipe, drains that to the
 * end, then takes the exit code from pclose.
 */
#include "tools/common/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace ves::tools {

COMMAND_RUN run_command(const std::string& command) {
  COMMAND_RUN r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace ves::tools
