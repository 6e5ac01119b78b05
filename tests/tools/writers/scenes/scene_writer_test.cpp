// The scene source and the writer of SETS.IFF members: the words of each
// channel command and object chunk, the member's layout, the source read
// back from its text, and what the writer refuses.
#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/scenes/scene_writer.h"
#include "tools/writers/gfx/shape_writer.h"

using namespace ves::tools;

namespace {

// Gives a picture chunk the writer accepts: 640x480 pixels of one colour index and a palette of
// 256 three-byte entries, all zero.
Bytes picture() {
  std::array<uint8_t, 768> palette{};
  return scene_picture_chunk(std::vector<uint8_t>(640 * 480, 3), palette);
}

// Gives a packed set of count equal 2x2 shapes. Only their number matters to the tests, as it sets
// which frame numbers an object may use.
Bytes shapes(int count) {
  ShapeSetWriter set;
  IndexedImage dot;
  dot.width = dot.height = 2;
  dot.pixels.assign(4, 9);
  for (int i = 0; i < count; ++i) set.add_shape(dot, 0, 0, 0);
  return scene_shapes_chunk(set.finish());
}

// Stands in for the files a scene names. The six shapes make frames 0-5 valid and 6 the first one
// refused. The bank is just three bytes, which is enough because they are copied into FATF as they
// are. For another name the error text is set, and the writer puts the scene and the name in front
// of it.
const SCENE_RESOURCES RESOURCES = [](const std::string& name, std::string* error) -> std::optional<Bytes> {
  if (name == "pic") return picture();
  if (name == "shapes") return shapes(6);
  if (name == "bank") return Bytes{1, 2, 3};
  *error = "unknown";
  return std::nullopt;
};

const std::string HEAD = "scene 2\n  picture pic\n  shapes shapes\n";

// Runs parser and writer in one go; error holds the message of whichever of them refused. The
// label count is passed through to the writer: with 28, label 28 is refused, while the default of
// -1 lets label 9 through in the layout test.
std::optional<Bytes> write(const std::string& source, std::string* error, int32_t labels = -1) {
  const auto parsed = parse_scene_source(source, error);
  if (!parsed) return std::nullopt;
  return write_scene_member(*parsed, RESOURCES, error, labels);
}

// The data of the chunk with the ID at the first place it occurs.
Bytes chunk_data(const Bytes& file, const std::string& id) {
  // The search goes byte by byte instead of walking the forms, so it finds a chunk at any depth.
  // The ID must not occur by chance in earlier data. The bound keeps both the ID and the size
  // field inside the file.
  for (size_t at = 0; at + 8 <= file.size(); ++at)
    if (std::string(reinterpret_cast<const char*>(&file[at]), 4) == id) {
      // Chunk sizes are big-endian, unlike the little-endian words inside the chunks.
      const uint32_t size = ves::read_be32(&file[at + 4]);
      return Bytes(file.begin() + long(at + 8), file.begin() + long(at + 8 + size));
    }
  return {};
}

// Reads the data as signed 16-bit words, so an end mark of 0xFFFF comes back as -1. A single byte
// left at the end is dropped.
std::vector<int32_t> words_of(const Bytes& data) {
  std::vector<int32_t> out;
  for (size_t i = 0; i + 1 < data.size(); i += 2) out.push_back(ves::read_le16s(&data[i]));
  return out;
}

TEST(SceneWriter, ChannelCommandsAsTheirWords) {
  struct Case {
    const char* line;
    std::vector<int32_t> words;
  };
  // A plain play command begins with its sound number; the other forms begin with a code from -2
  // to -6 that says which fields follow. Volume, pan-fade and volume-fade select -3 to -6, and
  // "play-2" asks for -2 by name. A delay word is present only when loops is not 0, so the length
  // of a command depends on its loops value as well as its code.
  const Case cases[] = {
      {"play 3 pan 64 loops 1 pitch 0 delay 50", {3, 64, 1, 0, 50}},
      {"play 3 pan 64 loops 0 pitch -2", {3, 64, 0, -2}},
      {"play-2 3 pan 64 loops 2 pitch 0 delay 7", {-2, 3, 64, 2, 0, 7}},
      {"play 3 pan 64 loops 1 pitch 0 volume 90 delay 50", {-3, 3, 64, 1, 0, 90, 50}},
      {"play 3 pan 0 loops 1 pitch 0 volume 90 delay 50 pan-fade 127 4 12", {-4, 3, 0, 1, 0, 90, 50, 127, 4, 12}},
      {"play 3 pan 0 loops 0 pitch 0 volume 20 volume-fade 110 9 5", {-5, 3, 0, 0, 0, 20, 110, 9, 5}},
      {"play -7 pan 0 loops 1 pitch 0 volume 20 delay 1 pan-fade 1 2 3 volume-fade 4 5 6",
       {-6, -7, 0, 1, 0, 20, 1, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto member = write(HEAD + "  channel 100\n    " + c.line + "\n", &error);
    ASSERT_TRUE(member) << c.line << ": " << error;
    // A CHAN chunk is the start tick of the channel, the words of its commands and a closing -1.
    std::vector<int32_t> want = {100};
    want.insert(want.end(), c.words.begin(), c.words.end());
    want.push_back(-1);
    EXPECT_EQ(words_of(chunk_data(*member, "CHAN")), want) << c.line;
  }
}

// A member's layout: FORM ROOM { FATF, FORM 0002 { FORM AMBI { CHAN },
// INTR, BASE, FORM OBJS { FORM SHAP { GRAF, FORM OBJ_ {...} } } },
// FORM 0005 { FILM } }, and each object chunk's words.
TEST(SceneWriter, MemberLayout) {
  std::string error;
  const auto member = write(R"(
bank bank
scene 2
  picture pic
  shapes shapes
  intro set flag 7
  channel -1
    play 0 pan 1 loops 0 pitch 2
  object
    at 10 -20 depth 3 hot 40 50
    box 1 2 3 4
    label 9
    flags 51 -1
    type 0 random pause 8 restore
    frames 1 2 3 4
    speed 2
    sound 4 frame 2 volume 100 pan 90 loops 1 when backward
    sound 5 frame 3 volume 80 pan 30 loops 0 when 7
    click booth
  object
    at 0 0 depth 0
    type 1 pause
    table 5 0
scene 5
  film word 0xEB04; word 0x0032  # a block the film never closes
)",
                            &error);
  ASSERT_TRUE(member) << error;
  // The expected member is put together chunk by chunk with the plain IFF writer, so the order and
  // nesting of the chunks are checked along with their data.
  IffWriter w;
  w.begin_form("ROOM").chunk("FATF", Bytes{1, 2, 3});
  // The words are the start tick -1, then sound 0, pan 1, loops 0 and pitch 2, then the closing
  // -1. With loops 0 there is no delay word.
  w.begin_form("0002").begin_form("AMBI").chunk("CHAN", Bytes{0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 2, 0, 0xFF, 0xFF});
  w.end_form();
  w.chunk("INTR", Bytes{2, 0, 7, 0}).chunk("BASE", picture());
  w.begin_form("OBJS").begin_form("SHAP").chunk("GRAF", shapes(6));
  // Builds little-endian words; the mask turns a negative value into its 16-bit form, so -20
  // becomes 0xFFEC.
  auto le = [](std::initializer_list<int32_t> v) {
    ByteWriter b;
    for (int32_t x : v) b.le16(uint32_t(x) & 0xFFFF);
    return b.take();
  };
  w.begin_form("OBJ_");
  // CORD has five words here because a hot spot is given, and three for the second object, which
  // has none.
  w.chunk("CORD", le({10, -20, 3, 40, 50})).chunk("CBOX", le({1, 2, 3, 4})).chunk("TEXT", le({9}));
  // The chunk order is the writer's own and not that of the source: click is the last line of the
  // object, yet its CODE chunk comes before SPED, TYPE and the rest.
  w.chunk("_ID_", le({51, -1})).chunk("CODE", le({0x14})).chunk("SPED", le({2}));
  // The low bits hold the type and the high bits the options. The second object, type 1 with pause
  // alone, gives 0x4001; here random, pause and restore together give 0xE000 on type 0. The 8
  // given after pause follows as a second word.
  w.chunk("TYPE", le({0xE000, 8})).chunk("FRAM", le({1, 2, 3, 4}));
  // Six words a sound: number, frame, volume, pan, loops and the condition. "backward" is written
  // as 1, and a number after "when" goes in as it is.
  w.chunk("NOIS", le({4, 2, 100, 90, 1, 1})).chunk("NOIS", le({5, 3, 80, 30, 0, 7}));
  w.end_form();
  // The source lists only the frames 5 and 0; the writer adds the closing -1.
  w.begin_form("OBJ_").chunk("CORD", le({0, 0, 0})).chunk("TYPE", le({0x4001})).chunk("TABL", le({5, 0, -1}));
  w.end_form().end_form().end_form().end_form();
  // A film scene holds just its FILM chunk. The form is named by the scene number in four digits,
  // which is why scene numbers end at 9999.
  w.begin_form("0005").chunk("FILM", le({0xEB04, 0x32})).end_form();
  w.end_form();
  EXPECT_EQ(*member, w.finish());
}

TEST(SceneWriter, SourceReadsBackFromItsText) {
  const std::string source = HEAD + R"(  intro movie 2 mode 1; if flag 3 set; stop; end
  channel 20
    play 0 pan 0 loops 1 pitch 0 volume 70 delay 520 pan-fade 127 4 12
    play-2 1 pan 32 loops 0 pitch -5
  object
    at 1 2 depth 3 hot 4 5
    flags -1 60
    type 7 restore
    frames 1 2 3
    sound 0 frame 1 volume 2 pan 3 loops 4 when both
    click
scene 3
  film word 0x0001  # cut short
)";
  std::string error;
  const auto parsed = parse_scene_source(source, &error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->m_Scenes.size(), 2u);
  // A click line with nothing after it is valid and gives a script without words.
  EXPECT_EQ(parsed->m_Scenes[0].m_Objects[0].m_Click, SCRIPT_WORDS{});
  // This command has loops 0 and no volume, so its fields alone would fit the plain form too. The
  // flag is what makes the formatter write "play-2" again and keeps the -2 word.
  EXPECT_TRUE(parsed->m_Scenes[0].m_Channels[0].m_Commands[1].m_Long);
  const auto again = parse_scene_source(format_scene_source(*parsed), &error);
  ASSERT_TRUE(again) << error;
  // The parsed scenes are compared, not the texts, so the formatter may space its lines
  // differently and drop comments.
  EXPECT_EQ(*again, *parsed);
}

TEST(SceneWriter, MalformedSourcesNameTheirLine) {
  struct Case {
    std::string source;
    const char* error;
  };
  const Case cases[] = {
      {"picture pic\n", "line 1: 'picture' before the first scene"},
      {"scene 1\nbank bank\n", "line 2: 'bank' comes once, before the scenes"},
      {HEAD + "  play 0 pan 1 loops 1 pitch 0 delay 1\n", "line 4: 'play' outside a channel"},
      {HEAD + "  channel 1\n    play 0 pan 1 pitch 0\n", "line 5: 'loops' expected"},
      {HEAD + "  channel 1\n    play 0 pan 1 loops 1 pitch 0 delay x\n", "line 5: 'x' is not a number"},
      {HEAD + "  object\n    type 2\n", "line 5: object 0 has no 'at' line"},
      {HEAD + "  object\n    at 1 2 depth 3\nscene 3\n", "line 6: object 0 has no 'type' line"},
      {HEAD + "  object\n    at 1 2 depth 3\n    type 2 sideways\n", "line 6: 'sideways' is not a type bit"},
      {HEAD + "  intro stop\n  intro stop\n", "line 5: given twice"},
      {HEAD + "  intro word 70000\n", "line 4: script: word 70000 does not fit 16 bits"},
      {HEAD + "  intro set flag 3; set flag 544\n", "line 4: script: instruction 2: flag 544 out of range (0 to 543)"},
      {HEAD + "  object\n    at 1 2 depth 3\n    click if var 2 = 3\n", "line 6: script: if without end"},
      {HEAD + "  object\n    at 1 2 depth 3\n    type 2\n    sound 1 frame 1 volume 1 pan 1 loops 1\n",
       "line 7: 'when' expected"},
      {HEAD + "  colour 3\n", "line 4: 'colour' is not a scene line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_scene_source(c.source, &error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

// These sources parse, but the writer refuses them, so the messages name the scene and the channel
// or object instead of a line.
TEST(SceneWriter, RefusesWhatTheGameRefuses) {
  std::string channels;
  // Nine channels, one more than the limit of 8.
  for (int i = 0; i < 9; ++i) channels += "  channel 0\n    play 0 pan 1 loops 1 pitch 0 delay 1\n";
  std::string long_script = "  channel 0\n";
  // Thirty commands of 5 words make 150, and the closing -1 takes the script past the limit. With
  // 29 commands it would still fit.
  for (int i = 0; i < 30; ++i) long_script += "    play 0 pan 1 loops 1 pitch 0 delay 1\n";
  std::string voices = "  channel 0\n    play 0 pan 1 loops 1 pitch 0 delay 1\n";
  // One channel and eight object sounds make nine voices, one too many. The sounds are spread over
  // eight objects because a single object may have only 3, and that check would otherwise be the
  // one to fail.
  for (int i = 0; i < 8; ++i)
    voices += "  object\n    at 0 0 depth 0\n    type 2\n    sound 0 frame 0 volume 1 pan 1 loops 1 when both\n";
  // The type line is left out so that each case can add its own.
  const std::string object = "  object\n    at 0 0 depth 0\n";
  struct Case {
    std::string source;
    std::string error;
  };
  // Each case breaks one rule and keeps the others, so the exact message can be expected. A pan of
  // -1 fits a word, for instance, but would be read as the end of the script. The number and order
  // of frames depend on the type: type 3 takes a first and a last, so "4 1" is refused, while type
  // 0 takes two such pairs and "0 1 3 2" fails on the second.
  const Case cases[] = {
      {"scene 1\n  film stop\n  picture pic\n", "scene 1: a film scene holds nothing else"},
      {"scene 1\n  picture pic\n", "scene 1: a scene needs its picture and its shapes"},
      {"scene 1\n  picture shapes\n  shapes shapes\n", "scene 1: shapes: not a palette and an LZ picture of 640x480"},
      {"scene 1\n  picture pic\n  shapes pic\n", "scene 1: pic: not an LZ-packed shape set"},
      {"scene 1\n  picture sky\n  shapes shapes\n", "scene 1: sky: unknown"},
      {"scene 10000\n  film stop\n", "scene 10000: its number is not 0-9999"},
      {"scene 1\n  film stop\nscene 1\n  film take off\n", "scene 1: given twice"},
      {HEAD + channels, "scene 2: more than 8 channels"},
      {HEAD + long_script, "scene 2: channel 0: script over 150 words with its -1"},
      {HEAD + "  channel 0\n    play 0 pan -1 loops 1 pitch 0 delay 1\n",
       "scene 2: channel 0: a -1 inside a channel command ends the script there"},
      {HEAD + "  channel 0\n    play 0 pan 1 loops 0 pitch 0 delay 1\n",
       "scene 2: channel 0: a delay is given exactly when loops is not 0"},
      {HEAD + "  channel 0\n    play 0 pan 1 loops 1 pitch 0 delay 4 pan-fade 1 2 3\n",
       "scene 2: channel 0: a fade needs the volume it starts from"},
      {HEAD + "  channel 70000\n    play 0 pan 1 loops 0 pitch 0\n",
       "scene 2: channel 0: the start tick does not fit a word"},
      {HEAD + voices, "scene 2: Too many Samples 1 ambients, 8 effects"},
      {HEAD + object + "    type 8\n", "scene 2: object 0: type is not 0-7"},
      {HEAD + object + "    type 3\n    frames 1\n", "scene 2: object 0: type 3 takes 2 frames"},
      {HEAD + object + "    type 3\n    frames 1 6\n", "scene 2: object 0: frame 6 outside the shapes"},
      {HEAD + object + "    type 1\n    table 0 -1\n", "scene 2: object 0: table frame -1 outside the shapes"},
      {HEAD + object + "    type 1\n    table\n", "scene 2: object 0: a table needs a frame before its -1"},
      {HEAD + object + "    type 3\n    frames 4 1\n", "scene 2: object 0: FRAM first above last"},
      {HEAD + object + "    type 0\n    frames 0 1 3 2\n", "scene 2: object 0: FRAM hover first above hover last"},
      {HEAD + object + "    type 7\n    frames 2 4 1\n", "scene 2: object 0: FRAM hover end below first"},
      {HEAD + object + "    type 2\n    table 1\n", "scene 2: object 0: a table is given exactly for type 1"},
      {HEAD + object + "    flags 544 -1\n    type 2\n", "scene 2: object 0: flag 544 outside -1..543"},
      {HEAD + object + "    label 28\n    type 2\n", "scene 2: object 0: label 28 past the label texts"},
      {HEAD + object + "    type 2\n" + std::string(4, ' ') + "sound 0 frame 0 volume 1 pan 1 loops 1 when both\n" +
           "    sound 0 frame 0 volume 1 pan 1 loops 1 when both\n    sound 0 frame 0 volume 1 pan 1 loops 1 when both\n" +
           "    sound 0 frame 0 volume 1 pan 1 loops 1 when both\n",
       "scene 2: object 0: more than 3 sounds"},
      {HEAD + "  object\n    at 0 40000 depth 0\n    type 2\n", "scene 2: object 0: 40000 does not fit a word"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A label count of 28 is passed so that label 28 is the first number past the texts.
    EXPECT_FALSE(write(c.source, &error, 28)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
  // One voice fewer is written.
  std::string error;
  // Cutting at the last object leaves seven sounds and the channel, eight voices in all. That this
  // is written shows the limit is exactly eight and that nothing else in the source was refused.
  voices.resize(voices.rfind("  object"));
  EXPECT_TRUE(write(HEAD + voices, &error)) << error;
}

}  // namespace
