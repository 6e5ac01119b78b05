// vdata scenes: the demo's members listed in the source form that writes
// them again byte for byte, the JSON listing, a scene rendered as the game
// first shows it (with its boxes), and the members the game refuses.
#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/scratch_dir.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/scenes/scene_writer.h"
#include "tools/writers/gfx/shape_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

// Members are named by the archive's path, a colon and the member's name, so the tests append
// "/SETS.IFF:" and a member to this.
const std::string DISC = std::string(VES_DEMO_DIR) + "/disc1";

// Reads the data names a listing gives.
const SCENE_RESOURCES FROM_DATA = [](const std::string& name, std::string* error) { return load_data(name, error); };

TEST(VdataScenes, DemoMembersRoundTripByteForByte) {
  for (const char* member : {"HERMES.IFF", "MOON_01.IFF", "KRONOS.IFF"}) {
    SCOPED_TRACE(member);
    const std::string name = DISC + "/SETS.IFF:" + member;
    // The text listing goes through the scene parser and the scene writer, and the result is
    // compared with the member's own bytes. Anything the listing drops or rounds therefore shows
    // up as a difference.
    auto r = run_vdata("scenes " + name);
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    const auto source = parse_scene_source(r.out, &error);
    ASSERT_TRUE(source) << error << "\n" << r.out;
    // The listing names its picture and shapes instead of holding them, so the writer needs
    // FROM_DATA to fetch their bytes.
    const auto written = write_scene_member(*source, FROM_DATA, &error);
    ASSERT_TRUE(written) << error;
    const auto original = load_data(name, &error);
    ASSERT_TRUE(original) << error;
    EXPECT_EQ(*written, *original);
  }
  auto r = run_vdata("scenes " + DISC + "/SETS.IFF:HERMES.IFF");
  // These remarks are part of the same text that the parser accepted in the loop above, so they
  // must stay in a form it skips.
  EXPECT_NE(r.out.find("  # 6 entries\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  # 640x480\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  # 39 shapes\n"), std::string::npos) << r.out;
}

TEST(VdataScenes, JsonListing) {
  auto r = run_vdata("scenes --json " + DISC + "/SETS.IFF:MOON_01.IFF");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string name = "\"" + DISC + "/SETS.IFF:MOON_01.IFF\"";
  // Searching backwards from position 0 can only match at the very start, so this pins how the
  // output begins.
  EXPECT_EQ(r.out.rfind("{\"name\": " + name + ", \"bank\": null, \"scenes\": [{\"number\": 1, \"film\": null, "
                        "\"intro\": null, \"picture\": {\"data\": \"",
                        0),
            0u)
      << r.out;
  // Single values the object lacks are null, while absent lists are empty brackets.
  EXPECT_NE(r.out.find(", \"objects\": [{\"x\": 355, \"y\": 158, \"depth\": 2, \"hot\": null, \"box\": null, "
                       "\"label\": null, \"flags\": null, \"type\": 1, \"random\": false, \"pause\": false, "
                       "\"pause_frames\": null, \"restore\": false, \"frames\": [], "
                       "\"table\": [5, 6, 7, 8, 7, 6, 5, 5, 5, 5, 5, 5], \"speed\": 2, \"sounds\": [], "
                       "\"click\": null}"),
            std::string::npos)
      << r.out;
  // Scene 2 has a film and no picture, so its entry ends after the intro. The closing brackets
  // also pin it as the last scene.
  EXPECT_NE(r.out.find("{\"number\": 2, \"film\": [1, 0, 1], \"intro\": null}]}\n"), std::string::npos) << r.out;
}

// A fixture scene: a background of colour 3, frame n an 8 x 8 square of
// colour 20 + n.
struct FIXTURE {
  ScratchDir dir{false};
  std::string sets;
  // The caller passes only the object lines. They are appended to the head of scene 4, so they
  // must carry the indentation the source form expects below it.
  explicit FIXTURE(const std::string& objects) {
    std::array<uint8_t, 768> palette{};
    // Only red is set, and it repeats every 64 colours: colour 253 gets 61 and colour 254 gets 62.
    // The render test relies on these differing from the label colours it expects there.
    for (int i = 0; i < 256; ++i) palette[size_t(i) * 3] = uint8_t(i & 63);
    ShapeSetWriter set;
    for (int n = 0; n < 8; ++n) {
      IndexedImage square;
      square.width = square.height = 8;
      square.pixels.assign(64, uint8_t(20 + n));
      // With the anchor at 0, 0 a square's top left pixel falls on the object's own position, so
      // an object at 92 92 covers 92 to 99 both ways.
      set.add_shape(square, 0, 0, 0);
    }
    const Bytes pic = scene_picture_chunk(std::vector<uint8_t>(640 * 480, 3), palette);
    const Bytes graf = scene_shapes_chunk(set.finish());
    // Any name other than "pic" yields the shapes, which is enough because the source above names
    // just these two.
    const SCENE_RESOURCES resources = [&](const std::string& name, std::string*) -> std::optional<Bytes> {
      return name == "pic" ? pic : graf;
    };
    std::string error;
    const auto source = parse_scene_source("scene 4\n  picture pic\n  shapes graf\n" + objects, &error);
    EXPECT_TRUE(source) << error;
    const auto member = write_scene_member(*source, resources, &error);
    EXPECT_TRUE(member) << error;
    // The archive has one member, so tests reach the scene as sets + ":TEST.IFF".
    sets = dir.write("SETS.IFF", bigf_archive({{"TEST.IFF", *member}}));
  }
};

TEST(VdataScenes, RendersTheFirstFramesInListOrder) {
  FIXTURE f(R"(
  object  # drawn last: the deepest
    at 100 100 depth 9
    type 3
    frames 5 6
  object  # equal depths: the later behind
    at 96 96 depth 2
    type 6
    frames 1 2
  object
    at 92 92 depth 2
    type 1
    table 3 4
  object  # gated and random: drawn all the same
    at 200 200 depth 1
    flags 70 -1
    type 2 random
  object  # a hot spot is not drawn
    at 300 300 depth 1 hot 20 20
    type 5
  object
    at 400 300 depth 1 hot 30 20
    box 395 290 40 40
    type 7
    frames 7 7 7
)");
  const std::string png = f.dir.file("scene.png");
  auto r = run_vdata("scenes " + f.sets + ":TEST.IFF 4 " + png);
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  // No palette is passed, so the pixels are compared as the colour numbers stored in the PNG: 20
  // plus the shape number, or 3 for the background.
  const auto read = read_png(png, nullptr, 0, 0, &error);
  ASSERT_TRUE(read) << error;
  const IndexedImage& img = read->image;
  ASSERT_EQ(img.width, 640);
  EXPECT_EQ(img.at(0, 0), 3);
  EXPECT_EQ(img.at(93, 93), 23);    // the table's first entry
  // Objects at 92 92 and 96 96 both cover this pixel at depth 2. Shape 1 of the earlier one wins
  // over shape 3 of the later.
  EXPECT_EQ(img.at(97, 97), 21);    // the table, loaded later, behind its equal
  EXPECT_EQ(img.at(101, 101), 25);  // the deepest on top
  // Right of the table's square, which ends at x 99, and above the deepest one, which starts at y
  // 100, so only shape 1 is here.
  EXPECT_EQ(img.at(103, 98), 21);
  EXPECT_EQ(img.at(201, 201), 20);  // a still object draws shape 0
  EXPECT_EQ(img.at(310, 310), 3);
  EXPECT_EQ(img.at(401, 301), 27);
  // The label colours as the game shows them.
  EXPECT_EQ(read->palette[253 * 3], 63);
  // The fixture's own palette has 62 here, so the value shows that the renderer puts in its label
  // colours.
  EXPECT_EQ(read->palette[254 * 3], 37);

  const std::string boxes = f.dir.file("boxes.png");
  r = run_vdata("scenes " + f.sets + ":TEST.IFF 4 " + boxes + " --boxes");
  ASSERT_EQ(r.code, 0) << r.out;
  // Mapped onto a palette of the two outline colours and black.
  Palette6 outline{};
  // Each colour takes three entries of 6 bits, so 3 to 5 are colour 1 and 6 to 8 are colour 2.
  // Shifting by 2 turns 255 into 63 and 220 into 55.
  outline[3] = 255 >> 2, outline[4] = 220 >> 2;   // 1: hot boxes
  outline[7] = 220 >> 2, outline[8] = 255 >> 2;   // 2: hit boxes
  // Three colours are searched, and the last number is given to transparent pixels. The dark red
  // background is nearest to black and reads as 0.
  const auto mapped = read_png(boxes, &outline, 3, 0, &error);
  ASSERT_TRUE(mapped) << error;
  const IndexedImage& b = mapped->image;
  // The hot area is 20 by 20 at 300, 300, so its left edge is x 300 and its right and bottom edges
  // are at 320, one past the last pixel inside.
  EXPECT_EQ(b.at(300, 310), 1);  // the CORD box's edges, outside it
  EXPECT_EQ(b.at(320, 305), 1);
  EXPECT_EQ(b.at(310, 320), 1);
  EXPECT_EQ(b.at(310, 310), 0);
  EXPECT_EQ(b.at(395, 320), 2);  // the hit box
  // The bottom edge of the box at 395 290 with size 40 by 40: 290 + 40 = 330.
  EXPECT_EQ(b.at(415, 330), 2);
  // The right edge of the hot area is 400 + 30 = 430, while the hit box reaches on to 435.
  EXPECT_EQ(b.at(430, 300), 1);  // its CORD box inside it
}

