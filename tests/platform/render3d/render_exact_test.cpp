// The renderer against double-precision references: texels, coverage of
// faces that share edges through clipping, and degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/render3d/scene_support.h"

namespace {

using kit_test::Scene;

// How far texture coordinate c lies from texel t of a texture n texels
// wide (wrapping): 0 inside [t, t + 1).
double texel_distance(double c, int t, int n) {
  double d = std::fmod(c - t, double(n));
  if (d < 0) d += n;  // c sits d texels after t's start
  if (d < 1.0) return 0.0;
  return std::fmin(d - 1.0, n - d);
}

TEST(RenderExact, TexelsWithinAQuarterOfTheTrueOnes) {
  // A 16 x 15 texture whose texel (x, y) holds x + 16 y, on a quad seen at
  // steep angles, unlit and without a shade table: each pixel shows its
  // texel.
  // Whole faces (divided every 8 pixels or fewer) and small ones (drawn
  // affine where that is as good).
  struct VIEW {
    KIT_EULER turn;
    float distance;
    int cells;  // 0: one quad of two faces
  };
  const VIEW views[] = {{{49500, 0, 0}, 8, 0},    {{52000, 3000, 1500}, 6, 0}, {{0, 15500, 4000}, 5, 0},
                        {{3000, 2000, 0}, 3, 0},   {{50500, 0, 0}, 7, 40},      {{0, 14000, 2000}, 5, 40},
                        {{50500, 0, 0}, 7, 6},     {{0, 14000, 2000}, 5, 6}};
  for (const VIEW& view : views) {
    Scene s;
    KIT_MATERIAL* m = kit_test::make_material("tex", KIT_MATERIAL_TEXTURED | KIT_MATERIAL_TWO_SIDED, 0);
    m->m_pColourMap = kit_test::make_pixelmap("t.pix", 16, 15, [](int x, int y) { return x + 16 * y; });
    constexpr float HALF = 4, REPEAT = 3;
    KIT_MODEL* model = view.cells ? kit_test::make_grid("g", HALF, view.cells, m, REPEAT)
                                  : kit_test::make_quad("q", HALF, HALF, m, REPEAT);
    KIT_ACTOR* a = s.add_model(model, 0, -0.5f, -view.distance);
    KIT_MATRIX34 turn;
    kit_matrix34_from_euler(&turn, &view.turn);
    std::copy(&turn.m[0][0], &turn.m[3][0], &a->m_Matrix.m[0][0]);
    ASSERT_EQ(s.render(), 0);

    // The quad's plane in the camera frame: origin o, axes ex, ey.
    const double ox = a->m_Matrix.m[3][0], oy = a->m_Matrix.m[3][1], oz = a->m_Matrix.m[3][2];
    const float(&r)[4][3] = a->m_Matrix.m;
    const double f = 240.0 / std::tan(double(kit_test::FOV_55) * 3.14159265358979323846 / 65536.0);
    size_t drawn = 0;
    for (int y = 0; y < kit_test::HEIGHT; ++y)
      for (int x = 0; x < kit_test::WIDTH; ++x) {
        const uint8_t c = s.pixel(x, y);
        if (c == kit_test::BACKGROUND) continue;
        ++drawn;
        // The ray through the pixel centre meets the plane at o + a ex + b ey.
        const double d[3] = {(x + 0.5 - 320) / f, -(y + 0.5 - 240) / f, -1};
        // Solve o + a ex + b ey = t d by Cramer's rule.
        const double m3[3][3] = {{r[0][0], r[1][0], -d[0]}, {r[0][1], r[1][1], -d[1]}, {r[0][2], r[1][2], -d[2]}};
        const double rhs[3] = {-ox, -oy, -oz};
        auto det3 = [](const double q[3][3]) {
          return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
                 q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
        };
        const double det = det3(m3);
        double sol[2];
        for (int k = 0; k < 2; ++k) {
          double q[3][3];
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) q[i][j] = j == k ? rhs[i] : m3[i][j];
          sol[k] = det3(q) / det;
        }
        // Map coordinates of make_quad: s = (a / HALF + 1) / 2, t = (1 - b / HALF) / 2, times REPEAT.
        const double u = (sol[0] / HALF + 1) / 2 * REPEAT * 16, v = (1 - sol[1] / HALF) / 2 * REPEAT * 15;
        ASSERT_LE(texel_distance(u, c % 16, 16), 0.25) << "pixel " << x << "," << y << " u " << u;
        ASSERT_LE(texel_distance(v, c / 16, 15), 0.25) << "pixel " << x << "," << y << " v " << v;
      }
    EXPECT_GT(drawn, 10000u);
  }
}

