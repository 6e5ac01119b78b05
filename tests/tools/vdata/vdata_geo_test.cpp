// vdata geo, vdata geo route and vdata types list the tables the program is
// built with; their output is stable and kept as goldens in golden/
// (VESSARION_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"

namespace {

std::string golden_path(const std::string& name) {
  return std::string(VES_SOURCE_DIR) + "/tests/tools/vdata/golden/" + name;
}

// Empty when the output equals the golden.
std::string check_golden(const std::string& name, const std::string& text) {
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!ves::tools::write_file(golden_path(name), text)) return "cannot write " + golden_path(name);
    return "";
  }
  const auto golden = ves::tools::read_file(golden_path(name));
  if (!golden) return "no golden " + name + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  if (std::string(golden->begin(), golden->end()) != text) return name + " differs from its golden";
  return "";
}

TEST(VdataGeo, ListingsMatchTheirGoldens) {
  struct CASE {
    const char* args;
    const char* golden;
  };
  const CASE cases[] = {
      {"geo", "geo.txt"},
      {"geo --json", "geo.json"},
      {"geo route 5 225", "route_5_225.txt"},
      {"geo route --json 5 225", "route_5_225.json"},
      {"geo route 17 17", "route_17_17.txt"},
      {"types", "types.txt"},
      {"types --json", "types.json"},
  };
  for (const CASE& c : cases) {
    const auto r = ves::test::run_vdata(c.args);
    EXPECT_EQ(r.code, 0) << c.args << ": " << r.out;
    EXPECT_EQ(check_golden(c.golden, r.out), "") << c.args;
  }
}

TEST(VdataGeo, RefusesMalformedArguments) {
  for (const char* args : {"geo route 5", "geo route 5 226", "geo route -1 5", "geo route x 5", "geo nav", "types all"}) {
    const auto r = ves::test::run_vdata(args);
    EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace
