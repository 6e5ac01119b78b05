// The planet scenes' cost:
// - BM_PlanetFrame, on the demo's busiest scene (HERMES.IFF scene 2): one
//   planet frame's scene work (the ambient channels, the label bar put back,
//   the objects animated, a label drawn, the pointer's block saved and the
//   pointer drawn and taken away), the pointer over a hot spot or none,
//   another place each frame, against a 640x480 memcpy, with its share of a
//   60 Hz frame (goal: under 2%).
// - BM_LoadScene: load_scene of each of the demo's four scenes with a
//   background in turn, against unpacking their pictures alone (each read
//   from its own scene's BASE chunk).
// Ratios are medians of paired runs on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "tools/vdata/data_names.h"

namespace {

constexpr double FRAME_NS = 1e9 / 60;
// Where the pointer rests, a place a frame: over the hall's door and four
// other hot spots (a label to draw), and over two places with none.
constexpr int16_t POINTER[][2] = {{470, 320}, {85, 66}, {285, 385}, {172, 404}, {230, 278}, {320, 200}, {600, 100}};
constexpr int POINTER_PLACES = int(sizeof POINTER / sizeof POINTER[0]);

// The game's screen, resources and sound, with the demo's scene 2 loaded.
void set_up() {
  static const bool done = [] {
    setenv("VESSARION_HEADLESS", "1", 1);
    if (start_display() != 0 || mem_init() != 1) std::exit(1);
    game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
    game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
    game_settings.m_GlobalSound = game_settings.m_PlanetMusic = 1;
    alloc_screen_buffers();
    load_gameflow_resources();
    init_new_game();
    audio_startup();
    audio_open("", 0, 8, 0);
    return true;
  }();
  (void)done;
}

void BM_PlanetFrame(benchmark::State& state) {
  set_up();
  load_scene("HERMES.IFF", 2);
  show_background();
  animate_objects();
  save_label_bar();
  std::vector<uint8_t> from(FRAME_PIXELS, 3), to(FRAME_PIXELS);
  // The pointer moves to the pair's place before each half of it.
  int64_t prepared = 0;
  int16_t x = 0, y = 0;
  double frame_ns = 0, copy_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        const int16_t* at = POINTER[prepared++ / 2 % POINTER_PLACES];
        x = at[0];
        y = at[1];
        check_hot_spots(x, y, 0);
      },
      [&] {
        tick_ambients();
        restore_label_bar();
        animate_objects();
        draw_label();
        save_cursor_block(x, y);
        draw_shape_remapped(&screen_canvas, cursor_shapes, 0, x + 1, y + 1);
        restore_cursor_block(x, y);
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      },
      &frame_ns, &copy_ns);
  state.counters["x_memcpy"] = ratio;
  state.counters["frame_ns"] = frame_ns;
  state.counters["pct_of_60Hz"] = 100.0 * frame_ns / FRAME_NS;
  ves::bench::print_goal(state, "pct_of_60Hz", 2);
}
BENCHMARK(BM_PlanetFrame)->Iterations(2000);

// Among the chunks of an IFF block from..to and inside its nested forms: the
// first chunk of the id given, or with form, the first form of that type
// (its contents after the type).
bool find_chunk(const uint8_t* from, const uint8_t* to, bool form, IFF_ID id, const uint8_t** data, size_t* size) {
  while (to - from >= 8) {
    const uint32_t chunk = ves::read_be32(from), length = ves::read_be32(from + 4);
    if (length > size_t(to - from) - 8) return false;
    const uint8_t* body = from + 8;
    if (chunk == ID_FORM && length >= 4) {
      if (form && ves::read_be32(body) == id) {
        *data = body + 4;
        *size = length - 4;
        return true;
      }
      if (find_chunk(body + 4, body + length, form, id, data, size)) return true;
    } else if (!form && chunk == id) {
      *data = body;
      *size = length;
      return true;
    }
    from = body + ((size_t(length) + 1) & ~size_t(1));
  }
  return false;
}

// A scene's background picture: the LZ stream after the palette in the
// BASE chunk of its form in the member's ROOM form.
struct SCENE_PICTURE {
  const char* m_Member;
  int32_t m_Scene;
  std::vector<uint8_t> m_Bytes;  // the member
  const uint8_t* m_pStream = nullptr;
  size_t m_Size = 0;
};

void BM_LoadScene(benchmark::State& state) {
  set_up();
  std::vector<SCENE_PICTURE> scenes(4);
  const std::pair<const char*, int32_t> which[4] = {{"HERMES.IFF", 1}, {"HERMES.IFF", 2}, {"HERMES.IFF", 3}, {"MOON_01.IFF", 1}};
  for (int k = 0; k < 4; ++k) {
    SCENE_PICTURE& s = scenes[size_t(k)];
    s.m_Member = which[k].first;
    s.m_Scene = which[k].second;
    std::string error;
    const auto member = ves::tools::load_data(std::string(VES_DEMO_DIR) + "/disc1/SETS.IFF:" + s.m_Member, &error);
    if (!member) {
      state.SkipWithError(error.c_str());
      return;
    }
    s.m_Bytes = *member;
    const uint8_t *room, *scene, *base;
    size_t room_size, scene_size, base_size;
    const uint8_t* end = s.m_Bytes.data() + s.m_Bytes.size();
    if (!find_chunk(s.m_Bytes.data(), end, true, ves::make_id("ROOM"), &room, &room_size) ||
        !find_chunk(room, room + room_size, true, iff_number_id(uint32_t(s.m_Scene)), &scene, &scene_size) ||
        !find_chunk(scene, scene + scene_size, false, ves::make_id("BASE"), &base, &base_size) || base_size < 768) {
      state.SkipWithError("a scene's background was not found");
      return;
    }
    s.m_pStream = base + 768;
    s.m_Size = base_size - 768;
  }
  // Each unpacked picture is the one its scene loads.
  std::vector<uint8_t> picture(FRAME_PIXELS);
  for (const SCENE_PICTURE& s : scenes) {
    load_scene(s.m_Member, s.m_Scene);
    ves::lz_unpack(s.m_pStream, s.m_Size, picture.data(), picture.size(), 1);
    if (std::memcmp(picture.data(), FRAME_BUFFER, picture.size()) != 0) {
      state.SkipWithError("an unpacked picture is not its scene's");
      return;
    }
  }
  double load_ns = 0, unpack_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [] {},
      [&] {
        for (const SCENE_PICTURE& s : scenes) load_scene(s.m_Member, s.m_Scene);
      },
      [&] {
        for (const SCENE_PICTURE& s : scenes) {
          ves::lz_unpack(s.m_pStream, s.m_Size, picture.data(), picture.size(), 1);
          benchmark::DoNotOptimize(picture.data());
        }
      },
      &load_ns, &unpack_ns);
  state.counters["x_unpack"] = ratio;
  state.counters["load_ns"] = load_ns / double(scenes.size());
}
BENCHMARK(BM_LoadScene)->Iterations(200);

}  // namespace
