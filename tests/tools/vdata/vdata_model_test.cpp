// vdata model lists and draws members of the demo's spacegeo.iff; the
// listings and pictures are kept as goldens in golden/
// (VESSARION_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/data/byte_order.h"
#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/space/model_writer.h"

namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(ves::test::check_golden_picture(std::string(c.golden) + ".png", *bytes), "");
    fs::remove(png);
  }
}

TEST(VdataModel, APaletteNumberIsAnEntryOfTheSpaceShapes) {
  // The space shapes' entry 0, as unpacked from SHP1 of the demo's space.iff.
  const std::string space = std::string(VES_DEMO_DIR) + "/install/space.iff";
  const auto file = ves::tools::read_file(space);
  ASSERT_TRUE(file);
  const std::string bytes(file->begin(), file->end());
  auto r = ves::test::run_vdata("unpack " + space + "@" + std::to_string(bytes.find("SHP1")));
  ASSERT_EQ(r.code, 0);
  ASSERT_GT(r.out.size(), 16u);
  const size_t entry0 = ves::read_le32(reinterpret_cast<const uint8_t*>(r.out.data() + 8));
  ASSERT_LE(entry0 + 768, r.out.size());
  const std::string space_palette = r.out.substr(entry0, 768);

  const fs::path png = fs::temp_directory_path() / "vdata_model_palette.png";
  r = ves::test::run_vdata("model " + geo() + ":m001_d1.iff " + png.string() + " --palette 0");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto read = ves::tools::read_png(png.string(), nullptr, 0, 0, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(std::string(read->palette.begin(), read->palette.end()), space_palette);
  fs::remove(png);

  // Entry 5 is a shape.
  r = ves::test::run_vdata("model " + geo() + ":m001_d1.iff " + png.string() + " --palette 5");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("vdata model: entry 5 of the space shapes is no palette"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(png));
}

// The picture's light was documented as upper left but came from the lower
// left. A pyramid pointing at the camera with its four faces toward the
// diagonals: the face toward the upper left is drawn brightest, the one
// toward the lower right darkest.
TEST(VdataModel, ThePictureIsLitFromTheUpperLeft) {
  ves::tools::ModelSource pyramid;
  pyramid.name = "pyramid";
  // Left, top, right and bottom corners of the base, then the apex.
  pyramid.vertices = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  const std::string lit = "lit";
  pyramid.faces = {{{0, 4, 1}, 0, lit}, {{1, 4, 2}, 0, lit}, {{2, 4, 3}, 0, lit}, {{3, 4, 0}, 0, lit}};
  ves::tools::ModelMaterialSource material;
  material.name = lit;
  material.ambient = 0.1f;
  material.diffuse = 0.9f;
  material.flags = 0x01;
  material.index_base = 0;
  material.index_range = 15;
  pyramid.materials = {material};
  const fs::path dir = fs::temp_directory_path() / ("vdata_light_" + std::to_string(getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(ves::tools::write_file((dir / "geo.iff").string(),
                                     ves::tools::bigf_archive({{"p.iff", ves::tools::model_file(pyramid)}})));
  const fs::path png = dir / "p.png";
  const auto r = ves::test::run_vdata("model " + (dir / "geo.iff").string() + ":p.iff " + png.string() +
                                      " --view 0 0 4");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto read = ves::tools::read_png(png.string(), nullptr, 0, 0, &error);
  fs::remove_all(dir);
  ASSERT_TRUE(read) << error;
  // The middle of each face on the screen.
  const int32_t d = 40;
  const uint8_t upper_left = read->image.at(320 - d, 240 - d), upper_right = read->image.at(320 + d, 240 - d);
  const uint8_t lower_left = read->image.at(320 - d, 240 + d), lower_right = read->image.at(320 + d, 240 + d);
  EXPECT_GT(upper_left, upper_right);
  EXPECT_GT(upper_left, lower_left);
  EXPECT_GT(upper_right, lower_right);
  EXPECT_GT(lower_left, lower_right);
}

TEST(VdataModel, AMissingMemberEndsAsTheGameWould) {
  const auto r = ves::test::run_vdata("model " + geo() + ":nothing.iff");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file: NOTHING.IFF"), std::string::npos) << r.out;
}

}  // namespace
