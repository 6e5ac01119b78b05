// Loading a scene of SETS.IFF: the refusals with their messages, and what a
// load leaves: the picture, the palette's label colours, dim_remap, the
// pointer's first hot spot, timer_ticks, the scripts, and a film scene.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/data/byte_order.h"
#include "engine/gfx/palette.h"
#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/game_thread.h"
#include "game/flow/timed_events.h"
#include "game/scenes/scenes.h"
#include "game/script/script.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/scene_support.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/packing/lz_pack.h"

namespace {

using namespace scenes_test;
using testing::HasSubstr;

// Joined to the start of each expected message, so the message must follow the caption directly;
// HasSubstr leaves open what comes after.
const std::string CAPTION = "Vessarion 2 - The Gloamfall.: ";

// Words of a CHAN chunk: the start tick, then for each command sample, pan, loop count, pitch and
// delay, and -1 at the end. {100, 0, 64, 1, 0, 50, -1} plays sample 0 at tick 100 and again 50
// ticks later.
Bytes channel(std::initializer_list<int32_t> w) { return words(w); }
// A sound object: still, with one NOIS.
CHUNKS sounding_object() {
  CHUNKS o = still_object();
  // One NOIS makes the object count as one effect when the voices are added up.
  o.push_back({"NOIS", words({0, 0, 100, 64, 1, 2})});
  return o;
}
// The default type 2 stands still and needs no frames, so such a case fails on its extra chunks
// alone. Cases about tables or frame ranges pass the type that reads them.
CHUNKS object_with(CHUNKS extra, int32_t type = 2) {
  CHUNKS o = {{"CORD", words({10, 10, 1})}, {"TYPE", words({type})}};
  o.insert(o.end(), extra.begin(), extra.end());
  return o;
}
// Gives all n channels the same chunk, so only their number can be what a case is refused for.
RAW_SCENE with_channels(int n, Bytes each) {
  RAW_SCENE s;
  s.m_Ambi = true;
  s.m_Channels.assign(size_t(n), each);
  return s;
}

using SceneLoad = SceneTest;

TEST_F(SceneLoad, RefusalsNameWhatIsWrong) {
  // A valid channel, so the two scenes built from it fail on their counts: 5 channels and 4
  // sounding objects need 9 voices where 8 are allowed, and 9 channels exceed the 8 a scene may
  // have.
  const Bytes play = channel({100, 0, 64, 1, 0, 50, -1});
  RAW_SCENE too_many_sounds = with_channels(5, play);
  too_many_sounds.m_Objects.assign(4, sounding_object());
  RAW_SCENE too_many_channels = with_channels(9, play);
  // The start tick 100 is not part of the script's length: 30 commands of 5 words make 150, and
  // the -1 is the word too many.
  std::vector<int32_t> long_script = {100};
  for (int i = 0; i < 30; ++i) long_script.insert(long_script.end(), {0, 64, 1, 0, 50});
  long_script.push_back(-1);  // 151 words with it
  // Packed by hand because channel() takes only an initializer list, not a vector. The mask turns
  // -1 into 0xFFFF, its 16-bit form.
  ves::tools::ByteWriter long_chan;
  for (int32_t w : long_script) long_chan.le16(uint32_t(w) & 0xFFFF);
  RAW_SCENE no_base, no_objs, no_shap, no_graf, small_base;
  no_base.m_Base.reset();
  no_objs.m_Objs = false;
  no_shap.m_Shap = false;
  no_graf.m_Graf.reset();
  Bytes small = picture_chunk();
  // Keeps the 768 palette bytes and replaces the packed pixels after them. The new data unpacks to
  // 100 bytes, where a 640x480 picture has 307200.
  small.resize(768);
  const Bytes tiny = ves::tools::lz_pack(std::vector<uint8_t>(100, 7));
  small.insert(small.end(), tiny.begin(), tiny.end());
  small_base.m_Base = small;
  auto one = [](CHUNKS o) {
    RAW_SCENE s;
    s.m_Objects = {std::move(o)};
    return s;
  };
  const std::string object0 = "Scene (0002) in HERMES.IFF, object 0: ";
  const std::string channel0 = "Scene (0002) in HERMES.IFF, channel 0: ";
  struct Case {
    const char* what;
    Bytes member;
    int32_t scene;
    std::string message;
  };
  // The meaning of the FRAM words depends on the type. Type 0 has first, last, hover first and
  // hover last, so {0, 2, 8, 6} fails on 8 above 6. Type 7 has first, idle end and hover end, so
  // {5, 2, 9} fails on the idle end and {5, 9, 4} on the hover end. In the delay case the loop
  // count is 1, so a delay is expected and the -1 is taken for it.
  const Case cases[] = {
      {"no ROOM", raw_member(RAW_SCENE{}, "MOOR"), 2, "ID_ROOM not found\n"},
      {"no such scene", raw_member(RAW_SCENE{}), 7, "Requested scene (0007) in HERMES.IFF not found\n"},
      {"no BASE", raw_member(no_base), 2, "ID_BASE set not found\n"},
      {"no OBJS", raw_member(no_objs), 2, "ID_OBJS not found\n"},
      {"no SHAP", raw_member(no_shap), 2, "ID_SHAP not found\n"},
      {"no GRAF", raw_member(no_graf), 2, "ID_GRAF not found\n"},
      {"a ninth voice", raw_member(too_many_sounds), 2, "Too many Samples 5 ambients, 4 effects"},
      {"nine channels", raw_member(too_many_channels), 2, "Scene (0002) in HERMES.IFF: more than 8 CHAN chunks"},
      {"long script", raw_member(with_channels(1, long_chan.take())), 2, channel0 + "channel script over 150 words"},
      {"script without -1", raw_member(with_channels(1, channel({100, 0, 64, 1, 0, 50}))), 2,
       channel0 + "channel script without its -1"},
      {"-1 as the delay", raw_member(with_channels(1, channel({100, 0, 64, 1, 0, -1}))), 2,
       channel0 + "channel command runs past the script's -1"},
      {"four sounds", raw_member(one(object_with({{"NOIS", words({0, 0, 1, 1, 1, 1})}, {"NOIS", words({0, 0, 1, 1, 1, 1})},
                                                  {"NOIS", words({0, 0, 1, 1, 1, 1})}, {"NOIS", words({0, 0, 1, 1, 1, 1})}}))),
       2, object0 + "more than 3 NOIS chunks"},
      {"table without -1", raw_member(one(object_with({{"TABL", words({1, 2, 3})}}, 1))), 2,
       object0 + "TABL without -1"},
      {"table frame outside", raw_member(one(object_with({{"TABL", words({1, 16, -1})}}, 1))), 2,
       object0 + "TABL frame outside the GRAF set"},
      // The table step wraps at the -1 to entry 0 and reads on past the table.
      {"table of only -1", raw_member(one(object_with({{"TABL", words({-1})}}, 1))), 2,
       object0 + "TABL without a frame before its -1"},
      // Steps climb from the first until they meet the end, past the set.
      {"loop first above last", raw_member(one(object_with({{"FRAM", words({5, 2})}}, 3))), 2,
       object0 + "FRAM first above last"},
      {"run first above last", raw_member(one(object_with({{"FRAM", words({5, 2})}}, 4))), 2,
       object0 + "FRAM first above last"},
      {"ping-pong first above last", raw_member(one(object_with({{"FRAM", words({3, 2})}}, 6))), 2,
       object0 + "FRAM first above last"},
      {"hover ping-pong first above last", raw_member(one(object_with({{"FRAM", words({5, 2, 6, 8})}}, 0))), 2,
       object0 + "FRAM first above last"},
      {"hover range upside down", raw_member(one(object_with({{"FRAM", words({0, 2, 8, 6})}}, 0))), 2,
       object0 + "FRAM hover first above hover last"},
      {"idle end below first", raw_member(one(object_with({{"FRAM", words({5, 2, 9})}}, 7))), 2,
       object0 + "FRAM idle end below first"},
      {"hover end below first", raw_member(one(object_with({{"FRAM", words({5, 9, 4})}}, 7))), 2,
       object0 + "FRAM hover end below first"},
      {"frame outside", raw_member(one(object_with({{"FRAM", words({0, 16})}}, 3))), 2,
       object0 + "FRAM frame outside the GRAF set"},
      {"negative frame", raw_member(one(object_with({{"FRAM", words({-1, 2})}}, 6))), 2,
       object0 + "FRAM frame outside the GRAF set"},
      {"label past the texts", raw_member(one(object_with({{"TEXT", words({28})}}))), 2,
       object0 + "label past the label texts"},
      {"flag 544", raw_member(one(object_with({{"_ID_", words({544, -1})}}))), 2, object0 + "_ID_ flag outside -1..543"},
      {"flag -2", raw_member(one(object_with({{"_ID_", words({-1, -2})}}))), 2, object0 + "_ID_ flag outside -1..543"},
      {"small picture", raw_member(small_base), 2, "Scene (0002) in HERMES.IFF: BASE picture is not 640x480"},
  };
  // The label case relies on this count: with 28 texts the valid labels are 0 to 27, and 28 is the
  // first one refused.
  ASSERT_EQ(text_table_count(label_texts), 28u);  // the demo's labels
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The set is written in the test's own process and the load runs in a child, so the exit
    // leaves this process's scene state as it was for the next case.
    write_sets({{"HERMES.IFF", c.member}});
    EXPECT_EXIT(load_scene("HERMES.IFF", c.scene), testing::ExitedWithCode(1), HasSubstr(CAPTION + c.message));
  }
  // One voice fewer loads.
  too_many_sounds.m_Objects.pop_back();
  write_sets({{"HERMES.IFF", raw_member(too_many_sounds)}});
  // Loaded without a child process, so the results can be read here: 5 channels and 3 effects take
  // exactly the 8 voices.
  load_scene("HERMES.IFF", 2);
  EXPECT_EQ(ambient_count, 5);
  EXPECT_EQ(objects().size(), 3u);
}

