// Scene data from arbitrary bytes, by the first byte: 0 a channel script
// checked as the loader checks it and, when accepted, decoded command by
// command up to its -1 as the channels step it; 1 a frame table checked and
// walked; 2 a scene source read, written back and read again to the same;
// 3 a location member of SETS.IFF (after two bytes giving the scene number)
// loaded by load_scene on the demo's planet side, then its objects animated,
// hovered and clicked and its ambients stepped for a few frames; the load ends through a
// named fatal exit (caught here) or gives a scene that runs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "game/scenes/scene_format.h"
#include "tests/fuzz/planet/planet_side.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/scenes/scene_source.h"

namespace {

void channel_script(const uint8_t* data, size_t size) {
  std::vector<int16_t> words;
  for (size_t at = 0; at + 2 <= size; at += 2) words.push_back(ves::read_le16s(data + at));
  const int32_t count = int32_t(words.size());
  if (*channel_script_problem(words.data(), count)) return;
  const int32_t end = channel_script_length(words.data(), count) - 1;
  if (end < 0 || end >= CHANNEL_SCRIPT_WORDS || words[size_t(end)] != CHANNEL_END) std::abort();
  CHANNEL_COMMAND c;
  for (int32_t at = 0; at != end;) {
    // As a channel steps it: the whole script with its -1.
    const int32_t n = decode_channel_command(words.data(), end + 1, at, &c);
    if (n <= 0 || at + n > end) std::abort();
    at += n;
  }
}

void frame_table(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const int32_t frames = data[0];
  if (*frame_table_problem(data + 1, int32_t(size - 1), frames)) return;
  for (size_t at = 1;; at += 2) {
    if (at + 2 > size) std::abort();  // an accepted table ends in -1
    const int16_t frame = ves::read_le16s(data + at);
    if (frame == -1) break;
    if (frame < 0 || frame >= frames) std::abort();
  }
}

void scene_source(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto source = ves::tools::parse_scene_source(text, nullptr);
  if (!source) return;
  const auto again = ves::tools::parse_scene_source(ves::tools::format_scene_source(*source), nullptr);
  if (!again || !(*again == *source)) std::abort();
}

constexpr int32_t FRAMES = 6;

void location_member(const uint8_t* data, size_t size) {
  if (size < 2) return;
  ves::fuzz::PLANET_SIDE& side = ves::fuzz::start_planet_side();
  const std::vector<uint8_t> sets = ves::tools::bigf_archive({{"HERMES.IFF", {data + 2, data + size}}});
  side.m_pCd->write("SETS.IFF", sets.data(), sets.size());
  ves::fuzz::play_input(side, [&] {
    load_scene("HERMES.IFF", ves::read_le16(data) % 10000);
    for (int32_t frame = 0; frame < FRAMES; ++frame) {
      tick_ambients();
      animate_objects();
      // The pointer over the scene's objects in turn, clicking every other
      // frame (a click script may free the scene).
      const SCENE_OBJECT* o = scene_list;
      for (int32_t n = 0; o && n < frame; ++n) o = o->m_pNext;
      if (o) check_hot_spots(o->m_X, o->m_Y, int16_t(frame & 1));
      draw_label();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 4) {
    case 0:
      channel_script(data + 1, size - 1);
      break;
    case 1:
      frame_table(data + 1, size - 1);
      break;
    case 2:
      scene_source(data + 1, size - 1);
      break;
    default:
      location_member(data + 1, size - 1);
      break;
  }
  return 0;
}
