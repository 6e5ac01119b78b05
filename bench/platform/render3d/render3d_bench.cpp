// The 3D kit's renderer on one core.
// - BM_Scene: 60 textured, lit models (spheres of 720 faces, smooth-lit
//   through a shade table) with about 20,000 triangles facing the eye, drawn
//   at 640x480 by a moving camera; goal under 4 ms a frame (ms_median and
//   ms_best: the frame's processor time; triangles: rasterised per frame).
// - BM_FlatFill and BM_TexturedFill: a full screen of flat z-buffered spans,
//   and of perspective-textured, smooth-shaded ones, each against a memset
//   of as many pixels in the same run (paired, median of the ratios); goals
//   x_memset at most 15 and 100.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_timing.h"
#include "platform/render3d/kit_internal.h"
#include "platform/render3d/render3d.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;

// A colour and depth target with a root and a camera, on the default
// allocator.
struct Target {
  Target() : colour(WIDTH * HEIGHT), depth(WIDTH * HEIGHT) {
    kit_begin();
    BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
    colour_map = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, WIDTH, HEIGHT, colour.data(), 0);
    depth_map = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, WIDTH, HEIGHT, depth.data(), 0);
    root = kit_actor_allocate(KIT_ACTOR_NONE);
    camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
    kit_actor_camera(camera)->m_FieldOfView = 0x271A;
  }
  ~Target() { kit_end(); }
  void clear() {
    std::memset(colour.data(), 0, colour.size());
    std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  }
  void render() {
    BrZbSceneRender(root, camera, colour_map, depth_map);
    kit_zb_scene_add(root);
    kit_zb_scene_end();
  }
  std::vector<uint8_t> colour;
  std::vector<uint16_t> depth;
  KIT_PIXELMAP* colour_map;
  KIT_PIXELMAP* depth_map;
  KIT_ACTOR* root;
  KIT_ACTOR* camera;
};

KIT_MATERIAL* textured_material(bool smooth) {
  KIT_PIXELMAP* texture = kit_pixelmap_allocate("tex", KIT_PIXELMAP_INDEX_8, 64, 64, nullptr, 0);
  auto* t = static_cast<uint8_t*>(texture->m_pPixels);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t[y * 64 + x] = uint8_t(((x / 8 + y / 8) & 1) ? 40 + x : 140 + y);
  KIT_PIXELMAP* shade = kit_pixelmap_allocate("shade", KIT_PIXELMAP_INDEX_8, 256, 32, nullptr, 0);
  auto* s = static_cast<uint8_t*>(shade->m_pPixels);
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 256; ++c) s[r * 256 + c] = uint8_t(c * (r + 1) / 32);
  KIT_MATERIAL* m = kit_material_allocate("textured");
  m->m_Flags = KIT_MATERIAL_LIT | KIT_MATERIAL_TEXTURED | (smooth ? KIT_MATERIAL_SMOOTH : 0);
  m->m_Ambient = 0.2f;
  m->m_Diffuse = 0.8f;
  m->m_IndexRange = 32;
  m->m_pColourMap = texture;
  m->m_pShadeTable = shade;
  return kit_material_add(m);
}