TEST_F(SceneLoad, PicturePaletteAndFirstHotSpot) {
  player_state.m_Location = 4;
  // A value the load has to overwrite; starting from 0 would hide a missing reset.
  timer_ticks = 1234;
  set_gameflow_flag(60, 0);
  load(R"(
scene 2
  picture picture
  shapes shapes
  object  # gated: absent, so not the first hot spot
    at 10 10 depth 0 hot 20 20
    flags 60 -1
    type 5
  object
    at 300 200 depth 3
    type 0
    frames 1 2 3 4
  object
    at 50 50 depth 1 hot 30 30
    type 5
)");
  // Steps of 7 and 5 sample the whole picture with 8832 comparisons instead of 307200.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(FRAME_BUFFER[y * 640 + x], picture_pixel(x, y)) << x << "," << y;
  EXPECT_EQ(timer_ticks, 0);
  EXPECT_EQ(landed_location, 4);
  EXPECT_EQ(scene_number, 2);
  // Depth decides, not the order in the scene: the object at x 50 has depth 1 and comes before the
  // one at x 300 with depth 3, though it is listed last. The one at depth 0 is passed over because
  // flag 60 is clear.
  ASSERT_NE(cursor_object, nullptr);
  EXPECT_EQ(cursor_object->m_X, 50);
  // dim_remap: the picture's colours five steps darker, from the palette
  // with 253-255 black; 0 maps to 255.
  const Bytes base = picture_chunk();
  uint8_t palette[768];
  std::memcpy(palette, base.data(), 768);
  // Entry 253 starts at byte 759, so 9 bytes blacken the last three colours up to the end of the
  // palette.
  std::memset(palette + 3 * 253, 0, 9);
  uint8_t want[256];
  build_tint_table(want, palette, palette, 253, -5, -5, -5, 256);
  // Set after the table is built, so that it replaces whatever the tint gave for colour 0.
  want[0] = 255;
  EXPECT_EQ(std::memcmp(dim_remap, want, 256), 0);
  // The label colours after the fade in.
  redraw_scene();
  // White, grey and black for entries 253 to 255, in palette components that run from 0 to 63.
  const uint8_t labels[3][3] = {{63, 63, 63}, {37, 37, 37}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    uint8_t rgb[3];
    get_palette_entry(253 + i, rgb);
    EXPECT_EQ(std::memcmp(rgb, labels[i], 3), 0) << 253 + i;
  }
  uint8_t rgb[3];
  get_palette_entry(100, rgb);
  // An entry outside the label colours keeps the picture's own colour; entry 100 starts at byte
  // 300.
  EXPECT_EQ(std::memcmp(rgb, base.data() + 300, 3), 0);
}

