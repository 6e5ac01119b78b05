#include "tests/tools/vdata/vdata_run_support.h"

#include <cstdlib>

#include "tools/common/file_bytes.h"
#include "tools/common/run_command.h"

namespace ves::test {

VDATA_RUN run_vdata(const std::string& args) {
  return ves::tools::run_command(std::string(VES_OUT_DIR) + "/vdata " + args);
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
