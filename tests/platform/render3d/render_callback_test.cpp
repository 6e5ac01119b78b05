// Depth order, the render-bounds and custom-render callbacks, projection.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/render3d/scene_support.h"

namespace {

using kit_test::Scene;

// What the callbacks saw.
struct CALL {
  KIT_ACTOR* actor;
  int32_t code;  // on-screen code of a custom call, -1 for a bounds call
};
std::vector<CALL> g_calls;
Scene* g_scene = nullptr;
std::vector<uint16_t> g_depth_before;  // the depth buffer before the model reported

// Checks that every pixel the model changed lies in its rectangle and that
// the rectangle is no larger than what it wrote.
void check_bounds(KIT_ACTOR* actor, KIT_MODEL*, const KIT_BOUNDS* b) {
  g_calls.push_back({actor, -1});
  int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
  for (int y = 0; y < g_scene->height; ++y)
    for (int x = 0; x < g_scene->width; ++x) {
      const size_t i = size_t(y) * size_t(g_scene->width) + size_t(x);
      if (g_scene->depth[i] == g_depth_before[i]) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  EXPECT_EQ(b->m_MinX, min_x);
  EXPECT_EQ(b->m_MinY, min_y);
  EXPECT_EQ(b->m_MaxX, max_x);
  EXPECT_EQ(b->m_MaxY, max_y);
  g_depth_before = g_scene->depth;
}

void record_custom(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style, int32_t code) {
  g_calls.push_back({actor, code});
  kit_zb_model_render(actor, model, material, style, code);
}

class RenderCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_scene = &scene;
    g_depth_before = scene.depth;
    previous_ = kit_zb_set_bounds_callback(check_bounds);
  }
  void TearDown() override { EXPECT_EQ(kit_zb_set_bounds_callback(previous_), check_bounds); }
  // Clears the scene and renders it again from scratch.
  int32_t redraw() {
    g_calls.clear();
    scene.clear();
    g_depth_before = scene.depth;
    return scene.render();
  }
  Scene scene;
  KIT_BOUNDS_CALLBACK previous_ = nullptr;
};

TEST_F(RenderCallbacks, OncePerModelInActorOrder) {
  KIT_MATERIAL* m = kit_test::make_material("m", KIT_MATERIAL_LIT, 2);
  KIT_MODEL* cube = kit_test::make_cube("cube", 1, m);
  KIT_MODEL* custom = kit_test::make_cube("custom", 1, m);
  custom->m_Flags |= KIT_MODEL_CUSTOM;
  custom->m_pCustom = record_custom;
  KIT_ACTOR* a = scene.add_model(cube, -3, 0, -12);
  KIT_ACTOR* a1 = scene.add_model(custom, 0, 2.5f, 0, a);
  KIT_ACTOR* a2 = scene.add_model(cube, 0, -2.5f, 0, a);
  KIT_ACTOR* behind = scene.add_model(custom, 0, 0, 20);  // wholly outside: no call at all
  KIT_ACTOR* b = scene.add_model(custom, 3, 0, -12);
  ASSERT_EQ(scene.render(), 0);
  const std::vector<std::pair<KIT_ACTOR*, int32_t>> want = {{a, -1}, {a1, 2}, {a1, -1}, {a2, -1}, {b, 2}, {b, -1}};
  ASSERT_EQ(g_calls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(g_calls[i].actor, want[i].first) << i;
    EXPECT_EQ(g_calls[i].code, want[i].second) << i;
  }
  (void)behind;

  // A hidden actor draws nothing itself; its children still draw.
  a->m_Kind = KIT_ACTOR_NONE;
  ASSERT_EQ(redraw(), 0);
  ASSERT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(g_calls[0].actor, a1);
}

TEST_F(RenderCallbacks, OnScreenCodesByPlacement) {
  KIT_MATERIAL* m = kit_test::make_material("m", 0, 2);
  KIT_MODEL* custom = kit_test::make_cube("custom", 1, m);
  custom->m_Flags |= KIT_MODEL_CUSTOM;
  custom->m_pCustom = record_custom;
  struct PLACE {
    KIT_VECTOR3 at;
    int32_t code;  // 0: no call
  };
  // The cube is 2 wide; at z = -10 the left edge of the view is x = -6.94
  // and its top y = 5.21.
  const PLACE places[] = {
      {{0, 0, -10}, 2},      {{0, 0, 10}, 0},      {{0, 0, -2000}, 0},   {{0, 0, -1.5f}, 1},
      {{-6.9f, 0, -10}, 1},  {{-9, 0, -10}, 0},    {{0, 5.2f, -10}, 1},  {{0, -7.5f, -10}, 0},
      {{0, 0, -1023.5f}, 1}, {{6.9f, 0, -10}, 1},  {{0, 0, -1.9f}, 1},   {{0, 0, -3.5f}, 2},
  };
  for (const PLACE& p : places) {
    KIT_ACTOR* actor = scene.add_model(custom, p.at.x, p.at.y, p.at.z);
    ASSERT_EQ(redraw(), 0);
    if (p.code == 0) {
      EXPECT_TRUE(g_calls.empty()) << p.at.x << "," << p.at.y << "," << p.at.z;
    } else {
      ASSERT_FALSE(g_calls.empty()) << p.at.x << "," << p.at.y << "," << p.at.z;
      EXPECT_EQ(g_calls[0].code, p.code) << p.at.x << "," << p.at.y << "," << p.at.z;
    }
    kit_actor_free(actor);
  }
}