TEST_F(SceneLoad, ScriptsEndInTheEndToken) {
  load(R"(
scene 2
  picture picture
  shapes shapes
  intro set var 5 0x0203
  object
    at 0 0 depth 0 hot 5 5
    type 5
    click scene 3; scene 7
)");
  ASSERT_NE(intro_script, nullptr);
  // Offsets are in bytes and words take two: the set command fills bytes 0 to 5, with its value at
  // 4, so the end token stands at 6.
  EXPECT_EQ(ves::read_le16(intro_script), 0x000E);
  EXPECT_EQ(ves::read_le16(intro_script + 4), 0x0203);
  EXPECT_EQ(ves::read_le16(intro_script + 6), SCRIPT_END_TOKEN);
  const uint8_t* click = objects().at(0)->m_pScript;
  ASSERT_NE(click, nullptr);
  // Two scene commands of two words each fill 8 bytes. The token comes once, after the last
  // command, not between them.
  EXPECT_EQ(ves::read_le16(click + 8), SCRIPT_END_TOKEN);
  run_intro_script();
  EXPECT_EQ(gamevars[5], 0x0203);
}

// A film scene holds only its film, which runs on the next frame; then the
// area map picks the scene to load, or at 18 and 35 the player takes off,
// at 35 after the credits.
TEST_F(SceneLoad, FilmScenesEndInTheAreaMapOrATakeOff) {
  // Must match the flag number written out in the film's source below; the flag shows that the
  // film's script ran.
  constexpr int32_t FILM_FLAG = 77;
  struct Case {
    int32_t location;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {8, {"run_pad_map map 8 place 2"}},
      {18, {"pad_message 1 0"}},  // the take-off: without a ship it refuses
      {35, {"pad_message 1 0"}},
  };
  // The credits end at their first key.
  const auto credits = ves::tools::read_file(std::string(VES_DEMO_DIR) + "/disc1/credits.iff");
  ASSERT_TRUE(credits);
  // Location 35 plays the credits, so the test's disc needs their file.
  m_Disc->write("credits.iff", *credits);
  constexpr int KEY_A = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    player_state.m_Location = gamevars[GAMEVAR_LOCATION] = c.location;
    gamevars[GAMEVAR_SCENE] = 2;
    gamevars[GAMEVAR_AREA_MOVED] = 0;
    scene_reload_flag = 0;
    timer_ticks = 777;
    // The clock stands at 30 and the next plot check at 999, so a check made due at once shows up
    // as 30 and an untouched one as 999.
    GAME_CLOCK.set(0, 30);
    timed_event_state = TIMED_EVENT_STATE{0, 60, 999};
    set_gameflow_flag(FILM_FLAG, 0);
    load("scene 2\n  film set flag 77\n");
    EXPECT_EQ(scene_list, nullptr);
    EXPECT_EQ(timer_ticks, 777);  // a film scene leaves the clock alone
    ves::clear_placeholder_calls();
    // With only a film pending, a click, a jump and a redraw have no scene to work on and must do
    // nothing. The calls were cleared just before, so one recorded here would come from these
    // three.
    check_hot_spots(10, 10, 1);
    next_hot_spot(1);
    redraw_scene();
    EXPECT_TRUE(ves::placeholder_calls().empty());
    // Filled with a colour other than black, so that the credits' black ending can be told from a
    // screen nobody drew on.
    std::memset(FRAME_BUFFER, 7, 640 * 480);
    // Held down beforehand so that the credits end at once, and released afterwards so that the
    // next case starts without a pressed key.
    key_state.m_Pressed[KEY_A] = 1;
    run_pending_film();
    key_state.m_Pressed[KEY_A] = 0;
    EXPECT_NE(test_gameflow_flag(FILM_FLAG), 0);
    EXPECT_EQ(ves::placeholder_calls(), c.calls);
    // Only at 35 did the credits run, ending on black.
    EXPECT_EQ(FRAME_BUFFER[320 * 640 + 320], c.location == 35 ? 0 : 7);
    EXPECT_EQ(film_script, nullptr);
    if (c.location == 8) {
      EXPECT_EQ(gamevars[GAMEVAR_SCENE], 1);
      EXPECT_EQ(gamevars[GAMEVAR_AREA_MOVED], 1);
      EXPECT_EQ(scene_reload_flag, 1);
    } else {
      EXPECT_EQ(gamevars[GAMEVAR_SCENE], 2);
      EXPECT_EQ(scene_reload_flag, 1) << "the refused take-off reloads the scene";
    }
    // At 35 the plot check is due at once (no row holds here, so it stays due).
    EXPECT_EQ(timed_event_state.m_NextPlotCheck, c.location == 35 ? 30 : 999);
    ves::clear_placeholder_calls();
    // The first run cleared film_script, so a second one must neither open the map nor try the
    // take-off again.
    run_pending_film();  // nothing is pending any more
    EXPECT_TRUE(ves::placeholder_calls().empty());
  }
}