TEST(RenderExact, SharedEdgesThroughClippingCoverOnce) {
  // A jittered floor grid running from behind the eye to far ahead and far
  // past both sides, so its faces are cut by the hither plane and the guard
  // band. Each triangle is drawn alone; every pixel below the horizon must
  // be covered by exactly one of them.
  constexpr int N = 8;
  float gx[N + 1][N + 1], gz[N + 1][N + 1];
  uint32_t seed = 99;
  auto jitter = [&] {
    seed = seed * 214013u + 2531011u;
    return float(int((seed >> 16) & 0x7FFF) % 1000 - 500) / 1000.0f;
  };
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i) {
      const bool edge = i == 0 || j == 0 || i == N || j == N;
      gx[j][i] = -3000 + 6000.0f * i / N + (edge ? 0 : 200 * jitter());
      const float t = float(j) / N;  // far rows spaced out, near rows close
      gz[j][i] = 50 - 3050 * t * t * t + (edge ? 0 : 3 * t * jitter());
    }
  Scene s;
  KIT_MATERIAL* m = kit_test::make_material("floor", 0, 2);
  std::vector<int> counts(size_t(s.width) * size_t(s.height), 0);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i)
      for (int half = 0; half < 2; ++half) {
        // Counter-clockwise seen from above.
        const int corners[2][3][2] = {{{j, i}, {j + 1, i + 1}, {j + 1, i}}, {{j, i}, {j, i + 1}, {j + 1, i + 1}}};
        KIT_MODEL* tri = kit_model_allocate("tri", 3, 1);
        for (int k = 0; k < 3; ++k) {
          const int r = corners[half][k][0], c = corners[half][k][1];
          tri->m_pVertices[k].m_Position = {gx[r][c], -2.0f, gz[r][c]};
        }
        tri->m_pFaces[0] = {{0, 1, 2}, {}, m, 0, 0, 0, {}, 0};
        kit_model_add(tri);
        KIT_ACTOR* a = s.add_model(tri, 0, 0, 0);
        s.clear();
        ASSERT_EQ(s.render(), 0);
        for (size_t p = 0; p < counts.size(); ++p) counts[p] += s.colour[p] != kit_test::BACKGROUND;
        kit_actor_free(a);
        kit_model_free(tri);
      }
  // The far edge (z = -3000) lies just below row 240.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const int n = counts[size_t(y) * size_t(s.width) + size_t(x)];
      ASSERT_LE(n, 1) << x << "," << y;
      if (y >= 242) {
        ASSERT_EQ(n, 1) << x << "," << y;
      }
    }
}

TEST(RenderExact, DegenerateAndHugeFacesDrawSafely) {
  // Nothing here may crash, overflow or read out of bounds; the sanitizer
  // build watches it. Each row is a triangle in the camera's frame.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 3e38f;
  const KIT_VECTOR3 rows[][3] = {
      {{-big, -big, -10}, {big, -big, -10}, {0, big, -10}},      // huge
      {{-1e9f, -1e9f, -5}, {1e9f, -1e9f, -5}, {0, 1e9f, -5}},    // far beyond the guard band
      {{-1e9f, 0, 1e9f}, {1e9f, 0, -1e9f}, {0, 1e9f, -1e9f}},    // through the eye's plane
      {{0, 0, -5}, {0, 0, -5}, {0, 0, -5}},                      // a point
      {{-1, -1, -5}, {0, 0, -5}, {1, 1, -5}},                    // a line
      {{-1, -1, -5}, {1, -1, -5}, {0, 1e-30f, -5}},              // tiny values
      {{-1, -1, -1e-7f}, {1, -1, -1e-7f}, {0, 1, -1e-7f}},       // at the eye
      {{-1, -1, -5}, {1, -1, -5}, {nan, 1, -5}},                 // not a number
      {{-1, -1, -5}, {inf, -1, -5}, {0, 1, -5}},                 // infinite
      {{-1, -1, -inf}, {1, -1, -5}, {0, 1, -5}},
      {{-1e6f, -1, -1.0001f}, {1e6f, -1, -1.0001f}, {0, 5, -0.9999f}},  // along the hither plane
      {{-4000, -1, -1023.99f}, {4000, -1, -1024.01f}, {0, 800, -1024}},  // along the yon plane
  };
  for (const auto& row : rows) {
    for (int style : {KIT_STYLE_FACES, KIT_STYLE_EDGES}) {
      Scene s;
      KIT_MATERIAL* m = kit_test::make_material(
          "m", KIT_MATERIAL_LIT | KIT_MATERIAL_SMOOTH | KIT_MATERIAL_TEXTURED | KIT_MATERIAL_TWO_SIDED, 1);
      m->m_pColourMap = kit_test::make_pixelmap("t.pix", 7, 5, [](int x, int y) { return x * y; });
      KIT_MATRIX34 turn;
      kit_matrix34_rotate_y(&turn, 12000);
      s.add_light(turn);
      KIT_MODEL* model = kit_model_allocate("bad", 3, 1);
      for (int k = 0; k < 3; ++k) {
        model->m_pVertices[k].m_Position = row[k];
        model->m_pVertices[k].m_Map = {row[k].x, row[k].y};
      }
      model->m_pFaces[0] = {{0, 1, 2}, {}, m, 0, 0, 0, {}, 0};
      kit_model_add(model);
      KIT_ACTOR* a = s.add_model(model, 0, 0, 0);
      a->m_Style = uint8_t(style);
      EXPECT_EQ(s.render(), 0);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const uint16_t d = s.depth_at(x, y);
          EXPECT_TRUE(d == 0xFFFF || d <= 65534);
        }
    }
  }
}

}  // namespace
