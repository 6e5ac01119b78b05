/*
 * Builds picture, shape and sound fixtures in memory, packs them into scene members and sets up
 * the engine around each scene test. Members come two ways: source_member parses a text and lets
 * the scene writer ask for the fixtures by name, while raw_member lays down the chunks itself, so
 * that parts can be left out. Either result goes through write_sets into SETS.IFF in the scratch
 * directory that SetUp makes the CD path, so SetUp has to come first. The sound of all tests goes
 * to one file per process, which read_sound decodes into samples.
 */
#include "tests/game/scenes/scene_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "game/flow/take_off.h"
#include "game/pad/pad_map.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "space/resources/space_resources.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/scenes/scene_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace scenes_test {

namespace {

// Headless, with the sound written to a file of this process, before the
// platform starts. The path outlives the static destructors: the file is
// removed after them.
const std::string& g_sound_file = *[] {
  // The process id in the name keeps test programs running side by side from writing to one file.
  // The last argument of setenv, 1, replaces a value already in the environment.
  auto* path = new std::string(
      (std::filesystem::temp_directory_path() / ("ves_scenes_" + std::to_string(::getpid()) + ".wav")).string());
  ::setenv("VESSARION_HEADLESS", "1", 1);
  ::setenv("VESSARION_AUDIO_OUT", path->c_str(), 1);
  // atexit takes a plain function pointer, so the lambda can't capture path and reads
  // g_sound_file, which is bound by the time it runs.
  std::atexit([] { std::remove(g_sound_file.c_str()); });
  return path;
}();

std::vector<int16_t> tone(double seconds, double hertz) {
  const int n = int(seconds * 22050);
  std::vector<int16_t> v(static_cast<size_t>(n));
  // The peak of 12000 stays well inside 16 bits.
  for (int i = 0; i < n; ++i) v[size_t(i)] = int16_t(12000 * std::sin(6.283185307179586 * hertz * i / 22050));
  return v;
}

}  // namespace

Bytes picture_chunk() {
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pixels[size_t(y) * 640 + size_t(x)] = picture_pixel(x, y);
  std::array<uint8_t, 768> palette{};
  // The masks keep each component in the 6-bit range 0-63. Colour 100, for example, becomes 36, 8,
  // 44 (100, 200 and 300 modulo 64).
  for (int i = 0; i < 256; ++i) {
    palette[size_t(i) * 3] = uint8_t(i & 63);
    palette[size_t(i) * 3 + 1] = uint8_t((i * 2) & 63);
    palette[size_t(i) * 3 + 2] = uint8_t((i * 3) & 63);
  }
  return ves::tools::scene_picture_chunk(pixels, palette);
}

Bytes shapes_chunk() {
  ves::tools::ShapeSetWriter set;
  // The frames take colours 100-115 and the fixture picture 10-49, so a pixel on the screen tells
  // whether a shape or the picture drew it, and which frame.
  for (int n = 0; n < FRAME_COUNT; ++n) {
    ves::tools::IndexedImage square;
    square.width = square.height = FRAME_SIZE;
    square.pixels.assign(FRAME_SIZE * FRAME_SIZE, frame_colour(n));
    set.add_shape(square, 0, 0, 0);
  }
  return ves::tools::scene_shapes_chunk(set.finish());
}

Bytes bank_chunk() {
  using ves::tools::pcm16_sound;
  // 22050 Hz divides by 441 and 882: whole periods, so the loop is seamless.
  return ves::tools::write_sound_bank(
      {pcm16_sound(tone(0.1, 441), false, 1, 5), pcm16_sound(tone(0.8, 441), false, 1, 5),
       pcm16_sound(tone(1.0, 882), false, 1, 5)});
}

