// Scenes for the 3D kit's tests: a 640x480 colour and depth target with a
// root, a camera and a light, small models (cube, quad, cone), materials on
// a fixed palette of 16 ramps of 16 shades, and the golden pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render3d/render3d.h"

namespace kit_test {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr KIT_ANGLE FOV_55 = 10012;  // 55 degrees, rounded to the nearest unit
constexpr uint8_t BACKGROUND = 255;

// The kit begun, the renderer started, a colour and a depth pixelmap over
// vectors, a root with a camera at the origin looking along -Z (55 degrees,
// hither 1, yon 1024) and nothing else. Ends the kit at destruction.
class Scene {
 public:
  explicit Scene(int width = WIDTH, int height = HEIGHT);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Colour BACKGROUND, depth 0xFFFF.
  void clear();
  // Begins the scene, adds the root, ends it; the result of the begin.
  int32_t render();
  // A directional light under the root, turned by the matrix, enabled.
  KIT_ACTOR* add_light(const KIT_MATRIX34& turn);
  KIT_ACTOR* add_model(KIT_MODEL* model, float x, float y, float z, KIT_ACTOR* parent = nullptr);

  uint8_t pixel(int x, int y) const { return colour[size_t(y) * size_t(width) + size_t(x)]; }
  uint16_t depth_at(int x, int y) const { return depth[size_t(y) * size_t(width) + size_t(x)]; }
  size_t count_not(uint8_t colour_value) const;

  int width, height;
  std::vector<uint8_t> colour;
  std::vector<uint16_t> depth;
  KIT_PIXELMAP* colour_map;
  KIT_PIXELMAP* depth_map;
  KIT_ACTOR* root;
  KIT_ACTOR* camera;
};

// A material on ramp r (index base 16 r, range 16), registered.
KIT_MATERIAL* make_material(const char* name, uint32_t flags, int ramp, float ambient = 0.2f, float diffuse = 0.8f);
// A cube of side 2 half centred on its origin, 24 vertices (4 a face, map
// coordinates 0-1 across each face), 12 faces of the material, registered.
KIT_MODEL* make_cube(const char* name, float half, KIT_MATERIAL* material);
// A quad in its XY plane facing +Z, from (-w, -h) to (w, h), map
// coordinates 0-1 (times repeat), two faces, registered.
KIT_MODEL* make_quad(const char* name, float w, float h, KIT_MATERIAL* material, float repeat = 1.0f);
// The same quad split into cells x cells squares of two faces each.
KIT_MODEL* make_grid(const char* name, float half, int cells, KIT_MATERIAL* material, float repeat = 1.0f);
// An 8-bit pixelmap filled by f(x, y).
template <typename F>
KIT_PIXELMAP* make_pixelmap(const char* name, int w, int h, F f) {
  KIT_PIXELMAP* pm = kit_pixelmap_allocate(name, KIT_PIXELMAP_INDEX_8, uint16_t(w), uint16_t(h), nullptr, 0);
  auto* p = static_cast<uint8_t*>(pm->m_pPixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * pm->m_RowBytes + x] = uint8_t(f(x, y));
  return pm;
}

inline size_t count_not_background(const Scene& s) { return s.count_not(BACKGROUND); }

// Compares the scene's colour pixels with tests/platform/render3d/golden/
// NAME.png (an 8-bit paletted PNG on the test palette). With
// VESSARION_UPDATE_GOLDEN=1 the golden is rewritten instead. Empty when
// equal, else what differs.
std::string check_golden(const std::string& name, const Scene& scene);

}  // namespace kit_test
