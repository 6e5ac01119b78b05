// vdata pad: the listing in the writer's source form, which builds the same
// file again, its JSON, and a page drawn with its lists.
#include <gtest/gtest.h>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/scratch_dir.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/game/pad_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

const std::string DEMO_PAD = std::string(VES_DEMO_DIR) + "/install/pad.iff";

// Names as the listing gives them: FILE@OFFSET, the chunk's bytes as stored.
std::optional<CHUNK_ASSET> stored_chunks(PAD_CHUNK_KIND, const std::string& name, std::string* error) {
  // The listing's names are opened as the tool itself would open them, so the listed file must
  // still be on disk while the source is rebuilt. A failed load returns nothing and leaves the
  // reason in error.
  std::optional<Bytes> bytes = load_data(name, error);
  if (!bytes) return std::nullopt;
  return CHUNK_ASSET{std::move(*bytes), true};
}

// Supplies tiny assets by kind alone and ignores the name, so "any", "20" and "14" in EVERY_KIND
// need no files. Whatever is neither a font nor a bank gets the shape set with one 2 x 2 picture.
std::optional<CHUNK_ASSET> small_assets(PAD_CHUNK_KIND kind, const std::string&, std::string*) {
  if (kind == PAD_CHUNK_KIND::FONT) return CHUNK_ASSET{write_font(3, {FontGlyph{2, {1, 1, 1, 1, 1, 1}}}), false};
  if (kind == PAD_CHUNK_KIND::BANK) return CHUNK_ASSET{write_sound_bank({pcm16_sound({1, 2}, false, 1, 5)}), false};
  ShapeSetWriter set;
  IndexedImage img;
  img.width = img.height = 2;
  img.pixels = {1, 2, 3, 4};
  set.add_shape(img, 0, 0, 0);
  return CHUNK_ASSET{set.finish(), false};
}

// Every kind of chunk the layout has, in its places.
const char* const EVERY_KIND = R"(FORM BOOT
  FORM FLIC
    SHP1 shapes any
  END
  FORM FONT
    FNT1 font 20
    FNT2 font 14
  END
  FORM STD_
    SHP1 shapes any
    SMP1 bank any
  END
  FORM SCRN
    SHP1 shapes any
    TXT1 texts
      text=700 x=110 y=50 font=0 map=0 align=0
    END
    TXT2 texts
      text=710 x=110 y=50 font=0 map=4 align=2
      NEXT
      text=711 x=-3 y=110 font=9 map=2 align=1
    END
    TXT3 texts
      NEXT
    END
    TXT4 texts
    END
  END
  FORM TMAP
    SHP1 shapes any
    DAT1 places
      text=425 place=3 flag=120 x=200 y=150 side=0
      text=426 place=-4 flag=0 x=1 y=2 side=7
    END
    PIC0 shapes any
    DAT2 places
      text=427 place=1 flag=121 x=5 y=6 side=1
    END
    PIC1 shapes any
  END
  FORM MESS
    SHP1 shapes any
    NOTE data "x\x01\"y\""
  END
END
)";

