/*
 * Starts the vdata program for the tests and compares what it produced with stored goldens. A test
 * passes the output of run_vdata to one of the two check functions, which return an empty string
 * on success and a reason otherwise. Both share golden_path and updating, so one environment
 * variable switches them from comparing to rewriting.
 */
#include "tests/tools/vdata/vdata_run_support.h"

#include <cstdlib>

#include "tools/common/file_bytes.h"
#include "tools/common/run_command.h"

namespace ves::test {

VDATA_RUN run_vdata(const std::string& args) {
  return ves::tools::run_command(std::string(VES_OUT_DIR) + "/vdata " + args);
}

namespace {

std::string golden_path(const std::string& name) {
  return std::string(VES_SOURCE_DIR) + "/tests/tools/vdata/golden/" + name;
}

// Only the exact value 1 switches to rewriting. Unset or anything else compares.
bool updating() {
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

}  // namespace

// Compares the encoded file, so the same pixels stored differently also fail.
std::string check_golden_picture(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (updating()) return ves::tools::write_file(golden_path(name), bytes) ? "" : "cannot write " + golden_path(name);
  const auto golden = ves::tools::read_file(golden_path(name));
  if (!golden) return "no golden " + name + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  return *golden == bytes ? "" : name + " differs from its golden";
}

std::string check_golden(const std::string& name, const std::string& text) {
  const std::string path = golden_path(name);
  if (updating()) return ves::tools::write_file(path, text) ? "" : "cannot write " + path;
  const auto golden = ves::tools::read_file(path);
  if (!golden) return "no golden " + name + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  if (std::string(golden->begin(), golden->end()) != text) return name + " differs from its golden:\n" + text;
  return "";
}

}  // namespace ves::test
