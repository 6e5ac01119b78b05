// The 3D kit's renderer on one core.
// - BM_Scene: 60 textured, lit models (spheres of 720 faces, smooth-lit
//   through a shade table) with about 20,000 triangles facing the eye, drawn
//   at 640x480 by a moving camera, against the same scene drawn plainly
//   (x_plain, paired runs, median of the ratios); goal under 2 ms a frame
//   (ms_median: the frame's processor time, the median of the paired runs;
//   ms_best; triangles and pixels: rasterised in the first frame, beside
//   the plain drawing's pixels; drawn and plain_drawn: pixels each leaves
//   coloured).
// - BM_FlatFill and BM_TexturedFill: a full screen of flat z-buffered spans,
//   and of perspective-textured, smooth-shaded ones (a quad in four
//   orientations in turn), each against a memset
//   of as many pixels in the same run (paired, median of the ratios); goals
//   x_memset at most 10 and 60.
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

// The same scene drawn plainly: every model's vertices transformed,
// projected and lit, every face turned toward the eye filled over its
// bounding box (clamped to the screen) by edge functions at pixel centres,
// with a depth test, a perspective-correct texel and its shade table row
// at the smoothly interpolated level.
struct PlainRenderer {
  struct POINT {
    double sx, sy, iw, depth, level, u, v;
    bool front;  // in front of the hither plane
  };
  std::vector<uint8_t> colour = std::vector<uint8_t>(WIDTH * HEIGHT);
  std::vector<uint16_t> depth = std::vector<uint16_t>(WIDTH * HEIGHT);
  std::vector<POINT> points;
  int64_t pixels = 0;

  void clear() {
    std::memset(colour.data(), 0, colour.size());
    std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
  }