// Runs the listing back through the writer and compares the result with the file it came from. The
// ASSERT macros return from this helper only, so a caller goes on with its next check after a
// failure here.
void check_listing_rebuilds(const std::string& path, const Bytes& file) {
  auto r = run_vdata("pad " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  // The listing is used unedited, so anything in it that the source form does not accept fails
  // here with the writer's error.
  const auto rebuilt = write_pad_source(r.out, stored_chunks, &error);
  ASSERT_TRUE(rebuilt) << error << "\n" << r.out;
  // Compares inside EXPECT_TRUE, so a failure shows the listing and not a dump of both files.
  EXPECT_TRUE(*rebuilt == file) << r.out;
}

TEST(VdataPad, TheListingRebuildsTheFileByteForByte) {
  std::string error;
  // The synthetic layout reaches cases such as an empty list, negative numbers and quoted data,
  // and the demo's pad below adds a real file.
  const auto file = write_pad_source(EVERY_KIND, small_assets, &error);
  ASSERT_TRUE(file) << error;
  ScratchDir dir(false);
  dir.write("pad.iff", *file);
  check_listing_rebuilds(dir.file("pad.iff"), *file);
  const auto demo = read_file(DEMO_PAD);
  ASSERT_TRUE(demo);
  check_listing_rebuilds(DEMO_PAD, *demo);
}

TEST(VdataPad, JsonListsTheListsAndPlaces) {
  std::string error;
  const auto file = write_pad_source(EVERY_KIND, small_assets, &error);
  ASSERT_TRUE(file) << error;
  ScratchDir dir(false);
  dir.write("pad.iff", *file);
  auto r = run_vdata("pad --json " + dir.file("pad.iff"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(R"("id": "TXT2", "kind": "texts")"), std::string::npos) << r.out;
  // The lists nest because NEXT starts another list within the same chunk: TXT2 gives one array
  // for text 710 and a second for text 711. Places have no such division, so their records form
  // one flat array.
  EXPECT_NE(r.out.find(R"("lists": [[{"text": 710, "x": 110, "y": 50, "font": 0, "map": 4, "align": 2}], [{"text": 711)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(R"("records": [{"text": 425, "place": 3, "flag": 120)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("id": "PIC0", "kind": "shapes")"), std::string::npos) << r.out;
}

TEST(VdataPad, ABadListIsRefusedAsThePadRefusesIt) {
  std::string error;
  std::string source = EVERY_KIND;
  const std::string list = "    TXT4 texts\n    END\n";
  // Puts raw bytes where TXT4 had an empty list, so the writer stores them without checking them
  // as texts and the bad list reaches the tool. The searched text must match EVERY_KIND to the
  // space: if it is not found, replace throws.
  source.replace(source.find(list), list.size(), "    TXT4 data \"\\x01\\x00\\x00\\x00\"\n");
  const auto file = write_pad_source(source, small_assets, &error);
  ASSERT_TRUE(file) << error;
  ScratchDir dir(false);
  dir.write("pad.iff", *file);
  auto r = run_vdata("pad " + dir.file("pad.iff"));
  EXPECT_EQ(r.code, 1);
  // The message has to name the chunk, which shows that the refusal is for TXT4 and not for one of
  // the lists before it.
  EXPECT_NE(r.out.find("Fatal Error - Pad IFF - chunk TXT4"), std::string::npos) << r.out;
}

TEST(VdataPad, DrawsAPageWithItsLists) {
  ScratchDir dir(false);
  const std::string gameflow = std::string(VES_DEMO_DIR) + "/install/GAMEFLOW.IFF";
  // Pages are chosen by number, 0 to 3. The call after the loop asks for page 4 and gets exit code
  // 2, the code for bad arguments.
  for (const char* page : {"0", "1", "2", "3"}) {
    // Adds the page number to any failure below, as the assertions are the same for all pages.
    SCOPED_TRACE(page);
    const std::string out = dir.file(std::string("page") + page + ".png");
    auto r = run_vdata("pad " + DEMO_PAD + " " + page + " " + out + " --texts " + gameflow);
    ASSERT_EQ(r.code, 0) << r.out;
    std::string why;
    // Only that the picture can be read and is 640 wide is checked here. The contents of a page
    // have no golden.
    const auto png = read_png(out, nullptr, 256, 0, &why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->image.width, 640);
  }
  EXPECT_EQ(run_vdata("pad " + DEMO_PAD + " 4 " + dir.file("x.png")).code, 2);
}

TEST(VdataPad, DrawsAMapAfterItsBuildUpWithItsPlaces) {
  ScratchDir dir(false);
  const std::string gameflow = std::string(VES_DEMO_DIR) + "/install/GAMEFLOW.IFF";
  // Keeps the pictures in the order of the loop: index 0 has all places known, index 1 none. The
  // golden belongs to the first, so the order of the two names matters.
  std::vector<ves::tools::Bytes> pictures;
  for (const char* known : {"all", "none"}) {
    const std::string out = dir.file(std::string("map_") + known + ".png");
    auto r = run_vdata("pad " + DEMO_PAD + " map 0 " + out + " --texts " + gameflow + " --known " + known);
    ASSERT_EQ(r.code, 0) << r.out;
    pictures.push_back(*read_file(out));
  }
  EXPECT_EQ(ves::test::check_golden_picture("pad_map_0.png", pictures[0]), "");
  // Without known places the names and markers are gone.
  EXPECT_NE(pictures[0], pictures[1]);
  // A map past TMAP's last is refused as the game refuses it.
  auto r = run_vdata("pad " + DEMO_PAD + " map 9 " + dir.file("x.png"));
  // A map number that is well formed but absent from the file exits with 1, since it takes the
  // file to find that out. The message pairs map 9 with chunk MAP8, one lower than the number
  // asked for.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Pad IFF - chunk MAP8, map 9"), std::string::npos) << r.out;
  // Arguments that are wrong in themselves exit with 2: a map that is not a number, an unknown
  // value for --known, a negative map. Each text brings its own spaces because it is joined
  // between the pad's name and the output path.
  for (const char* bad : {" map x ", " map 1 x.png --known some ", " map -1 "})
    EXPECT_EQ(run_vdata("pad " + DEMO_PAD + bad + dir.file("x.png")).code, 2) << bad;
}

}  // namespace
