// vdata shapes renders sets made by the shape-set writer: whole .SHP files
// and chunks of IFF files, plain, "Def!" and LZ-packed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/writers/packing/deflate_writer.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/common/png_image.h"
#include "tools/writers/gfx/shape_writer.h"

namespace fs = std::filesystem;
using ves::tools::Bytes;

namespace {

// The code is -1 when the program could not be started or did not exit by itself, so it cannot
// pass for one of the program's own codes.
struct RunResult {
  int code;
  std::string out;
};

RunResult vdata_shapes(const std::string& args) {
  // Errors are thrown away, so out holds standard output alone. The arguments reach the shell
  // unquoted, which means that paths with spaces would be split.
  const std::string command = std::string(VES_OUT_DIR) + "/vdata shapes " + args + " 2>/dev/null";
  RunResult run{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) run.out.append(buffer, n);
  // The output is read to its end first. Closing the pipe earlier could stop the program while it
  // is still writing.
  const int status = pclose(p);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ves::tools::IndexedImage picture() {
  // Colours 1-4 over transparent 0, with a hole and a gap.
  ves::tools::IndexedImage image;
  image.width = 5;
  image.height = 3;
  // Row by row this is 1 1 1 2 0, then 0 3 0 2 0, then 4 4 4 4 4. The zeros are left undrawn, and
  // the middle one of the second row is the hole.
  image.pixels = {1, 1, 1, 2, 0, 0, 3, 0, 2, 0, 4, 4, 4, 4, 4};
  return image;
}

ves::tools::Palette6 test_palette() {
  ves::tools::Palette6 palette{};
  // Components have 6 bits, so 63 is full strength. The five colours all differ, which lets a
  // rendered pixel be traced back to its number.
  const uint8_t colours[5][3] = {{0, 0, 0}, {63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0}};
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) palette[size_t(3 * i + c)] = colours[i][c];
  return palette;
}

Bytes test_set() {
  ves::tools::ShapeSetWriter writer;
  // The order fixes the entry numbers the tests rely on: 0 is the palette, 1 the picture and 2 the
  // blank shape.
  writer.add_palette(test_palette());
  writer.add_shape(picture(), 0, 1, 1);
  ves::tools::IndexedImage blank;
  blank.width = blank.height = 2;
  // Every pixel is transparent, so there is nothing to draw, and the entry is listed as "empty"
  // without a PNG.
  blank.pixels.assign(4, 0);
  writer.add_shape(blank, 0, 0, 0);
  return writer.finish();
}

class VdataShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("ves_vdata_shapes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Checks the output of one rendered set.
  void expect_rendered(const fs::path& out) {
    // 1.raw is written only when the caller has passed --raw, so every run checked by this helper
    // needs that option.
    auto raw = ves::tools::read_file((out / "1.raw").string());
    // A failed ASSERT leaves this helper and not the test that called it, so the caller runs on.
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, picture().pixels);
    EXPECT_FALSE(fs::exists(out / "0.png"));  // the palette
    EXPECT_FALSE(fs::exists(out / "2.png"));  // the empty shape
    std::string error;
    const ves::tools::Palette6 palette = test_palette();
    // The search covers the five colours set in the palette and gives 0 to transparent pixels,
    // which brings back the numbers of the source picture.
    auto png = ves::tools::read_png((out / "1.png").string(), &palette, 5, 0, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->image.pixels, picture().pixels);  // transparent where nothing is drawn
    auto json = ves::tools::read_file((out / "shapes.json").string());
    ASSERT_TRUE(json);
    const std::string text(json->begin(), json->end());
    EXPECT_NE(text.find("\"palette\": \"entry 0\""), std::string::npos) << text;
    EXPECT_NE(text.find("{\"index\": 0, \"kind\": \"palette\"}"), std::string::npos) << text;
    // The box is counted from the anchor: left is 0 - 1 = -1 and right is -1 + 5 - 1 = 3. Top and
    // bottom follow the same way, with a height of 3 ending at 1.
    EXPECT_NE(text.find("{\"index\": 1, \"kind\": \"shape\", \"width\": 5, \"height\": 3, \"left\": -1, \"top\": -1, "
                        "\"right\": 3, \"bottom\": 1, \"anchor_x\": 1, \"anchor_y\": 1, \"png\": \"1.png\"}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("{\"index\": 2, \"kind\": \"empty\"}"), std::string::npos) << text;
  }

  fs::path dir;
};

}  // namespace

