// Pictures the renderer must keep drawing byte for byte.
#include <gtest/gtest.h>

#include "tests/platform/render3d/scene_support.h"

namespace {

using kit_test::Scene;

// Angles count 65536 to a full turn, as FOV_55 shows with 10012 for 55 degrees, so 49152 here is
// 270 degrees and 61000 about 335, or 25 degrees back from zero.
KIT_MATRIX34 euler(KIT_ANGLE a, KIT_ANGLE b, KIT_ANGLE c) {
  KIT_MATRIX34 m;
  const KIT_EULER e{a, b, c};
  kit_matrix34_from_euler(&m, &e);
  return m;
}

// A light from the upper left, in front.
KIT_ACTOR* key_light(Scene& scene) { return scene.add_light(euler(61000, 58000, 0)); }

// Turns an actor that add_model has already put in place. The whole matrix is overwritten, so row
// 3, the position, is saved first and written back; whatever row 3 of the turn holds is dropped.
// Calling it again replaces the earlier turn and does not add to it.
void place(KIT_ACTOR* actor, const KIT_MATRIX34& turn) {
  const KIT_VECTOR3 t{actor->m_Matrix.m[3][0], actor->m_Matrix.m[3][1], actor->m_Matrix.m[3][2]};
  actor->m_Matrix = turn;
  actor->m_Matrix.m[3][0] = t.x;
  actor->m_Matrix.m[3][1] = t.y;
  actor->m_Matrix.m[3][2] = t.z;
}

// A checker of two ramps, texel (x, y) brighter toward the corner.
KIT_PIXELMAP* checker(const char* name) {
  // The ramp part (x + y) / 2 runs from 0 to 15, so each square stays inside one 16-colour ramp:
  // 32 to 47 or 80 to 95. Texel (5, 2) lies in an odd square and gets 32 + 3 = 35. No texel
  // reaches 255, the background index.
  return kit_test::make_pixelmap(name, 16, 16, [](int x, int y) { return ((x / 4 + y / 4) % 2 ? 32 : 80) + (x + y) / 2; });
}

// 32 shades (rows) of the 256 colours: row r darkens each colour's ramp.
KIT_PIXELMAP* shade_table(const char* name) {
  // The high four bits keep the ramp and only the low four are scaled, so a shaded colour never
  // changes hue. Row 31 leaves colours as they are; row 15 turns 0x2F into 0x27, as 15 * 16 / 32
  // is 7.
  return kit_test::make_pixelmap(name, 256, 32, [](int x, int r) { return (x & 0xF0) | ((x & 15) * (r + 1) / 32); });
}

TEST(RenderGolden, LitCube) {
  Scene s;
  key_light(s);
  KIT_MATERIAL* red = kit_test::make_material("red", KIT_MATERIAL_LIT, 1);
  place(s.add_model(kit_test::make_cube("cube", 1, red), 0, 0, -5), euler(3000, 5000, 0));
  // An ASSERT, so that a scene that fails to begin ends the test before check_golden, which in
  // update mode would save the undrawn picture as the golden.
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("lit_cube", s), "");
}

TEST(RenderGolden, TexturedQuadAtASteepAngle) {
  Scene s;
  // Built by hand because add_light leaves the type alone. The lamp hangs 2 above the floor's
  // height at z = -6, and its linear term of 0.1 makes the light fall off along the floor.
  KIT_ACTOR* lamp = kit_actor_add(s.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_actor_light(lamp)->m_Type = KIT_LIGHT_POINT;
  kit_actor_light(lamp)->m_Linear = 0.1f;
  lamp->m_Matrix.m[3][1] = 1.0f;
  lamp->m_Matrix.m[3][2] = -6.0f;
  kit_light_enable(lamp);
  KIT_MATERIAL* m = kit_test::make_material(
      "floor", KIT_MATERIAL_LIT | KIT_MATERIAL_SMOOTH | KIT_MATERIAL_TEXTURED | KIT_MATERIAL_TWO_SIDED, 0, 0.1f, 1.0f);
  // One step for each of the 32 rows of the shade table, in place of the 16 colours of a ramp that
  // make_material sets.
  m->m_IndexRange = 32;
  m->m_pColourMap = checker("checker.pix");
  m->m_pShadeTable = shade_table("shade.tab");
  // A floor 1 below the eye, from z = -2 to -30.
  KIT_ACTOR* floor = s.add_model(kit_test::make_quad("floor", 3, 14, m, 4), 0, -1, -16);
  // 152 units short of 49152, so the floor is tilted a little under one degree from level.
  place(floor, euler(49000, 0, 0));
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("textured_quad_steep", s), "");
}