// The projection inside a custom render against the game's own formula,
// sx = 320 - trunc(461.0357 x / z), sy = 240 + trunc(461.0357 y / z).
std::vector<KIT_VECTOR3> g_projected;
void project_corners(KIT_ACTOR*, KIT_MODEL* model, KIT_MATERIAL*, uint8_t, int32_t) {
  for (uint16_t i = 0; i < model->m_nVertices; ++i) {
    KIT_VECTOR3 s;
    if (kit_zb_point_project(&s, &model->m_pVertices[i].m_Position)) g_projected.push_back(s);
  }
  KIT_VECTOR3 unchanged{-7, -7, -7};
  const KIT_VECTOR3 behind{0, 0, 100};
  EXPECT_EQ(kit_zb_point_project(&unchanged, &behind), 0);
  EXPECT_EQ(unchanged.x, -7);
}

TEST_F(RenderCallbacks, ProjectionMatchesTheGamesFormula) {
  kit_actor_camera(scene.camera)->m_FieldOfView = 0x271A;  // 55 degrees as the game gives it
  KIT_MODEL* model = kit_test::make_cube("m", 1, nullptr);
  model->m_Flags |= KIT_MODEL_CUSTOM;
  model->m_pCustom = project_corners;
  model->m_Pivot = {0.25f, 0, 0};  // projection takes the pivot as drawing does
  kit_model_update(model);
  KIT_ACTOR* actor = scene.add_model(model, 2.5f, -1.5f, -6);
  KIT_MATRIX34 turn;
  kit_matrix34_rotate_y(&turn, 4000);
  std::copy(&turn.m[0][0], &turn.m[3][0], &actor->m_Matrix.m[0][0]);
  g_projected.clear();
  ASSERT_EQ(scene.render(), 0);
  ASSERT_EQ(g_projected.size(), 24u);
  for (uint16_t i = 0; i < 24; ++i) {
    KIT_VECTOR3 p, v;
    kit_vector3_sub(&p, &model->m_pVertices[i].m_Position, &model->m_Pivot);
    kit_matrix34_apply_point(&v, &p, &actor->m_Matrix);
    // Both as the game truncates them.
    const double sx = 320 - std::trunc(461.0357 * v.x / v.z), sy = 240 + std::trunc(461.0357 * v.y / v.z);
    EXPECT_LE(std::fabs(std::trunc(g_projected[i].x) - sx), 1.0) << i;
    EXPECT_LE(std::fabs(std::trunc(g_projected[i].y) - sy), 1.0) << i;
    EXPECT_NEAR(g_projected[i].z, -v.z, 1e-4) << i;
  }
  KIT_VECTOR3 out;
  const KIT_VECTOR3 origin{0, 0, 0};
  EXPECT_EQ(kit_zb_point_project(&out, &origin), 0);  // outside a custom render
}

// An animated texture: the callback draws with another frame's pixels.
KIT_PIXELMAP* g_texture = nullptr;
void* g_frame_pixels = nullptr;
void swap_frame(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL* material, uint8_t style, int32_t code) {
  void* own = g_texture->m_pPixels;
  g_texture->m_pPixels = g_frame_pixels;
  kit_zb_model_render(actor, model, material, style, code);
  g_texture->m_pPixels = own;
}

TEST_F(RenderCallbacks, PixelPointerSwappedInACallback) {
  KIT_MATERIAL* m = kit_test::make_material("tex", KIT_MATERIAL_TEXTURED, 0);
  g_texture = kit_test::make_pixelmap("frame0.pix", 8, 8, [](int, int) { return 10; });
  std::vector<uint8_t> frame(64, 20);
  g_frame_pixels = frame.data();
  m->m_pColourMap = g_texture;
  KIT_MODEL* model = kit_test::make_quad("q", 1, 1, m);
  model->m_Flags |= KIT_MODEL_CUSTOM;
  model->m_pCustom = swap_frame;
  scene.add_model(model, 0, 0, -4);
  ASSERT_EQ(scene.render(), 0);
  EXPECT_EQ(scene.pixel(320, 240), 20);
  EXPECT_EQ(scene.count_not(kit_test::BACKGROUND), scene.colour.size() - scene.count_not(20));
  EXPECT_NE(g_texture->m_pPixels, g_frame_pixels);
  // Drawn plainly it shows its own pixels.
  model->m_Flags = 0;
  ASSERT_EQ(redraw(), 0);
  EXPECT_EQ(scene.pixel(320, 240), 10);
}

