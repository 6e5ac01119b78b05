// vdata booth: the listing in the writer's source form, which builds the same
// file again, the booth texts, and panels rendered by the game's own code.
#include <gtest/gtest.h>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/scratch_dir.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/game/booth_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

const std::string DEMO_BOOTH = std::string(VES_DEMO_DIR) + "/install/booth.iff";

// Names as the listing gives them: FILE@OFFSET, the chunk's bytes as stored.
std::optional<BOOTH_ASSET> stored_chunks(BOOTH_CHUNK_KIND, const std::string& name, std::string* error) {
  std::optional<Bytes> bytes = load_data(name, error);
  if (!bytes) return std::nullopt;
  return BOOTH_ASSET{std::move(*bytes), true};
}

// One shape set, font and bank for every chunk of those kinds.
std::optional<BOOTH_ASSET> small_assets(BOOTH_CHUNK_KIND kind, const std::string&, std::string*) {
  if (kind == BOOTH_CHUNK_KIND::FONT) return BOOTH_ASSET{write_font(3, {FontGlyph{2, {1, 1, 1, 1, 1, 1}}}), false};
  if (kind == BOOTH_CHUNK_KIND::BANK) return BOOTH_ASSET{write_sound_bank({pcm16_sound({1, 2}, false, 1, 5)}), false};
  ShapeSetWriter set;
  IndexedImage img;
  img.width = img.height = 2;
  img.pixels = {1, 2, 3, 4};
  set.add_shape(img, 0, 0, 0);
  return BOOTH_ASSET{set.finish(), false};
}

// Every kind of chunk the layout has, in its places.
const char* const EVERY_KIND = R"(FORM BOOT
  FORM LOG2
    TXT1 data "x\x01\"y\""
    EMPT data ""
  END
  FORM STD_
    SMP1 bank any
    SHP1 shapes any
    TEXT texts
      3: Breaking news from \xF9\x81 by \xF9\x82, \xFBloud\xFA café
    END
    TXT1 strings
      0: a string longer than its twenty-byte slot
      23: last
    END
  END
  FORM FONT
    FT30 font 30
  END
  FORM MENU
    FORM MEN1
      DAT1 menu
        x=100 y=120 id=1 link=0
        x=200 y=120 id=12 link=-1
      END
      TXT1 labels
        text=5 x=10 y=20 font=5 map=35 align=2
      END
    END
  END
  FORM BBS_
    DAT1 cells
      board_x=0 board_y=0 screen_x=1 screen_y=1
      board_x=1 board_y=0 screen_x=2 screen_y=1
      board_x=2 board_y=0 screen_x=3 screen_y=1
      board_x=3 board_y=0 screen_x=4 screen_y=1
      board_x=4 board_y=0 screen_x=5 screen_y=1
      board_x=5 board_y=0 screen_x=6 screen_y=1
      board_x=6 board_y=0 screen_x=7 screen_y=1
      board_x=7 board_y=0 screen_x=8 screen_y=1
      board_x=8 board_y=0 screen_x=9 screen_y=1
    END
    TXT2 huffman
      0: note
      1: the long description
    END
  END
  FORM RECD
    TXT1 labels
      text=1 x=1 y=1 font=0 map=0 align=0
    END
    CAT1 labels
      text=2 x=2 y=2 font=1 map=1 align=1
    END
    CAT2 labels
    END
    CAT3 labels
    END
    HOT1 hotspots
      x0=-5 y0=0 x1=10 y1=10 id=0
    END
    BUT1 buttons
      x=0 y=0 set=1 first=2 hover=3 click=4
    END
    DAT1 huffman
      0: title
    END
    PIC0 shapes any
  END
END
)";

