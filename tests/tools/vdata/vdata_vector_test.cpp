// vdata vector lists the compiled lock marker and bracket tables and draws
// them with the game's interpreter; the lock at t 0, 0.5 and 1.0 is kept as
// goldens in golden/ (VESSARION_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"

namespace {

namespace fs = std::filesystem;

TEST(VdataVector, ListsTheLockAndATableInTheSourceForm) {
  auto r = ves::test::run_vdata("vector lock");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("shape lock\ncolour 111", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("  lerp 0 0 0 -62 -20"), std::string::npos);
  EXPECT_NE(r.out.find("# 65536"), std::string::npos);
  r = ves::test::run_vdata("vector --json nav");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("{\"name\": \"nav\", \"segments\": [[2, -18, 0, -12], ", 0), 0u) << r.out;
  r = ves::test::run_vdata("vector --json lock");
  EXPECT_NE(r.out.find("\"commands\": 137, \"words\": [1, 111, 2, 16,"), std::string::npos) << r.out;
  EXPECT_NE(ves::test::run_vdata("vector square").code, 0);
  EXPECT_EQ(ves::test::run_vdata("vector lock x.png --t 1.5").code, 2);
}

TEST(VdataVector, TheLockMarkerDrawsAsItsGoldens) {
  for (const char* t : {"0", "0.5", "1.0"}) {
    const std::string name = std::string("vector_lock_") + t + ".png";
    const fs::path png = fs::temp_directory_path() / ("vdata_" + name);
    const auto r = ves::test::run_vdata("vector lock " + png.string() + " --t " + t);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto bytes = ves::tools::read_file(png.string());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ves::test::check_golden_picture(name, *bytes), "");
    fs::remove(png);
  }
}

}  // namespace