// The next load frees the bank: no voice may go on playing from it.
TEST_F(SceneLoad, VoicesStopBeforeTheirBankIsFreed) {
  open_audio();
  const std::string source = "bank bank\nscene 2\n  picture picture\n  shapes shapes\n";
  load(source);
  // The call returns the voice it used. This check and the next make sure that the voice is
  // sounding, since otherwise the last check would pass on a voice that had not started.
  ASSERT_EQ(play_sound_on_voice(&scene_sound_bank, 3, 2, 100, 0, 64, 0), 3);
  ASSERT_EQ(voice_is_playing(3), 1);
  load_scene("HERMES.IFF", 2);
  EXPECT_EQ(voice_is_playing(3), 0);
}

TEST_F(SceneLoad, AmbientReloadReadsTheChannelsAgainOrNamesWhatIsMissing) {
  const std::string source = R"(
bank bank
scene 2
  picture picture
  shapes shapes
  channel 40
    play 0 pan 64 loops 1 pitch 0 delay 50
)";
  load(source);
  EXPECT_EQ(ambient_count, 1);
  // Wiped so that the values checked below can only come from the reload.
  ambient_count = 0;
  ambient_channels[0] = AMBIENT_CHANNEL{};
  ambient_timing[0] = AMBIENT_TIMING{};
  // Takes no arguments: it goes back to the member and scene of the last load, as the scene number
  // and member name in the last message show.
  reload_ambients();
  EXPECT_EQ(ambient_count, 1);
  // The start tick goes to the timing, and the script begins with the word after it, here sample
  // 0.
  EXPECT_EQ(ambient_timing[0].m_NextTick, 40);
  EXPECT_EQ(ambient_channels[0].m_Script[0], 0);
  EXPECT_NE(scene_sound_bank.m_pData, nullptr);
  write_sets({{"HERMES.IFF", raw_member(RAW_SCENE{}, "MOOR")}});
  // The child's exit leaves this process with scene 2 still current, so the second refusal can be
  // tried without another load.
  EXPECT_EXIT(reload_ambients(), testing::ExitedWithCode(1),
              HasSubstr(CAPTION + "ID_ROOM not found during ambient reload\n"));
  RAW_SCENE other;
  // The member is complete but holds only scene 3, so the search for scene 2 gets past ROOM and
  // fails on the number.
  other.m_Number = 3;
  write_sets({{"HERMES.IFF", raw_member(other)}});
  EXPECT_EXIT(reload_ambients(), testing::ExitedWithCode(1),
              HasSubstr(CAPTION + "Requested scene (0002) in HERMES.IFF not found during ambient reload\n"));
}

}  // namespace