TEST(VdataScenes, RefusalsAndMistakes) {
  FIXTURE f("  object\n    at 0 0 depth 0\n    type 2\n");
  struct Case {
    std::string args;
    int code;
    std::string out;
  };
  // A TABL without its -1, written by hand.
  IffWriter w;
  w.begin_form("ROOM").begin_form("0001").chunk("BASE", scene_picture_chunk(std::vector<uint8_t>(640 * 480), {}));
  ShapeSetWriter set;
  IndexedImage dot;
  dot.width = dot.height = 1;
  dot.pixels = {1};
  set.add_shape(dot, 0, 0, 0);
  w.begin_form("OBJS").begin_form("SHAP").chunk("GRAF", scene_shapes_chunk(set.finish()));
  // TABL holds one 16-bit zero and nothing after it, so the list has no terminator. The forms
  // opened here and above are still open, which is why five are closed next.
  w.begin_form("OBJ_").chunk("CORD", Bytes{0, 0, 0, 0, 0, 0}).chunk("TYPE", Bytes{1, 0}).chunk("TABL", Bytes{0, 0});
  w.end_form().end_form().end_form().end_form().end_form();
  const std::string bad = f.dir.write("BAD.IFF", w.finish());
  // Code 1 goes with data that is missing or malformed, and code 2 with a mistake in the command
  // line. An empty text means that only the code is checked.
  const Case cases[] = {
      {"scenes " + bad, 1, "Scene (0001) in BAD.IFF, object 0: TABL without -1\n"},
      {"scenes " + f.sets + ":TEST.IFF 9 " + f.dir.file("x.png"), 1, "Requested scene (0009) in TEST.IFF not found\n"},
      {"scenes " + f.sets + ":NONE.IFF", 1, "Fatal Error - Open failed on file: NONE.IFF\n\n"},
      {"scenes " + f.sets + ":TEST.IFF@12", 2, "vdata scenes: " + f.sets + ":TEST.IFF@12: a scene member is a whole "
                                                 "file or archive member\n"},
      {"scenes " + f.sets + ":TEST.IFF 4", 2, ""},
      {"scenes --boxes " + f.sets + ":TEST.IFF", 2, ""},
      {"scenes " + f.sets + ":TEST.IFF four x.png", 2, "vdata scenes: four is not a scene number\n"},
  };
  for (const Case& c : cases) {
    auto r = run_vdata(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.out;
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out) << c.args;
    }
  }
}

}  // namespace
