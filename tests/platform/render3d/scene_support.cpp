/*
 * Sets up small in-memory scenes, builds the models and materials to put in them, and compares the
 * drawn picture with a stored PNG. A Scene comes first, because its constructor begins the kit
 * that the make functions allocate from and its destructor ends it. Tests then hang actors under
 * the root and call render, which draws into the colour and depth vectors. check_golden reads the
 * colour vector and compares palette indices, so the palette here only affects how a written
 * golden looks.
 */
#include "tests/platform/render3d/scene_support.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/common/png_image.h"

namespace kit_test {

namespace {

// 16 ramps of 16 shades from dark to full, each its own hue; entry 255 a
// dark blue background.
ves::tools::Palette6 test_palette() {
  static const uint8_t HUES[16][3] = {
      {63, 63, 63}, {63, 16, 16}, {16, 63, 16}, {16, 16, 63}, {63, 63, 16}, {16, 63, 63}, {63, 16, 63}, {63, 40, 16},
      {40, 63, 16}, {16, 40, 63}, {63, 16, 40}, {40, 16, 63}, {50, 50, 30}, {30, 50, 50}, {50, 30, 50}, {60, 50, 40},
  };
  // Shade k is the hue times (k + 2) / 17, so even the darkest is not black: a component of 63
  // starts at 7 for k = 0 and reaches 63 at k = 15.
  ves::tools::Palette6 p{};
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      for (int c = 0; c < 3; ++c) p[size_t(r * 16 + k) * 3 + size_t(c)] = uint8_t(HUES[r][c] * (k + 2) / 17);
  // Must follow the loop, which has just filled entry 255 as the brightest shade of ramp 15.
  p[255 * 3 + 0] = 2;
  p[255 * 3 + 1] = 4;
  p[255 * 3 + 2] = 12;
  return p;
}

}  // namespace

// The pixelmaps draw straight into the two vectors, so these must not be resized while the scene
// lives.
Scene::Scene(int w, int h) : width(w), height(h), colour(size_t(w) * size_t(h)), depth(size_t(w) * size_t(h)) {
  kit_begin();
  // These formats must agree with those of the two pixelmaps allocated below.
  BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
  colour_map = kit_pixelmap_allocate("colour", KIT_PIXELMAP_INDEX_8, uint16_t(w), uint16_t(h), colour.data(), 6);
  depth_map = kit_pixelmap_allocate("depth", KIT_PIXELMAP_DEPTH_16, uint16_t(w), uint16_t(h), depth.data(), 6);
  root = kit_actor_allocate(KIT_ACTOR_NONE);
  camera = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_CAMERA));
  KIT_CAMERA* c = kit_actor_camera(camera);
  c->m_FieldOfView = FOV_55;
  c->m_Aspect = 1.33f;
  c->m_Hither = 1.0f;
  c->m_Yon = 1024.0f;
  clear();
}

// Runs before the vectors are destroyed, so the pixels are still there while the kit shuts down.
Scene::~Scene() { kit_end(); }

// render does not call this, so a second render in the same scene draws over the first picture
// unless the test clears in between.
void Scene::clear() {
  std::fill(colour.begin(), colour.end(), BACKGROUND);
  std::fill(depth.begin(), depth.end(), uint16_t(0xFFFF));
}

// When the begin fails, its code is returned at once and neither the add nor the end is called.
int32_t Scene::render() {
  const int32_t r = BrZbSceneRender(root, camera, colour_map, depth_map);
  if (r != 0) return r;
  kit_zb_scene_add(root);
  kit_zb_scene_end();
  return 0;
}

KIT_ACTOR* Scene::add_light(const KIT_MATRIX34& turn) {
  KIT_ACTOR* light = kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_LIGHT));
  light->m_Matrix = turn;
  kit_light_enable(light);
  return light;
}

// Writes only the position, leaving the other rows as allocated for place to fill. The actor keeps
// a pointer to the model, so free the actor before the model.
KIT_ACTOR* Scene::add_model(KIT_MODEL* model, float x, float y, float z, KIT_ACTOR* parent) {
  KIT_ACTOR* a = kit_actor_add(parent ? parent : root, kit_actor_allocate(KIT_ACTOR_MODEL));
  a->m_pModel = model;
  a->m_Matrix.m[3][0] = x;
  a->m_Matrix.m[3][1] = y;
  a->m_Matrix.m[3][2] = z;
  return a;
}

size_t Scene::count_not(uint8_t value) const {
  size_t n = 0;
  for (uint8_t c : colour) n += c != value;
  return n;
}

// ramp must be 0 to 15, as 16 * 16 would wrap to 0 in the 8-bit base. Ramp 15 ends at 255, the
// background index, so its brightest shade would be counted as not drawn.
KIT_MATERIAL* make_material(const char* name, uint32_t flags, int ramp, float ambient, float diffuse) {
  KIT_MATERIAL* m = kit_material_allocate(name);
  m->m_Flags = flags;
  m->m_IndexBase = uint8_t(ramp * 16);
  m->m_IndexRange = 16;
  m->m_Ambient = ambient;
  m->m_Diffuse = diffuse;
  return kit_material_add(m);
}

