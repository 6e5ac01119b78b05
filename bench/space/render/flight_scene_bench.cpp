// A flight's 3D frame of the demo's own models, as a flight shows them: the
// models read from the demo's spacegeo.iff and spacetex.iff by the flight's
// own loaders into the flight's 3D memory, each at the level of detail its
// distance takes, drawn by the 3D kit into the frame buffer with its depth
// buffer, against a whole-frame present of the headless display (x_present:
// paired runs, median of the ratios). ms_median is the frame's processor
// time (median of the paired runs), triangles and pixels what the kit drew.
// - BM_FlightScene/far: a planet, a base, a carrier, freighters, fighters
//   and missiles, mostly at a distance (about 600 triangles drawn).
// - BM_FlightScene/near: a busier frame, closer (about 1,600 triangles).
// The camera moves a little from frame to frame. No goal yet: the flight
// starts from these figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "platform/render3d/kit_internal.h"
#include "platform/render3d/render3d.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/model_table.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

namespace {

// A model of the table at a place: its number, where it lies from the
// camera's start (camera looking along -Z) and how it is turned.
struct PLACED {
  int32_t m_Model;
  float x, y, z;
  KIT_ANGLE m_Yaw, m_Pitch;
};

constexpr int32_t PLANET = 108, BASE = 117, CARRIER = 88, FREIGHTER = 55, MISSILE = 22;
constexpr int32_t FIGHTERS[3] = {51, 52, 53};

// n models of the table spread at random in the view between distances
// near and far, turned at random.
void scatter(std::vector<PLACED>& s, std::initializer_list<int32_t> models, int n, float near, float far,
             uint32_t seed) {
  ves::bench::SEQUENCE r{seed};
  auto unit = [&] { return float(r.next(10001)) / 10000.0f; };
  for (int i = 0; i < n; ++i) {
    const float d = near + (far - near) * unit();
    const float x = (unit() - 0.5f) * d * 1.1f, y = (unit() - 0.5f) * d * 0.8f;
    s.push_back({models.begin()[size_t(i) % models.size()], x, y, -d, KIT_ANGLE(r.next(65536)),
                 KIT_ANGLE(r.next(65536))});
  }
}

std::vector<PLACED> far_scene() {
  std::vector<PLACED> s = {{PLANET, -150, 60, -520, 0, 0}, {BASE, 150, -30, -360, 9000, 3000}};
  scatter(s, {CARRIER}, 1, 200, 260, 1);
  scatter(s, {FREIGHTER}, 5, 60, 220, 2);
  scatter(s, {FIGHTERS[0], FIGHTERS[1], FIGHTERS[2]}, 16, 25, 200, 3);
  scatter(s, {MISSILE}, 8, 10, 60, 4);
  return s;
}

std::vector<PLACED> near_scene() {
  std::vector<PLACED> s = {{PLANET, -110, 40, -260, 0, 0}, {BASE, 90, -20, -160, 9000, 3000}};
  scatter(s, {CARRIER}, 2, 90, 200, 5);
  scatter(s, {FREIGHTER}, 10, 50, 170, 6);
  scatter(s, {FIGHTERS[0], FIGHTERS[1], FIGHTERS[2]}, 52, 25, 110, 7);
  scatter(s, {MISSILE}, 16, 8, 40, 8);
  return s;
}

// The flight's set-up as far as the kit needs it: engine memory, the 3D
// arena, the kit and the renderer, the demo's archives and the model
// caches; a root with a sun and the flight's camera, and the frame buffer
// and its depth buffer as the kit's pixelmaps.
struct Flight {
  explicit Flight(const std::vector<PLACED>& placed) {
    setenv("VESSARION_HEADLESS", "1", 1);
    start_display();
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    mem_init();
    world = std::make_unique<SPACE_WORLD>();
    build_render_memory(world.get());
    kit_begin();
    BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
    game_settings.install_path = VES_DEMO_DIR "/install";
    open_space_resources();
    world->m_LoadLine = LAST_LOADING_LINE + 1;  // no loading screen
    reset_model_caches(world.get());
    colour = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, SCREEN_WIDTH, SCREEN_HEIGHT, FRAME_BUFFER, 0);
    depth_map = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, SCREEN_WIDTH, SCREEN_HEIGHT, depth.data(), 0);
    root = kit_actor_allocate(KIT_ACTOR_NONE);
    camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
    KIT_CAMERA* cam = kit_actor_camera(camera);
    cam->m_FieldOfView = 0x271A;
    cam->m_Hither = 1.0f;
    cam->m_Yon = 1024.0f;
    KIT_ACTOR* sun = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_LIGHT));
    kit_matrix34_rotate_y(&sun->m_Matrix, 52000);
    kit_matrix34_post_rotate_x(&sun->m_Matrix, 60000);
    kit_light_enable(sun);
    for (const PLACED& p : placed) {
      ensure_model(world.get(), p.m_Model);
      KIT_ACTOR* a = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));
      kit_matrix34_rotate_y(&a->m_Matrix, p.m_Yaw);
      kit_matrix34_post_rotate_x(&a->m_Matrix, p.m_Pitch);
      a->m_Matrix.m[3][0] = p.x;
      a->m_Matrix.m[3][1] = p.y;
      a->m_Matrix.m[3][2] = p.z;
      actors.push_back({a, p.m_Model});
    }
  }
  ~Flight() {
    close_space_resources();
    shared_material = nullptr;
    kit_end();
    free_render_memory(world.get());
    world.reset();
    free_inflate();
    mem_shutdown();
    stop_display();
  }
  // Frame k: the camera drifts and turns a little; each model takes the
  // level its distance from the camera calls for (select_detail_levels).
  void place_camera(int64_t k) {
    const double a = double(k) * 0.05;
    kit_matrix34_rotate_y(&camera->m_Matrix, KIT_ANGLE(int32_t(std::sin(a) * 400) & 0xFFFF));
    camera->m_Matrix.m[3][0] = float(std::cos(a) * 2.0);
    camera->m_Matrix.m[3][1] = float(std::sin(a * 0.7));
    camera->m_Matrix.m[3][2] = float(std::sin(a) * 3.0);
    for (const auto& [actor, model] : actors) {
      const MODEL_ENTRY& row = model_table[model];
      const MODEL_CACHE_ENTRY& e = world->m_ModelCache[model];
      float d[3];
      for (int i = 0; i < 3; ++i) d[i] = actor->m_Matrix.m[3][i] - camera->m_Matrix.m[3][i];
      const float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      int32_t level = 0;
      while (level < row.m_nLevels - 1 && distance >= (level == 0 ? row.m_Distance1 : row.m_Distance2) &&
             e.m_Slots[level + 1] != -1)
        ++level;
      actor->m_pModel = world->m_ModelSlots[e.m_Slots[level]].m_pModel;
    }
  }
  void clear() {
    std::memset(FRAME_BUFFER, 0, FRAME_PIXELS);
    std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  }
  void render() {
    BrZbSceneRender(root, camera, colour, depth_map);
    kit_zb_scene_add(root);
    kit_zb_scene_end();
  }
  std::unique_ptr<SPACE_WORLD> world;
  std::vector<uint16_t> depth = std::vector<uint16_t>(FRAME_PIXELS, 0xFFFF);
  KIT_PIXELMAP* colour = nullptr;
  KIT_PIXELMAP* depth_map = nullptr;
  KIT_ACTOR* root = nullptr;
  KIT_ACTOR* camera = nullptr;
  std::vector<std::pair<KIT_ACTOR*, int32_t>> actors;
};

void BM_FlightScene(benchmark::State& state, std::vector<PLACED> (*scene)()) {
  Flight f(scene());
  f.place_camera(0);
  f.clear();
  ves::kit::render_stats = {};
  f.render();
  state.counters["triangles"] = double(ves::kit::render_stats.m_Triangles);
  state.counters["pixels"] = double(ves::kit::render_stats.m_Pixels);
  int64_t prepared = 0;
  double frame_ns = 0, present_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        f.place_camera(prepared++ / 2);
        f.clear();
      },
      [&] { f.render(); },
      [&] { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }, &frame_ns, &present_ns);
  state.counters["ms_median"] = frame_ns / 1e6;
  state.counters["present_ms"] = present_ns / 1e6;
  state.counters["x_present"] = ratio;
}
BENCHMARK_CAPTURE(BM_FlightScene, far, far_scene)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FlightScene, near, near_scene)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