// Failures are reported with EXPECT, since ASSERT can't be used in a function that returns a
// value. The test goes on with an empty member.
Bytes source_member(const std::string& source) {
  std::string error;
  const auto parsed = ves::tools::parse_scene_source(source, &error);
  EXPECT_TRUE(parsed) << error;
  if (!parsed) return {};
  const ves::tools::SCENE_RESOURCES resources = [](const std::string& name, std::string*) -> std::optional<Bytes> {
    if (name == "picture") return picture_chunk();
    if (name == "shapes") return shapes_chunk();
    if (name == "bank") return bank_chunk();
    // A source that names another resource gets no data for it.
    return std::nullopt;
  };
  const auto bytes = ves::tools::write_scene_member(*parsed, resources, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes ? *bytes : Bytes{};
}

Bytes words(std::initializer_list<int32_t> values) {
  ves::tools::ByteWriter w;
  // The mask keeps the low 16 bits, so -1 is written as 0xFFFF.
  for (int32_t v : values) w.le16(uint32_t(v) & 0xFFFF);
  return w.take();
}

Bytes raw_member(const RAW_SCENE& scene, const char* room) {
  ves::tools::IffWriter w;
  w.begin_form(room);
  char number[8];
  // The scene number is the form's four-character type: scene 2 becomes "0002".
  std::snprintf(number, sizeof number, "%04d", scene.m_Number);
  w.begin_form(number);
  if (scene.m_Ambi) {
    w.begin_form("AMBI");
    for (const Bytes& c : scene.m_Channels) w.chunk("CHAN", c);
    w.end_form();
  }
  // An unset optional leaves the chunk out, while a set but empty one still writes a chunk without
  // data.
  if (scene.m_Base) w.chunk("BASE", *scene.m_Base);
  if (scene.m_Objs) {
    w.begin_form("OBJS");
    // The objects sit inside SHAP, so with m_Shap or m_Objs false m_Objects is ignored.
    if (scene.m_Shap) {
      w.begin_form("SHAP");
      if (scene.m_Graf) w.chunk("GRAF", *scene.m_Graf);
      for (const CHUNKS& o : scene.m_Objects) {
        w.begin_form("OBJ_");
        // The chunks go out in list order and unchecked, so an object can repeat, omit or reorder
        // them.
        for (const auto& [id, data] : o) w.chunk(id, data);
        w.end_form();
      }
      w.end_form();
    }
    w.end_form();
  }
  w.end_form();
  w.end_form();
  return w.finish();
}

CHUNKS still_object() { return {{"CORD", words({10, 10, 1})}, {"TYPE", words({2})}}; }

void SceneTest::SetUp() {
  // The take-off's message box would wait for the player: it is logged
  // instead, and answered as its exit ring answers.
  set_take_off_doubles(nullptr, [](PAD*, int32_t n, int32_t buttons) {
    ves::placeholder_call("pad_message %d %d", n, buttons);
    return int32_t{0};
  });
  // So does the area map, which answers place 1.
  set_pad_map_double([](PAD*, int32_t map, int32_t place) {
    ves::placeholder_call("run_pad_map map %d place %d", map, place);
    return int32_t{1};
  });
  ASSERT_FALSE(g_sound_file.empty());
  ASSERT_EQ(start_display(), 0);
  ASSERT_EQ(mem_init(), 1);
  m_Disc = std::make_unique<ves::tools::ScratchDir>(false);
  // The paths are set before load_gameflow_resources, which takes its file from the demo's install
  // directory.
  game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
  game_settings.cd_path = m_Disc->path();
  game_settings.m_GlobalSound = game_settings.m_PlanetMusic = 1;
  alloc_screen_buffers();
  load_gameflow_resources();
  init_new_game();
  use_standard_remap();
  timer_ticks = 0;
}

void SceneTest::TearDown() {
  set_take_off_doubles(nullptr, nullptr);
  set_pad_map_double(nullptr);
  // Whatever holds heap blocks is released before mem_shutdown.
  free_scene();
  free_scene_sound_bank();
  stop_ambients();
  if (m_Audio) audio_close();
  free_gameflow_resources();
  close_space_resources();
  free_screen_buffers();
  free_inflate();
  mem_shutdown();  // a block left behind ends the test
  stop_display();
  m_Disc.reset();
}

void SceneTest::write_sets(const std::vector<ves::tools::BIGF_MEMBER>& members) {
  m_Disc->write("SETS.IFF", ves::tools::bigf_archive(members));
}

void SceneTest::load(const std::string& source, int32_t scene) {
  write_sets({{"HERMES.IFF", source_member(source)}});
  load_scene("HERMES.IFF", scene);
}

void SceneTest::open_audio() {
  // The static runs audio_startup once per process, at the first call, while audio_open runs for
  // each test that asks for sound.
  static const bool started = (audio_startup(), true);
  ASSERT_TRUE(started);
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  // Set last, so that TearDown closes the audio only after a successful open.
  m_Audio = true;
}

std::vector<SCENE_OBJECT*> objects() {
  std::vector<SCENE_OBJECT*> out;
  // The pointers are the list's own nodes, not copies.
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext) out.push_back(o);
  return out;
}

void read_sound(int64_t first_us, std::vector<int16_t>& left, std::vector<int16_t>& right) {
  left.clear();
  right.clear();
  std::ifstream in(g_sound_file, std::ios::binary);
  // Skips the 44-byte WAV header, then whole frames of 4 bytes at 44100 Hz: 500000 us gives 22050
  // frames, offset 88244. Dividing before the multiplication by 4 keeps the offset on a frame
  // boundary; otherwise the bytes of left and right could be mixed up.
  in.seekg(44 + first_us * 44100 / 1000000 * 4);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An incomplete frame at the end is dropped, and a start past the end leaves both vectors empty.
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    left.push_back(int16_t(bytes[at] | (bytes[at + 1] << 8)));
    right.push_back(int16_t(bytes[at + 2] | (bytes[at + 3] << 8)));
  }
}

}  // namespace scenes_test