  void render(const KIT_ACTOR* root, const KIT_ACTOR* camera) {
    constexpr double PI = 3.14159265358979323846;
    const KIT_CAMERA* cam = kit_actor_camera(const_cast<KIT_ACTOR*>(camera));
    const double cx = WIDTH / 2.0, cy = HEIGHT / 2.0;
    const double f = cy / std::tan(double(cam->m_FieldOfView) * PI / KIT_ANGLE_TURN);
    const double hither = cam->m_Hither, yon = cam->m_Yon, depth_scale = 65534.0 / (1 / hither - 1 / yon);
    KIT_MATRIX34 world_to_view;
    kit_matrix34_inverse(&world_to_view, &camera->m_Matrix);
    // The lights in the camera's frame: directions toward the directional
    // ones, positions of the point ones.
    struct LIGHT {
      bool point;
      KIT_VECTOR3 v;
      double constant, linear, quadratic;
    };
    std::vector<LIGHT> lights;
    for (const KIT_ACTOR* a = root->m_pFirstChild; a; a = a->m_pNext) {
      if (a->m_Kind != KIT_ACTOR_LIGHT) continue;
      const KIT_LIGHT* l = kit_actor_light(const_cast<KIT_ACTOR*>(a));
      KIT_MATRIX34 to_view;
      kit_matrix34_mul(&to_view, &a->m_Matrix, &world_to_view);
      LIGHT light{l->m_Type == KIT_LIGHT_POINT, {}, l->m_Constant, l->m_Linear, l->m_Quadratic};
      if (light.point) {
        light.v = {to_view.m[3][0], to_view.m[3][1], to_view.m[3][2]};
      } else {
        const KIT_VECTOR3 z{to_view.m[2][0], to_view.m[2][1], to_view.m[2][2]};
        kit_vector3_normalise(&light.v, &z);
      }
      lights.push_back(light);
    }
    for (const KIT_ACTOR* a = root->m_pFirstChild; a; a = a->m_pNext) {
      if (a->m_Kind != KIT_ACTOR_MODEL || !a->m_pModel) continue;
      const KIT_MODEL* model = a->m_pModel;
      KIT_MATRIX34 to_view;
      kit_matrix34_mul(&to_view, &a->m_Matrix, &world_to_view);
      const KIT_MATERIAL* m = model->m_pFaces[0].m_pMaterial;
      const double range = m->m_IndexRange, top = range - 1.0 / 65536;
      points.resize(model->m_nVertices);
      for (uint16_t i = 0; i < model->m_nVertices; ++i) {
        KIT_VECTOR3 p, n;
        kit_matrix34_apply_point(&p, &model->m_pVertices[i].m_Position, &to_view);
        kit_matrix34_apply_vector(&n, &model->m_pVertices[i].m_Normal, &to_view);
        double diffuse = 0;
        for (const LIGHT& l : lights) {
          double lx = l.v.x, ly = l.v.y, lz = l.v.z, att = 1;
          if (l.point) {
            lx -= p.x, ly -= p.y, lz -= p.z;
            const double d = std::sqrt(lx * lx + ly * ly + lz * lz);
            if (d > 0) lx /= d, ly /= d, lz /= d;
            att = 1 / (l.constant + l.linear * d + l.quadratic * d * d);
          }
          const double ndl = n.x * lx + n.y * ly + n.z * lz;
          if (ndl > 0) diffuse += ndl * att;
        }
        POINT& q = points[i];
        q.level = std::clamp((m->m_Ambient + m->m_Diffuse * diffuse) * range, 0.0, top);
        const double w = -double(p.z);
        q.front = w >= hither;
        q.iw = q.front ? 1 / w : 0;
        q.sx = cx + f * p.x * q.iw;
        q.sy = cy - f * p.y * q.iw;
        q.depth = std::clamp((1 / hither - q.iw) * depth_scale, 0.0, 65534.0);
        q.u = model->m_pVertices[i].m_Map.x * 64.0 * q.iw;
        q.v = model->m_pVertices[i].m_Map.y * 64.0 * q.iw;
      }
      const auto* texture = static_cast<const uint8_t*>(m->m_pColourMap->m_pPixels);
      const auto* shade = static_cast<const uint8_t*>(m->m_pShadeTable->m_pPixels);
      for (uint16_t fi = 0; fi < model->m_nFaces; ++fi) {
        const uint16_t* ix = model->m_pFaces[fi].m_Vertices;
        const POINT &a0 = points[ix[0]], &a1 = points[ix[1]], &a2 = points[ix[2]];
        if (!a0.front || !a1.front || !a2.front) continue;
        // Facing the eye: the corners run clockwise on the screen.
        const double area = (a1.sx - a0.sx) * (a2.sy - a0.sy) - (a1.sy - a0.sy) * (a2.sx - a0.sx);
        if (area >= 0) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a0.sx, a1.sx, a2.sx}))));
        const int x1 = std::min(WIDTH - 1, int(std::ceil(std::max({a0.sx, a1.sx, a2.sx}))));
        const int y0 = std::max(0, int(std::floor(std::min({a0.sy, a1.sy, a2.sy}))));
        const int y1 = std::min(HEIGHT - 1, int(std::ceil(std::max({a0.sy, a1.sy, a2.sy}))));
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double b0 = ((a2.sx - a1.sx) * (py - a1.sy) - (a2.sy - a1.sy) * (px - a1.sx)) / area;
            const double b1 = ((a0.sx - a2.sx) * (py - a2.sy) - (a0.sy - a2.sy) * (px - a2.sx)) / area;
            const double b2 = 1 - b0 - b1;
            if (b0 < 0 || b1 < 0 || b2 < 0) continue;
            ++pixels;
            const uint16_t z = uint16_t(b0 * a0.depth + b1 * a1.depth + b2 * a2.depth);
            uint16_t& dz = depth[size_t(y) * WIDTH + x];
            if (z >= dz) continue;
            dz = z;
            const double iw = b0 * a0.iw + b1 * a1.iw + b2 * a2.iw;
            const int u = int((b0 * a0.u + b1 * a1.u + b2 * a2.u) / iw) & 63;
            const int v = int((b0 * a0.v + b1 * a1.v + b2 * a2.v) / iw) & 63;
            const int level = int(b0 * a0.level + b1 * a1.level + b2 * a2.level);
            colour[size_t(y) * WIDTH + x] = shade[level * 256 + texture[v * 64 + u]];
          }
      }
    }
  }
};