// EVERY_KIND with the board's two strings for each of its 26 wingmen and
// the records' first table with its 30 entries of 5 strings and their
// pictures, as the writer asks.
std::string every_kind() {
  std::string out = EVERY_KIND;
  std::string bbs = "    TXT2 huffman\n      0: note\n      1: the long description\n";
  for (int i = 2; i < 52; ++i) bbs += "      " + std::to_string(i) + ": s" + std::to_string(i) + "\n";
  std::string recd = "    DAT1 huffman\n      0: title\n";
  for (int i = 1; i < 150; ++i) recd += "      " + std::to_string(i) + ": r" + std::to_string(i) + "\n";
  recd += "    END\n";
  for (int i = 0; i < 30; ++i) recd += "    PIC0 shapes any\n";
  const std::string old_bbs = "    TXT2 huffman\n      0: note\n      1: the long description\n";
  out.replace(out.find(old_bbs), old_bbs.size(), bbs);
  const std::string old_recd = "    DAT1 huffman\n      0: title\n    END\n    PIC0 shapes any\n";
  out.replace(out.find(old_recd), old_recd.size(), recd);
  return out;
}

// The listing of a file, then the file the writer builds from it.
void check_listing_rebuilds(const std::string& path, const Bytes& file) {
  auto r = run_vdata("booth " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto rebuilt = write_booth_source(r.out, stored_chunks, &error);
  ASSERT_TRUE(rebuilt) << error << "\n" << r.out;
  EXPECT_TRUE(*rebuilt == file) << r.out;
}

TEST(VdataBooth, TheListingOfEveryKindBuildsTheSameFile) {
  ScratchDir dir(false);
  std::string error;
  const auto file = write_booth_source(every_kind(), small_assets, &error);
  ASSERT_TRUE(file) << error;
  const std::string path = dir.write("booth.iff", *file);
  check_listing_rebuilds(path, *file);
  auto r = run_vdata("booth " + path);
  // The kinds read from the layout: RECD's three chunks after TXT1 are
  // labels, its picture a shape set; texts keep their escapes.
  for (const char* line : {"    CAT3 labels  # 24 bytes, 0 records\n", "    PIC0 shapes " ,
                           "      3: Breaking news from \\xF9\\x81 by \\xF9\\x82, \\xFBloud\\xFA caf\xC3\xA9\n",
                           "      0: a string longer than its twenty-byte slot\n", "    DAT1 cells  # 144 bytes",
                           "        x=200 y=120 id=12 link=-1\n", "    TXT1 data \"x\\x01\\\"y\\\"\""})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(VdataBooth, TheDemoBoothListingBuildsTheSameFile) {
  const auto file = read_file(DEMO_BOOTH);
  ASSERT_TRUE(file);
  check_listing_rebuilds(DEMO_BOOTH, *file);
}

TEST(VdataBooth, TextsAndJson) {
  auto r = run_vdata("booth --texts " + DEMO_BOOTH);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("121: Connecting to the Vessarion trade net ...\n122: VESSARION TRADE NET\n"), std::string::npos)
      << r.out;
  r = run_vdata("booth --texts --json " + DEMO_BOOTH);
  ASSERT_EQ(r.code, 0) << r.out;
  // Booth text 0 is the first item's description.
  EXPECT_EQ(r.out.find("{\"name\": \"" + DEMO_BOOTH + "\", \"count\": 172, \"texts\": [\"A coolant loop "), 0u) << r.out;
  r = run_vdata("booth --json " + DEMO_BOOTH);
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* part :
       {"{\"form\": \"COMM\", \"offset\": ", "\"kind\": \"font\"", "\"note\": \"9243 bytes, height 30, 255 glyphs\"",
        "{\"x0\": 39, \"y0\": 447, \"x1\": 140, \"y1\": 474, \"id\": 0}", "\"texts\": [\"Exchange\", \"Shipyard\""})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST(VdataBooth, RendersAPanelAsItOpens) {
  ScratchDir dir(false);
  const std::string plain = dir.file("comm.png"), marked = dir.file("marked.png");
  auto r = run_vdata("booth " + DEMO_BOOTH + " COMM " + plain);
  ASSERT_EQ(r.code, 0) << r.out;
  r = run_vdata("booth " + DEMO_BOOTH + " COMM " + marked + " --hotspots");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto a = read_png(plain, nullptr, 0, 0, &error), b = read_png(marked, nullptr, 0, 0, &error);
  ASSERT_TRUE(a && b) << error;
  ASSERT_EQ(a->image.width, 640);
  ASSERT_EQ(a->image.height, 480);
  // The leave button's hotspot (39, 447)-(140, 474) is outlined on its
  // bounds only; the title was drawn in colour map 28's colour 79.
  EXPECT_NE(a->image.at(39, 460), b->image.at(39, 460));
  EXPECT_EQ(a->image.at(40, 460), b->image.at(40, 460));
  EXPECT_EQ(a->palette, b->palette);
  int title = 0;
  for (int32_t x = 150; x < 490; ++x) title += a->image.at(x, 30) == 79;
  EXPECT_GT(title, 20);
}

TEST(VdataBooth, RendersAMenuPageAsTheMenuShowsIt) {
  ScratchDir dir(false);
  const std::string main_page = dir.file("men0.png"), records = dir.file("men2.png"), at_3 = dir.file("men2_3.png");
  for (const std::string& args : {"MEN0 " + main_page, "MEN2 " + records, "MEN2 " + at_3 + " --location 3"}) {
    const auto r = run_vdata("booth " + DEMO_BOOTH + " " + args);
    ASSERT_EQ(r.code, 0) << args << "\n" << r.out;
  }
  std::string error;
  const auto a = read_png(main_page, nullptr, 0, 0, &error), b = read_png(records, nullptr, 0, 0, &error),
             c = read_png(at_3, nullptr, 0, 0, &error);
  ASSERT_TRUE(a && b && c) << error;
  ASSERT_EQ(a->image.width, 640);
  ASSERT_EQ(a->image.height, 480);
  // The demo's page 12 has buttons at rest centred on (200, 120), (440, 120)
  // and (320, 400), alike, over the tiled background.
  EXPECT_EQ(a->image.at(200, 120), a->image.at(440, 120));
  EXPECT_EQ(a->image.at(200, 120), a->image.at(320, 400));
  EXPECT_NE(a->image.at(200, 120), a->image.at(260, 120));
  // Page 14 shows the planet of the location drawn at (144, 20), and only
  // then: the pictures differ there, below the page's title, and nowhere
  // else. (The demo's planet used to cover the title.)
  int differ = 0, far_differ = 0;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const bool d = b->image.at(x, y) != c->image.at(x, y);
      (x >= 144 && x < 264 && y >= 64 && y < 200 ? differ : far_differ) += d;
    }
  EXPECT_GT(differ, 1000);
  EXPECT_EQ(far_differ, 0);
}

