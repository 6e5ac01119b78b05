// vdata model lists and draws members of the demo's spacegeo.iff; the
// listings and pictures are kept as goldens in golden/
// (VESSARION_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string golden_path(const std::string& name) {
  return std::string(VES_SOURCE_DIR) + "/tests/tools/vdata/golden/" + name;
}

bool updating() {
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// Empty when the picture's bytes equal the golden's.
std::string check_golden_picture(const std::string& name, const ves::tools::Bytes& bytes) {
  if (updating()) return ves::tools::write_file(golden_path(name), bytes) ? "" : "cannot write " + golden_path(name);
  const auto golden = ves::tools::read_file(golden_path(name));
  if (!golden) return "no golden " + name + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  return *golden == bytes ? "" : name + " differs from its golden";
}

std::string geo() { return std::string(VES_DEMO_DIR) + "/install/spacegeo.iff"; }

TEST(VdataModel, DemoModelsListAndDrawAsTheirGoldens) {
  struct CASE {
    const char* member;
    const char* golden;
  };
  // A fighter with its plated hull, and a base.
  for (const CASE& c : {CASE{"m001_d1.iff", "model_fighter"}, CASE{"m117_d1.iff", "model_base"}}) {
    const std::string name = geo() + ":" + c.member;
    auto r = ves::test::run_vdata("model --json " + name);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(ves::test::check_golden(std::string(c.golden) + ".json", r.out), "");
    const fs::path png = fs::temp_directory_path() / (std::string("vdata_") + c.golden + ".png");
    r = ves::test::run_vdata("model " + name + " " + png.string() + " --view 30 20 0");
    EXPECT_EQ(r.code, 0) << r.out;
    const auto bytes = ves::tools::read_file(png.string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(check_golden_picture(std::string(c.golden) + ".png", *bytes), "");
    fs::remove(png);
  }
}

TEST(VdataModel, AMissingMemberEndsAsTheGameWould) {
  const auto r = ves::test::run_vdata("model " + geo() + ":nothing.iff");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file: NOTHING.IFF"), std::string::npos) << r.out;
}

}  // namespace