int64_t drawn(const std::vector<uint8_t>& colour) {
  return std::count_if(colour.begin(), colour.end(), [](uint8_t c) { return c != 0; });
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

  PlainRenderer plain;
  // Before each half of a pair: both targets cleared, and the camera moved
  // on for each new pair (it drifts on a small circle and sways its heading).
  int64_t prepared = 0;
  auto prepare = [&] {
    t.clear();
    plain.clear();
    const double a = double(prepared++ / 2) * 0.05;
    kit_matrix34_rotate_y(&t.camera->m_Matrix, KIT_ANGLE(int32_t(std::sin(a) * 500) & 0xFFFF));
    t.camera->m_Matrix.m[3][0] = float(std::cos(a) * 1.5);
    t.camera->m_Matrix.m[3][1] = float(std::sin(a * 0.7) * 1.0);
    t.camera->m_Matrix.m[3][2] = float(std::sin(a) * 2.0);
  };
  // One frame of each, to check that the plain drawing draws the same scene.
  prepare();
  ves::kit::render_stats = {};
  t.render();
  plain.pixels = 0;
  plain.render(t.root, t.camera);
  const int64_t triangles = ves::kit::render_stats.m_Triangles, pixels = ves::kit::render_stats.m_Pixels;
  const int64_t plain_pixels = plain.pixels, drawn_kit = drawn(t.colour), drawn_plain = drawn(plain.colour);
  prepared = 0;
  std::vector<double> ms;
  double frame_ns = 0, plain_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state, prepare,
      [&] {
        ms.push_back(ves::bench::cpu_timed_once([&] { t.render(); }) / 1e6);
        benchmark::ClobberMemory();
      },
      [&] {
        plain.render(t.root, t.camera);
        benchmark::DoNotOptimize(plain.colour.data());
        benchmark::ClobberMemory();
      },
      &frame_ns, &plain_ns);
  std::sort(ms.begin(), ms.end());
  state.counters["x_plain"] = ratio;
  state.counters["ms_median"] = frame_ns / 1e6;
  ves::bench::print_goal(state, "ms_median", 2);
  state.counters["ms_best"] = ms.empty() ? 0.0 : ms.front();
  state.counters["plain_ms"] = plain_ns / 1e6;
  state.counters["triangles"] = double(triangles);
  state.counters["pixels"] = double(pixels);
  state.counters["plain_pixels"] = double(plain_pixels);
  state.counters["drawn"] = double(drawn_kit);
  state.counters["plain_drawn"] = double(drawn_plain);
}
BENCHMARK(BM_Scene)->Iterations(60)->Unit(benchmark::kMillisecond);

// A full-screen quad at a distance of 10, in four orientations in turn
// (tilted about X from the tilt given, and turned a little about Y), each
// covering the whole target.
void fill_bench(benchmark::State& state, KIT_MATERIAL* (*material)(), KIT_ANGLE tilt, double goal) {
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
  KIT_ACTOR* sun = kit_actor_add(t.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_matrix34_rotate_y(&sun->m_Matrix, 4000);
  kit_light_enable(sun);
  constexpr int ORIENTATIONS = 4;
  auto orient = [&](int k) {
    kit_matrix34_rotate_x(&a->m_Matrix, KIT_ANGLE(tilt + 1500 * (k % 2) - 700 * (k / 2)));
    kit_matrix34_post_rotate_y(&a->m_Matrix, KIT_ANGLE(k * 900 - 1200));
    a->m_Matrix.m[3][2] = -10;
  };
  // Every orientation fills the whole target.
  for (int k = 0; k < ORIENTATIONS; ++k) {
    orient(k);
    ves::kit::render_stats = {};
    t.clear();
    t.render();
    if (ves::kit::render_stats.m_Pixels != WIDTH * HEIGHT) {
      state.SkipWithError("an orientation does not fill the screen");
      return;
    }
  }
  std::vector<uint8_t> plain(WIDTH * HEIGHT);
  const int64_t pixels = WIDTH * HEIGHT;
  int64_t prepared = 0;
  double subject_ns = 0, baseline_ns = 0;
  const double ratio = ves::bench::paired_ratio(
      state,
      [&] {
        orient(int(prepared++ / 2 % ORIENTATIONS));
        t.clear();
      },
      [&] { t.render(); },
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
  ves::bench::print_goal(state, "x_memset", goal);
}

KIT_MATERIAL* flat_material() {
  KIT_MATERIAL* m = kit_material_allocate("flat");
  m->m_IndexBase = 32;
  m->m_IndexRange = 16;
  return kit_material_add(m);
}
KIT_MATERIAL* shaded_texture() { return textured_material(true); }

void BM_FlatFill(benchmark::State& state) { fill_bench(state, flat_material, 0, 10); }
BENCHMARK(BM_FlatFill)->Iterations(400);

void BM_TexturedFill(benchmark::State& state) { fill_bench(state, shaded_texture, 60000, 60); }
BENCHMARK(BM_TexturedFill)->Iterations(200);

}  // namespace