TEST(VdataBooth, Refusals) {
  struct CASE {
    std::string args;
    int code;
    const char* text;
  };
  const CASE cases[] = {
      {"booth " + DEMO_BOOTH + " LOGO x.png", 2, "no panel LOGO"},
      {"booth " + DEMO_BOOTH + " RECD x.png --variant 4", 2, "usage: vdata booth"},
      {"booth --json " + DEMO_BOOTH + " COMM x.png", 2, "usage: vdata booth"},
      {"booth " + DEMO_BOOTH + " MEN2 x.png --location 36", 2, "usage: vdata booth"},
      {"booth missing.iff", 1, "Fatal Error - Open failed on file: MISSING.IFF"},
  };
  for (const CASE& c : cases) {
    auto r = run_vdata(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args << "\n" << r.out;
  }
  // A panel without its shapes: the demo's file rebuilt from its listing
  // with the test booth's SHP1 left out.
  auto listing = run_vdata("booth " + DEMO_BOOTH);
  ASSERT_EQ(listing.code, 0) << listing.out;
  const size_t shapes = listing.out.find("    SHP1 ", listing.out.find("  FORM SPEC"));
  ASSERT_NE(shapes, std::string::npos);
  listing.out.erase(shapes, listing.out.find('\n', shapes) + 1 - shapes);
  std::string error;
  const auto file = write_booth_source(listing.out, stored_chunks, &error);
  ASSERT_TRUE(file) << error;
  ScratchDir dir(false);
  dir.write("booth.iff", *file);
  const auto r = run_vdata("booth " + dir.file("booth.iff") + " SPEC " + dir.file("x.png"));
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("Booth IFF - chunk SHP1"), std::string::npos) << r.out;
}

}  // namespace
