// vdata pixelmap lists and decodes BRPM members written with the pixelmap
// writer and those of the demo's spacetex.iff.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace {

namespace fs = std::filesystem;
using ves::tools::Bytes;

// 5 x 3 pixels from base x 2 of 8-byte rows: the bytes beyond them (99) must
// not show in the picture.
ves::tools::PixelmapSource offset_pixelmap() {
  ves::tools::PixelmapSource pm;
  pm.row_bytes = 8;
  pm.base_x = 2;
  pm.width = 5;
  pm.height = 3;
  pm.anchor_x = 1;
  pm.anchor_y = 2;
  pm.flags = 4;
  // Columns 0, 1 and 7 get 99 and columns 2 to 6 get 10 * y + x, so row 1 is 99 99 12 13 14 15 16
  // 99. The real values end at 26, so a 99 in a picture can only come from outside the rectangle.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) pm.pixels.push_back(x >= 2 && x < 7 ? uint8_t(10 * y + x) : 99);
  return pm;
}

class VdataPixelmap : public ::testing::Test {
 protected:
  // Runs before each test, so every test has a fresh archive. The process id keeps test programs
  // running at the same time out of each other's directory.
  void SetUp() override {
    m_Dir = fs::temp_directory_path() / ("vdata_pixelmap_" + std::to_string(::getpid()));
    fs::create_directories(m_Dir);
    ves::tools::PixelmapSource short_rows = offset_pixelmap();
    short_rows.row_bytes = 4;  // base x 2 + width 5 do not fit
    // Three rows of 4 bytes are 12, so the pixel data agrees with its own row length. What remains
    // wrong is the row itself, as 2 + 5 = 7 columns do not fit in 4 bytes.
    short_rows.pixels.resize(12);
    // The second argument of pixelmap_file chooses between raw and deflated pixels, which the
    // listings show as "raw" and "deflated".
    const Bytes archive = ves::tools::bigf_archive({
        {"RAW.iff", ves::tools::pixelmap_file(offset_pixelmap(), false)},
        {"DEF.iff", ves::tools::pixelmap_file(offset_pixelmap(), true)},
        {"SHORT.iff", ves::tools::pixelmap_file(short_rows, false)},
    });
    // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
    // archive.
    ASSERT_TRUE(ves::tools::write_file((m_Dir / "tex.iff").string(), archive));
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  std::string archive() const { return (m_Dir / "tex.iff").string(); }
  fs::path m_Dir;
};

TEST_F(VdataPixelmap, ListsWhatTheLoaderReads) {
  struct CASE {
    const char* name;
    const char* json;
  };
  // The name a material gives decides the kind; the member is the same.
  const CASE cases[] = {
      {"RAW.tab",
       "{\"name\": \"RAW.tab\", \"member\": \"RAW.iff\", \"kind\": \"shade table\", \"type\": 3, \"flags\": 4, "
       "\"row_bytes\": 8, \"base_x\": 2, \"width\": 5, \"height\": 3, \"anchor_x\": 1, \"anchor_y\": 2, "
       "\"pixels\": \"raw\", \"bytes\": 24}\n"},
      {"DEF.pix",
       "{\"name\": \"DEF.pix\", \"member\": \"DEF.iff\", \"kind\": \"texture map\", \"type\": 3, \"flags\": 4, "
       "\"row_bytes\": 8, \"base_x\": 2, \"width\": 5, \"height\": 3, \"anchor_x\": 1, \"anchor_y\": 2, "
       "\"pixels\": \"deflated\", \"bytes\": 24}\n"},
  };
  // The names end in .tab and .pix while the members end in .iff, so the ending is replaced before
  // the lookup. Both report 24 bytes, 8 * 3, because the size is that of the unpacked pixels.
  for (const CASE& c : cases) {
    const auto r = ves::test::run_vdata("pixelmap --json " + archive() + ":" + c.name);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, c.json);
  }
  // Asked for by its .iff name, the member is listed as a texture map, the same kind as with .pix.
  const auto r = ves::test::run_vdata("pixelmap " + archive() + ":DEF.iff");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "pixelmap DEF.iff (member DEF.iff): texture map, type 3 (8-bit indexed), flags 0x04\n"
            "5x3 from base x 2, row bytes 8, anchor 1,2, pixels deflated (24 bytes)\n");
}

TEST_F(VdataPixelmap, DecodesThePixelsFromBaseXWithThePaletteGiven) {
  ves::tools::Palette6 palette{};
  // Keeps the entries in the 6-bit range 0 to 63. Since 7 and 64 have no common factor, 64
  // neighbouring values all differ, so a shifted palette would not pass: byte 9 is 63 and byte 10
  // is 70 % 64 = 6.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t((i * 7) % 64);
  const std::string palette_file = (m_Dir / "pal.bin").string();
  ASSERT_TRUE(ves::tools::write_file(palette_file, Bytes(palette.begin(), palette.end())));
  // Raw and deflated members must decode to the same picture. Both runs write the same output
  // file, which is read back before the next run replaces it.
  for (const char* member : {"RAW.iff", "DEF.iff"}) {
    const std::string png = (m_Dir / "out.png").string();
    const auto r = ves::test::run_vdata("pixelmap " + archive() + ":" + member + " " + png + " --palette " +
                                        palette_file);
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    const auto read = ves::tools::read_png(png, nullptr, 256, 0, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->image.width, 5);
    ASSERT_EQ(read->image.height, 3);
    // Column 0 of the picture is column 2 of the stored row, hence the + 2: the pixel at x 0, y 1
    // must be 12.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(read->image.at(x, y), 10 * y + x + 2) << member << " " << x << "," << y;
    // Equality here means the 6-bit values come back from the picture file without loss.
    EXPECT_EQ(read->palette, palette);
  }
}

TEST_F(VdataPixelmap, BadMembersEndAsTheGameWould) {
  struct CASE {
    const char* name;
    const char* message;
  };
  // One member exists but cannot be used, the other does not exist. Both exit with 1, and the
  // messages name the .IFF member in capitals, not the .pix name that was given.
  const CASE cases[] = {
      {"SHORT.pix", "Fatal Error - Bad chunk PMIF in SHORT.IFF: rows shorter than the pixelmap"},
      {"NONE.pix", "Fatal Error - Open failed on file: NONE.IFF"},
  };
  for (const CASE& c : cases) {
    const auto r = ves::test::run_vdata("pixelmap " + archive() + ":" + c.name);
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(VdataPixelmapDemo, ListsTheDemoTextureAndShadeTable) {
  const std::string tex = std::string(VES_DEMO_DIR) + "/install/spacetex.iff";
  // Collects both listings in one text for a single golden, so the order of the names is part of
  // what is compared.
  std::string out;
  for (const char* name : {"PLATE.pix", "SPACE.tab"}) {
    const auto r = ves::test::run_vdata("pixelmap " + tex + ":" + name);
    EXPECT_EQ(r.code, 0) << r.out;
    out += r.out;
  }
  EXPECT_EQ(ves::test::check_golden("pixelmap_demo.txt", out), "");
  // This test has no fixture directory, so the process id goes into the file name itself.
  const fs::path png = fs::temp_directory_path() / ("vdata_plate_" + std::to_string(::getpid()) + ".png");
  const auto r = ves::test::run_vdata("pixelmap " + tex + ":PLATE.pix " + png.string());
  EXPECT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto read = ves::tools::read_png(png.string(), nullptr, 256, 0, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->image.width, 32);
  EXPECT_EQ(read->image.height, 32);
  fs::remove(png);
}

}  // namespace
