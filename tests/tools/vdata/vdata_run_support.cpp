#include "tests/tools/vdata/vdata_run_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "tools/common/file_bytes.h"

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

std::string check_golden(const std::string& name, const std::string& text) {
  const std::string path = std::string(VES_SOURCE_DIR) + "/tests/tools/vdata/golden/" + name;
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") return ves::tools::write_file(path, text) ? "" : "cannot write " + path;
  const auto golden = ves::tools::read_file(path);
  if (!golden) return "no golden " + name + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  if (std::string(golden->begin(), golden->end()) != text) return name + " differs from its golden:\n" + text;
  return "";
}

}  // namespace ves::test