// Corners are not shared between faces because each face needs its own map coordinates: corner (1,
// 1, 1) has (1, 0) on +Z, (0, 0) on +X and (1, 1) on +Y.
KIT_MODEL* make_cube(const char* name, float half, KIT_MATERIAL* material) {
  // Corners of each face, counter-clockwise seen from outside.
  static const int8_t FACES[6][4][3] = {
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      // +Z
      {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},  // -Z
      {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},      // +X
      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},  // -X
      {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},      // +Y
      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},  // -Y
  };
  static const float MAP[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  KIT_MODEL* model = kit_model_allocate(name, 24, 12);
  for (int f = 0; f < 6; ++f) {
    for (int k = 0; k < 4; ++k) {
      KIT_VERTEX& v = model->m_pVertices[f * 4 + k];
      v.m_Position = {FACES[f][k][0] * half, FACES[f][k][1] * half, FACES[f][k][2] * half};
      v.m_Map = {MAP[k][0], MAP[k][1]};
    }
    // Splits the face along the diagonal from corner 0 to corner 2, both halves keeping the
    // winding. Face 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
    const uint16_t b = uint16_t(f * 4);
    model->m_pFaces[f * 2] = {{b, uint16_t(b + 1), uint16_t(b + 2)}, {}, material, 0, 0, 0, {}, 0};
    model->m_pFaces[f * 2 + 1] = {{b, uint16_t(b + 2), uint16_t(b + 3)}, {}, material, 0, 0, 0, {}, 0};
  }
  return kit_model_add(model);
}

// The second map coordinate falls as y rises, so row 0 of the texture is at the top. A repeat of 4
// gives the lower left corner (0, 4), and the texture wraps four times each way.
KIT_MODEL* make_quad(const char* name, float w, float h, KIT_MATERIAL* material, float repeat) {
  KIT_MODEL* model = kit_model_allocate(name, 4, 2);
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float map[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    model->m_pVertices[k].m_Position = {corners[k][0] * w, corners[k][1] * h, 0};
    model->m_pVertices[k].m_Map = {map[k][0] * repeat, map[k][1] * repeat};
  }
  model->m_pFaces[0] = {{0, 1, 2}, {}, material, 0, 0, 0, {}, 0};
  model->m_pFaces[1] = {{0, 2, 3}, {}, material, 0, 0, 0, {}, 0};
  return kit_model_add(model);
}

// Cells share their corner vertices. cells must be at least 1, since it divides below, and at most
// 181: 182 would need 66248 faces, more than the 16-bit count holds.
KIT_MODEL* make_grid(const char* name, float half, int cells, KIT_MATERIAL* material, float repeat) {
  const int n = cells + 1;
  KIT_MODEL* model = kit_model_allocate(name, uint16_t(n * n), uint16_t(cells * cells * 2));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float s = float(i) / float(cells), t = float(j) / float(cells);
      model->m_pVertices[j * n + i].m_Position = {(2 * s - 1) * half, (2 * t - 1) * half, 0};
      model->m_pVertices[j * n + i].m_Map = {s * repeat, (1 - t) * repeat};
    }
  int f = 0;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Corners counter-clockwise from the lower left. With 2 cells a side n is 3, and the cell at
      // i = 0, j = 1 gets 3, 4, 7, 6.
      const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1), c = uint16_t(a + n + 1), d = uint16_t(a + n);
      model->m_pFaces[f++] = {{a, b, c}, {}, material, 0, 0, 0, {}, 0};
      model->m_pFaces[f++] = {{a, c, d}, {}, material, 0, 0, 0, {}, 0};
    }
  return kit_model_add(model);
}

std::string check_golden(const std::string& name, const Scene& scene) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(VES_SOURCE_DIR) / "tests" / "platform" / "render3d" / "golden" / (name + ".png");
  ves::tools::IndexedImage image{scene.width, scene.height, scene.colour};
  const char* update = std::getenv("VESSARION_UPDATE_GOLDEN");
  std::string error;
  // Only the exact value 1 rewrites. The result is then empty without any comparison, so a run in
  // this mode proves nothing about the picture.
  if (update && std::strcmp(update, "1") == 0) {
    if (!ves::tools::write_png_indexed(golden.string(), image, test_palette(), &error)) return error;
    return "";
  }
  const auto read = ves::tools::read_png(golden.string(), nullptr, 0, 0, &error);
  if (!read) return "no golden " + golden.string() + " (VESSARION_UPDATE_GOLDEN=1 makes it): " + error;
  // Checked before the loop, which uses the scene's size to index the golden. The loop then stops
  // at the first pixel that differs, row by row from the top.
  if (read->image.width != scene.width || read->image.height != scene.height) return "size differs from " + name;
  for (int y = 0; y < scene.height; ++y)
    for (int x = 0; x < scene.width; ++x)
      if (read->image.at(x, y) != scene.pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(scene.pixel(x, y)) +
               ", golden " + std::to_string(read->image.at(x, y)) + " in " + name;
  return "";
}

}  // namespace kit_test
