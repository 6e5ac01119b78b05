// vdata text renders a font chunk written by the font writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/common/png_image.h"

namespace fs = std::filesystem;

namespace {

// Runs the vdata text command through the shell and judges it by its exit code and by the PNG it
// leaves. The helper discards the command's output and returns -1 when the process did not exit
// normally, so a crash can't pass for a refusal with code 1. The tests put their fonts and
// pictures in the fixture's directory, draw a text, and read the picture back: pixel by pixel for
// a tiny handmade font, by size and amount of ink for a rendered one.
int run(const std::string& args) {
  const std::string command = std::string(VES_OUT_DIR) + "/vdata text " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The process ID in the directory's name keeps test processes running at the same time apart.
// TearDown removes the directory with everything in it, so nothing carries over from one test to
// the next.
class VdataText : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ves_vdata_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(VdataText, DrawsTheTextOfAFontChunkInAnIffFile) {
  // Two glyphs: 'I' one column of ink 2 rows high, 'L' an L of 2x2.
  std::vector<ves::tools::FontGlyph> glyphs(128);
  // A glyph is its width and its pixels row by row, 3 being ink: {3, 0, 3, 0} is a left column of
  // ink with a blank column beside it.
  glyphs['I'] = {2, {3, 0, 3, 0}};
  glyphs['L'] = {2, {3, 0, 3, 3}};
  ves::tools::IffWriter w;
  w.begin_form("TEST");
  w.chunk("JUNK", std::string("x"));
  // Taken before the font is added, so it is the offset of the FNT1 chunk itself, behind the
  // form's header and JUNK.
  const size_t at = w.size();
  w.chunk("FNT1", ves::tools::write_font(2, glyphs));
  w.end_form();
  ASSERT_TRUE(ves::tools::write_file((dir / "fonts.iff").string(), w.finish()));

  const fs::path png = dir / "out.png";
  const std::string name = (dir / "fonts.iff").string() + "@" + std::to_string(at);
  ASSERT_EQ(run(name + " LI " + png.string()), 0) << name;
  std::string error;
  auto read = ves::tools::read_png(png.string(), nullptr, 256, 0, &error);
  ASSERT_TRUE(read) << error;
  // A 2-pixel margin around 4x2 pixels of text; ink shown white.
  ASSERT_EQ(read->image.width, 8);
  ASSERT_EQ(read->image.height, 6);
  const char* rows[] = {"........", "........", "..#.#...", "..###...", "........", "........"};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // The pixel is a palette index, so its colour is looked up, three bytes to an entry. Only
      // the first component is tested, 63 being full brightness on a six-bit scale.
      const uint8_t v = read->image.at(x, y);
      EXPECT_EQ(read->palette[3 * v] == 63, rows[y][x] == '#') << x << "," << y;
    }
}

TEST_F(VdataText, RendersReadableTextWithTheWriter) {
  const std::string face = ves::tools::find_system_font("DejaVuSans.ttf");
  // A missing system font fails the test instead of skipping it.
  ASSERT_FALSE(face.empty()) << "DejaVuSans.ttf (fonts-dejavu-core) is not installed";
  auto font = ves::tools::render_font(face, {14, 4, 255});
  ASSERT_TRUE(font);
  ASSERT_TRUE(ves::tools::write_file((dir / "FT14").string(), *font));
  const fs::path png = dir / "hello.png";
  ASSERT_EQ(run((dir / "FT14").string() + " 'Hello, pilot!' " + png.string()), 0);
  std::string error;
  auto read = ves::tools::read_png(png.string(), nullptr, 256, 0, &error);
  ASSERT_TRUE(read) << error;
  // The font's 14 rows and the margin of 2 above and below.
  EXPECT_EQ(read->image.height, 14 + 4);
  EXPECT_GT(read->image.width, 60);
  int ink = 0;
  // Counts the pixels that are not background; the bound proves that something was drawn, not that
  // the letters are right.
  for (uint8_t v : read->image.pixels) ink += v != 0;
  EXPECT_GT(ink, 100);
}

TEST_F(VdataText, RefusesWhatIsNotAFont) {
  ASSERT_TRUE(ves::tools::write_file((dir / "bad").string(), std::string("not a font at all")));
  EXPECT_EQ(run((dir / "bad").string() + " Hi " + (dir / "x.png").string()), 1);
  EXPECT_EQ(run((dir / "missing").string() + " Hi " + (dir / "x.png").string()), 1);
  // Offset 400 lies past the end of the 17-byte file.
  EXPECT_EQ(run((dir / "bad").string() + "@400 Hi " + (dir / "x.png").string()), 1);
  // None of the refused runs may leave a picture behind.
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

}  // namespace