// Cubes a and b run into each other: their centres are about 1.5 apart and their half sides are
// 1.5 and 1.2. The line where they meet crosses faces, so it comes out right only if depth is
// compared pixel by pixel. The smallest cube is nearest to the eye but added last.
TEST(RenderGolden, OverlappingModels) {
  Scene s;
  key_light(s);
  KIT_MATERIAL* green = kit_test::make_material("green", KIT_MATERIAL_LIT | KIT_MATERIAL_SMOOTH, 2);
  KIT_MATERIAL* blue = kit_test::make_material("blue", KIT_MATERIAL_LIT, 3);
  KIT_MATERIAL* yellow = kit_test::make_material("yellow", KIT_MATERIAL_LIT, 4, 0.3f, 0.7f);
  place(s.add_model(kit_test::make_cube("a", 1.5f, green), -0.8f, 0, -7), euler(0, 6000, 2000));
  place(s.add_model(kit_test::make_cube("b", 1.2f, blue), 0.6f, 0.3f, -7.5f), euler(5000, 0, 7000));
  place(s.add_model(kit_test::make_cube("c", 0.5f, yellow), 0.2f, -0.6f, -4.5f), euler(9000, 9000, 0));
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("overlapping_models", s), "");
}

TEST(RenderGolden, ModelThroughTheHitherPlane) {
  Scene s;
  key_light(s);
  KIT_MATERIAL* cyan = kit_test::make_material("cyan", KIT_MATERIAL_LIT, 5);
  KIT_MATERIAL* grey = kit_test::make_material("grey", KIT_MATERIAL_LIT | KIT_MATERIAL_TWO_SIDED, 0);
  // A cube whose front corner lies behind the hither plane, and a floor
  // running under the eye from behind it.
  place(s.add_model(kit_test::make_cube("cube", 1, cyan), 0.9f, 0.2f, -1.6f), euler(4000, 8000, 0));
  // A half length of 20 about z = -15 puts the ends at z = 5 and z = -35, so the floor crosses the
  // hither plane at z = -1. The turn of 49152 lays it level.
  place(s.add_model(kit_test::make_quad("floor", 4, 20, grey), 0, -1.5f, -15), euler(49152, 0, 0));
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("through_hither", s), "");
}

TEST(RenderGolden, ModelAcrossAllScreenEdges) {
  Scene s;
  KIT_MATERIAL* m = kit_test::make_material("wall", KIT_MATERIAL_TEXTURED, 0);
  m->m_pColourMap = checker("checker.pix");
  // Reaches far past the guard band on every side.
  place(s.add_model(kit_test::make_quad("wall", 60, 60, m, 30), 0, 0, -3), euler(0, 3000, 5000));
  ASSERT_EQ(s.render(), 0);
  // The wall is unlit and its texels end at 95, so a pixel still at 255 was not drawn. This
  // catches a hole even while the golden is being rewritten.
  EXPECT_EQ(kit_test::count_not_background(s), size_t(kit_test::WIDTH * kit_test::HEIGHT));
  EXPECT_EQ(kit_test::check_golden("across_edges", s), "");
}

