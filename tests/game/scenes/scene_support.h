// Fixtures of the scene tests: SETS.IFF members written from a source with
// the writer, or chunk by chunk for the ones the writer refuses, and a test
// base with the display, the heaps, the demo's GAMEFLOW.IFF resources and a
// scratch CD directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/byte_writer.h"

struct SCENE_OBJECT;

namespace scenes_test {

using ves::tools::Bytes;

// The fixture shapes: frame n an 8 x 8 square of colour 100 + n, drawn from
// its top left corner.
constexpr int FRAME_COUNT = 16;
constexpr int FRAME_SIZE = 8;
inline uint8_t frame_colour(int n) { return uint8_t(100 + n); }
// The fixture picture's pixel at (x, y).
inline uint8_t picture_pixel(int x, int y) { return uint8_t(10 + (x / 16 + y / 16) % 40); }

Bytes picture_chunk();  // BASE: a 6-bit palette and the picture above
Bytes shapes_chunk();   // GRAF
// FATF: entry 0 a tenth of a second of a tone, 1 eight tenths, 2 a tone of
// a second that loops seamlessly.
Bytes bank_chunk();

// A member from a source whose pictures are "picture", shapes "shapes" and
// bank "bank".
Bytes source_member(const std::string& source);

// 16-bit little-endian words.
Bytes words(std::initializer_list<int32_t> values);

// A scene built chunk by chunk: each object a list of (ID, data).
using CHUNKS = std::vector<std::pair<std::string, Bytes>>;
struct RAW_SCENE {
  int32_t m_Number = 2;
  bool m_Ambi = false;
  std::vector<Bytes> m_Channels;  // CHAN data
  std::optional<Bytes> m_Base = picture_chunk();
  bool m_Objs = true;
  bool m_Shap = true;
  std::optional<Bytes> m_Graf = shapes_chunk();
  std::vector<CHUNKS> m_Objects;
};
// FORM ROOM (or another type) holding the scene.
Bytes raw_member(const RAW_SCENE& scene, const char* room = "ROOM");
// CORD 10 10 1, TYPE 2.
CHUNKS still_object();

class SceneTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // SETS.IFF in the CD directory with the members.
  void write_sets(const std::vector<ves::tools::BIGF_MEMBER>& members);
  // HERMES.IFF from the source as the only member, and its scene loaded.
  void load(const std::string& source, int32_t scene = 2);
  // Audio open for the test, closed at its end.
  void open_audio();

  std::unique_ptr<ves::tools::ScratchDir> m_Disc;
  bool m_Audio = false;
};

// The objects of scene_list in list order.
std::vector<SCENE_OBJECT*> objects();

// The output of the sound so far: left and right samples from the virtual
// time first_us on (audio closed first, so that all of it is written).
void read_sound(int64_t first_us, std::vector<int16_t>& left, std::vector<int16_t>& right);

}  // namespace scenes_test