// A sphere of 24 x 16 facets (720 faces), faces turned outward.
KIT_MODEL* sphere(float radius, KIT_MATERIAL* m) {
  constexpr int SEG = 24, RINGS = 16;
  constexpr double PI = 3.14159265358979323846;
  std::vector<KIT_FACE> faces;
  KIT_MODEL* model = kit_model_allocate("sphere", (RINGS + 1) * (SEG + 1), SEG * (RINGS - 1) * 2);
  for (int r = 0; r <= RINGS; ++r)
    for (int s = 0; s <= SEG; ++s) {
      const double th = PI * r / RINGS, ph = 2 * PI * s / SEG;
      KIT_VERTEX& v = model->m_pVertices[r * (SEG + 1) + s];
      v.m_Position = {float(radius * std::sin(th) * std::cos(ph)), float(radius * std::cos(th)),
                      float(-radius * std::sin(th) * std::sin(ph))};
      v.m_Map = {float(s) / SEG * 2, float(r) / RINGS};
    }
  auto at = [](int r, int s) { return uint16_t(r * (SEG + 1) + s); };
  auto add = [&](uint16_t a, uint16_t b, uint16_t c) {
    const KIT_VECTOR3 &pa = model->m_pVertices[a].m_Position, &pb = model->m_pVertices[b].m_Position,
                      &pc = model->m_pVertices[c].m_Position;
    KIT_VECTOR3 e1, e2, n;
    kit_vector3_sub(&e1, &pb, &pa);
    kit_vector3_sub(&e2, &pc, &pa);
    kit_vector3_cross(&n, &e1, &e2);
    if (kit_vector3_dot(&n, &pa) < 0) std::swap(b, c);
    faces.push_back({{a, b, c}, {}, m, 0, 0, 0, {}, 0});
  };
  for (int r = 0; r < RINGS; ++r)
    for (int s = 0; s < SEG; ++s) {
      if (r != 0) add(at(r, s), at(r, s + 1), at(r + 1, s));
      if (r != RINGS - 1) add(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
  model->m_nFaces = uint16_t(faces.size());
  std::copy(faces.begin(), faces.end(), model->m_pFaces);
  return kit_model_add(model);
}

void BM_Scene(benchmark::State& state) {
  Target t;
  KIT_MATERIAL* m = textured_material(true);
  KIT_MODEL* ball = sphere(1.6f, m);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 10; ++i) {
      KIT_ACTOR* a = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_MODEL));
      a->m_pModel = ball;
      kit_matrix34_rotate_y(&a->m_Matrix, KIT_ANGLE(i * 3000 + j * 7000));
      a->m_Matrix.m[3][0] = -13.5f + 3.0f * i;
      a->m_Matrix.m[3][1] = -7.5f + 3.0f * j;
      a->m_Matrix.m[3][2] = -30.0f;
    }
  KIT_ACTOR* sun = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_matrix34_rotate_y(&sun->m_Matrix, 60000);
  kit_matrix34_post_rotate_x(&sun->m_Matrix, 3000);
  kit_light_enable(sun);
  KIT_ACTOR* lamp = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_actor_light(lamp)->m_Type = KIT_LIGHT_POINT;
  kit_actor_light(lamp)->m_Linear = 0.02f;
  lamp->m_Matrix.m[3][2] = -20;
  kit_light_enable(lamp);

  int frame = 0;
  int64_t triangles = 0;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    t.clear();
    // The camera drifts on a small circle and sways its heading.
    const double a = frame * 0.05;
    kit_matrix34_rotate_y(&t.camera->m_Matrix, KIT_ANGLE(int32_t(std::sin(a) * 500) & 0xFFFF));
    t.camera->m_Matrix.m[3][0] = float(std::cos(a) * 1.5);
    t.camera->m_Matrix.m[3][1] = float(std::sin(a * 0.7) * 1.0);
    t.camera->m_Matrix.m[3][2] = float(std::sin(a) * 2.0);
    ++frame;
    ves::kit::render_stats = {};
    state.ResumeTiming();
    const double ns = ves::bench::cpu_timed_once([&] { t.render(); });
    benchmark::ClobberMemory();
    ms.push_back(ns / 1e6);
    triangles += ves::kit::render_stats.m_Triangles;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["triangles"] = double(triangles) / double(state.iterations());
  state.counters["ms_median"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
  state.counters["ms_best"] = ms.empty() ? 0.0 : ms.front();
}
BENCHMARK(BM_Scene)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full-screen quad at the given distance and tilt about X.
void fill_bench(benchmark::State& state, KIT_MATERIAL* (*material)(), KIT_ANGLE tilt) {
  Target t;
  KIT_MATERIAL* m = material();
  KIT_MODEL* quad = kit_model_allocate("quad", 4, 2);
  const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; ++k) {
    quad->m_pVertices[k].m_Position = {c[k][0] * 40, c[k][1] * 40, 0};
    quad->m_pVertices[k].m_Map = {c[k][0] * 8, c[k][1] * 8};
    quad->m_pVertices[k].m_Normal = {float(k) * 0.1f, 0.3f, 1};  // varied, for smooth shading
  }
  quad->m_pFaces[0] = {{0, 1, 2}, {}, m, 0, 0, 0, {}, 0};
  quad->m_pFaces[1] = {{0, 2, 3}, {}, m, 0, 0, 0, {}, 0};
  kit_model_add(quad);
  KIT_ACTOR* a = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_MODEL));
  a->m_pModel = quad;
  kit_matrix34_rotate_x(&a->m_Matrix, tilt);
  a->m_Matrix.m[3][2] = -10;
  KIT_ACTOR* sun = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_matrix34_rotate_y(&sun->m_Matrix, 4000);
  kit_light_enable(sun);
  std::vector<uint8_t> plain(WIDTH * HEIGHT);
  ves::kit::render_stats = {};
  t.clear();
  t.render();
  const int64_t pixels = ves::kit::render_stats.m_Pixels;
  double subject_ns = 0, baseline_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, [&] { t.clear(); }, [&] { t.render(); },
      [&] {
        std::memset(plain.data(), int(state.iterations() & 0xFF), plain.size());
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
      },
      &subject_ns, &baseline_ns);
  state.counters["pixels"] = double(pixels);
  state.counters["ns_per_pixel"] = subject_ns / double(pixels);
  state.counters["memset_ns_per_byte"] = baseline_ns / double(plain.size());
  state.counters["x_memset"] = ratio;

}

KIT_MATERIAL* flat_material() {
  KIT_MATERIAL* m = kit_material_allocate("flat");
  m->m_IndexBase = 32;
  m->m_IndexRange = 16;
  return kit_material_add(m);
}
KIT_MATERIAL* shaded_texture() { return textured_material(true); }

void BM_FlatFill(benchmark::State& state) { fill_bench(state, flat_material, 0); }
BENCHMARK(BM_FlatFill)->Iterations(400);

void BM_TexturedFill(benchmark::State& state) { fill_bench(state, shaded_texture, 60000); }
BENCHMARK(BM_TexturedFill)->Iterations(200);

}  // namespace