TEST_F(VdataShapes, RendersAWholeFile) {
  const fs::path file = dir / "TEST.SHP";
  ASSERT_TRUE(ves::tools::write_file(file.string(), test_set()));
  const RunResult run = vdata_shapes(file.string() + " " + (dir / "out").string() + " --raw");
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "palette: entry 0\n0 palette\n1 shape 5x3 box -1,-1 to 3,1 anchor 1,1 1.png\n2 empty\n");
  expect_rendered(dir / "out");
}

TEST_F(VdataShapes, RendersChunksPlainAndPacked) {
  const Bytes set = test_set();
  ves::tools::IffWriter w;
  w.begin_form("SHPS");
  size_t at[3];
  // Each offset is noted before its chunk is written, so that it points at the chunk's header.
  at[0] = w.size();
  w.chunk("SHP1", set);
  at[1] = w.size();
  w.chunk("SHP2", ves::tools::deflate_chunk(set));
  at[2] = w.size();
  w.chunk("SHP3", ves::tools::lz_pack(set));
  w.end_form();
  const fs::path file = dir / "shapes.iff";
  ASSERT_TRUE(ves::tools::write_file(file.string(), w.finish()));
  for (int i = 0; i < 3; ++i) {
    // Each form gets a directory of its own, so files left by an earlier round cannot satisfy the
    // checks of a later one.
    const fs::path out = dir / ("out" + std::to_string(i));
    ASSERT_EQ(vdata_shapes(file.string() + "@" + std::to_string(at[i]) + " " + out.string() + " --raw").code, 0) << i;
    expect_rendered(out);
  }
}

TEST_F(VdataShapes, TakesAGivenPaletteAndPrintsJson) {
  const fs::path file = dir / "TEST.SHP";
  ASSERT_TRUE(ves::tools::write_file(file.string(), test_set()));
  ves::tools::Palette6 grey{};
  // Every component is 20, so all colours are the same grey and a pixel's number cannot be told
  // from its colour.
  grey.fill(20);
  ASSERT_TRUE(ves::tools::write_file((dir / "grey.pal").string(), Bytes(grey.begin(), grey.end())));
  const RunResult run = vdata_shapes(file.string() + " " + (dir / "out").string() + " --json --palette " + (dir / "grey.pal").string());
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.out.find("{\n  \"count\": 3,\n  \"palette\": \""), 0u) << run.out;
  std::string error;
  // Only one colour is searched, which turns any drawn pixel into 0. The 9 for transparent pixels
  // keeps them apart from it.
  auto png = ves::tools::read_png((dir / "out" / "1.png").string(), &grey, 1, 9, &error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->image.pixels[0], 0);  // grey, taken to the one colour searched
  EXPECT_EQ(png->image.pixels[4], 9);  // transparent
  EXPECT_EQ(vdata_shapes(file.string() + " " + (dir / "x").string() + " --palette 1").code, 1);
}

TEST_F(VdataShapes, ABadSetEndsAsTheGameWould) {
  Bytes set = test_set();
  // The 768 steps over the palette in entry 0. The sum holds only while test_set puts a palette
  // first and the picture second, so a change there moves this byte.
  set[32 + 768 + 24] = 0xFF;  // shape 1 opens with a literal far past its box
  const fs::path file = dir / "BAD.SHP";
  ASSERT_TRUE(ves::tools::write_file(file.string(), set));
  const RunResult run = vdata_shapes(file.string() + " " + (dir / "out").string());
  EXPECT_EQ(run.code, 1);
  // The message is expected on standard output, since the helper drops the error stream. The text
  // stops at "row", which leaves the row's number open.
  EXPECT_EQ(run.out.find("Fatal Error - Bad shape set " + file.string() + ": entry 1: row"), 0u) << run.out;
}

TEST_F(VdataShapes, ListsARawDataEntryWithItsSize) {
  // A 256-byte colour map between the palette and the shape.
  ves::tools::ShapeSetWriter writer;
  writer.add_palette(test_palette());
  Bytes map(256);
  for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(i);
  // The map takes entry 1 and moves the picture to entry 2, so the picture's file is now 2.png and
  // no 1.png may appear.
  writer.add_encoded(map);
  writer.add_shape(picture(), 0, 1, 1);
  const fs::path file = dir / "MAP.SHP";
  ASSERT_TRUE(ves::tools::write_file(file.string(), writer.finish()));
  RunResult run = vdata_shapes(file.string() + " " + (dir / "out").string());
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, "palette: entry 0\n0 palette\n1 data 256\n2 shape 5x3 box -1,-1 to 3,1 anchor 1,1 2.png\n");
  EXPECT_FALSE(fs::exists(dir / "out" / "1.png"));
  run = vdata_shapes(file.string() + " " + (dir / "out").string() + " --json");
  ASSERT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("{\"index\": 1, \"kind\": \"data\", \"bytes\": 256}"), std::string::npos) << run.out;
}