// Inside a callback the given material serves faces without one.
void draw_with_yellow(KIT_ACTOR* actor, KIT_MODEL* model, KIT_MATERIAL*, uint8_t style, int32_t code) {
  kit_zb_model_render(actor, model, kit_material_find("yellow"), style, code);
}

TEST_F(RenderCallbacks, CustomRenderMaterialServesFacesWithoutOne) {
  kit_test::make_material("yellow", 0, 4);
  KIT_MATERIAL* red = kit_test::make_material("red", 0, 1);
  KIT_MODEL* model = kit_test::make_cube("c", 1, nullptr);
  model->m_pFaces[0].m_pMaterial = red;  // one face keeps its own
  model->m_Flags |= KIT_MODEL_CUSTOM;
  model->m_pCustom = draw_with_yellow;
  scene.add_model(model, 0, 0, -5);
  ASSERT_EQ(scene.render(), 0);
  // Unlit: the top of the ramp.
  EXPECT_GT(scene.colour.size() - scene.count_not(4 * 16 + 15), 0u);
  EXPECT_GT(scene.colour.size() - scene.count_not(1 * 16 + 15), 0u);
  // Drawn plainly, faces without a material take the actor's, here none:
  // the material of all zeros draws colour 0 (face 1, the front's upper
  // left half).
  model->m_Flags = 0;
  ASSERT_EQ(redraw(), 0);
  EXPECT_EQ(scene.pixel(300, 220), 0);
  EXPECT_EQ(scene.pixel(340, 260), 1 * 16 + 15);
}

// ---- depth

TEST(RenderDepth, EitherOrderGivesTheSameBytes) {
  std::vector<uint8_t> colour[2];
  std::vector<uint16_t> depth[2];
  for (int order = 0; order < 2; ++order) {
    Scene s;
    KIT_MATERIAL* a = kit_test::make_material("a", KIT_MATERIAL_LIT | KIT_MATERIAL_SMOOTH, 2);
    KIT_MATERIAL* b = kit_test::make_material("b", KIT_MATERIAL_LIT, 3);
    KIT_MATRIX34 turn;
    kit_matrix34_rotate_x(&turn, 60000);
    s.add_light(turn);
    KIT_MODEL* ma = kit_test::make_cube("a", 1.5f, a);
    KIT_MODEL* mb = kit_test::make_cube("b", 1.2f, b);
    KIT_ACTOR* first = s.add_model(order ? mb : ma, order ? 0.7f : -0.5f, 0, order ? -6.5f : -6);
    KIT_ACTOR* second = s.add_model(order ? ma : mb, order ? -0.5f : 0.7f, 0, order ? -6 : -6.5f);
    kit_matrix34_pre_rotate_y(&(order ? first : second)->m_Matrix, 7000);
    kit_matrix34_pre_rotate_x(&(order ? second : first)->m_Matrix, 3000);
    ASSERT_EQ(s.render(), 0);
    colour[order] = s.colour;
    depth[order] = s.depth;
  }
  EXPECT_TRUE(colour[0] == colour[1]);
  EXPECT_TRUE(depth[0] == depth[1]);
}

TEST(RenderDepth, TiesKeepTheFirst) {
  for (int order = 0; order < 2; ++order) {
    Scene s;
    KIT_MATERIAL* red = kit_test::make_material("red", 0, 1);
    KIT_MATERIAL* green = kit_test::make_material("green", 0, 2);
    KIT_MODEL* p = kit_test::make_quad("p", 2, 2, red);
    KIT_MODEL* q = kit_test::make_quad("q", 2, 2, green);
    s.add_model(order ? q : p, 0, 0, -5);
    s.add_model(order ? p : q, 0, 0, -5);
    ASSERT_EQ(s.render(), 0);
    const uint8_t first = uint8_t((order ? 2 : 1) * 16 + 15);
    EXPECT_EQ(s.pixel(320, 240), first);
    EXPECT_EQ(s.count_not(kit_test::BACKGROUND), s.colour.size() - s.count_not(first));
  }
}

TEST(RenderDepth, DepthRunsFromHitherToYon) {
  // A quad facing the eye at distance d has depth 65534 (1/h - 1/d) /
  // (1/h - 1/y), exact at both planes; the scene never clears what it does
  // not draw.
  struct ROW {
    float distance;
    uint16_t depth;
    int tolerance;
  };
  const ROW rows[] = {{1.0f, 0, 0}, {1024.0f, 65534, 0}, {2.0f, 32799, 1}, {10.0f, 59038, 1}};
  for (const ROW& r : rows) {
    Scene s;
    s.add_model(kit_test::make_quad("q", 0.1f * r.distance, 0.1f * r.distance, nullptr), 0, 0, -r.distance);
    s.depth[0] = 1234;
    ASSERT_EQ(s.render(), 0);
    EXPECT_NEAR(s.depth_at(320, 240), r.depth, r.tolerance) << r.distance;
    EXPECT_EQ(s.depth[0], 1234);
  }
}

}  // namespace