TEST(RenderGolden, EdgesStyle) {
  Scene s;
  key_light(s);
  KIT_MATERIAL* white = kit_test::make_material("white", KIT_MATERIAL_LIT, 0);
  KIT_MATERIAL* red = kit_test::make_material("red", KIT_MATERIAL_LIT, 1);
  KIT_ACTOR* wire = s.add_model(kit_test::make_cube("wire", 1.2f, white), 0, 0, -5);
  place(wire, euler(3000, 5000, 0));
  // The style is set on the actor, so the other cube still draws as faces. place writes only the
  // matrix and would not disturb it.
  wire->m_Style = KIT_STYLE_EDGES;
  // A solid cube through it hides the edges behind its faces.
  place(s.add_model(kit_test::make_cube("solid", 0.8f, red), 0.5f, 0.2f, -5), euler(0, 8000, 3000));
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("edges_style", s), "");
}

TEST(RenderGolden, ManySmallFaces) {
  Scene s;
  key_light(s);
  // A second light besides the key light, at z = -6 between the eye and the models, which start at
  // z = -10.
  KIT_ACTOR* lamp = kit_actor_add(s.root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  kit_actor_light(lamp)->m_Type = KIT_LIGHT_POINT;
  kit_actor_light(lamp)->m_Linear = 0.05f;
  lamp->m_Matrix.m[3][2] = -6.0f;
  kit_light_enable(lamp);
  // Faces of one to a few dozen pixels in every kind of material.
  const uint32_t lit_textured = KIT_MATERIAL_LIT | KIT_MATERIAL_TEXTURED;
  KIT_MATERIAL* kinds[6] = {
      kit_test::make_material("smooth plates", lit_textured | KIT_MATERIAL_SMOOTH, 0),
      kit_test::make_material("flat plates", lit_textured, 0),
      kit_test::make_material("smooth", KIT_MATERIAL_LIT | KIT_MATERIAL_SMOOTH, 2),
      kit_test::make_material("flat", KIT_MATERIAL_LIT, 3),
      kit_test::make_material("sheet", KIT_MATERIAL_TEXTURED | KIT_MATERIAL_TWO_SIDED, 0),
      kit_test::make_material("bright", 0, 5),
  };
  KIT_PIXELMAP* texture = checker("checker.pix");
  KIT_PIXELMAP* shade = shade_table("shade.tab");
  for (KIT_MATERIAL* m : kinds) {
    // Textured kinds step through the 32 shade rows, plain ones through the 16 colours of their
    // ramp. Unlit kinds get no shade table.
    m->m_IndexRange = m->m_Flags & KIT_MATERIAL_TEXTURED ? 32 : 16;
    m->m_pColourMap = texture;
    m->m_pShadeTable = m->m_Flags & KIT_MATERIAL_LIT ? shade : nullptr;
  }
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 12; ++i) {
      // k numbers the 108 models and picks everything about them. As 6 is even, k % 6 and k % 2
      // agree: odd kinds are always cubes and even kinds always grids, so reordering kinds changes
      // which shapes a material is seen on.
      const int k = i + 12 * j;
      KIT_MATERIAL* m = kinds[k % 6];
      const float z = -10.0f - 4.0f * float(k % 7);
      // Position and size both grow with -z / 15, so each model keeps its place and rough size on
      // screen at any depth. Neighbours stand about 31 pixels apart and a cube's side is about 12
      // pixels, while z varies from -10 to -34.
      const float x = (-5.5f + float(i)) * -z / 15.0f, y = (-4.0f + float(j)) * -z / 15.0f;
      KIT_MODEL* model = k % 2 ? kit_test::make_cube("cube", 0.2f * -z / 15.0f, m)
                               : kit_test::make_grid("grid", 0.3f * -z / 15.0f, 2 + k % 5, m, 2.0f);
      place(s.add_model(model, x, y, z),
            euler(KIT_ANGLE(k * 5300), KIT_ANGLE(k * 7700), KIT_ANGLE(k * 2900)));
    }
  ASSERT_EQ(s.render(), 0);
  EXPECT_EQ(kit_test::check_golden("many_small_faces", s), "");
}

}  // namespace
