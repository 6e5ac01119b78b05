// The demo's 3D models and textures: spacegeo.iff, one low-poly member for
// every level of every row of the model table (fighters, freighters,
// carriers, stations, planets, missiles, bolts, debris, turret parts,
// flames and flashes), and spacetex.iff with the procedural textures, the
// frames of the effects' animation groups and the shade table, all on the
// colour ramps of the demo's space palette (demo_space_palette.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "space/resources/model_table.h"
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/space/demo_space_palette.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/space/model_writer.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace ves::demo {

namespace {

using tools::ModelMaterialSource;
using tools::ModelSource;

struct P3 {
  float x, y, z;
};

// Builds a model from convex parts: every face is turned to face away from
// its part's centre.
class Mesh {
 public:
  explicit Mesh(std::string name) { m_.name = std::move(name); }

  uint16_t vertex(P3 p, float s = 0, float t = 0) {
    m_.vertices.push_back({p.x, p.y, p.z, s, t});
    return uint16_t(m_.vertices.size() - 1);
  }
  void face(uint16_t a, uint16_t b, uint16_t c, const std::string& material, P3 centre, uint16_t smoothing = 0) {
    const auto& va = m_.vertices[a];
    const auto& vb = m_.vertices[b];
    const auto& vc = m_.vertices[c];
    const P3 u{vb.x - va.x, vb.y - va.y, vb.z - va.z}, v{vc.x - va.x, vc.y - va.y, vc.z - va.z};
    const P3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const P3 out{(va.x + vb.x + vc.x) / 3 - centre.x, (va.y + vb.y + vc.y) / 3 - centre.y,
                 (va.z + vb.z + vc.z) / 3 - centre.z};
    if (n.x * out.x + n.y * out.y + n.z * out.z < 0) std::swap(b, c);
    m_.faces.push_back({{a, b, c}, smoothing, material});
  }
  // A box of half sizes h around c.
  void box(P3 c, P3 h, const std::string& material) {
    uint16_t v[8];
    for (int i = 0; i < 8; ++i)
      v[i] = vertex({c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)},
                    float(i & 1), float((i >> 1) & 1));
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
      face(v[q[0]], v[q[1]], v[q[2]], material, c);
      face(v[q[0]], v[q[2]], v[q[3]], material, c);
    }
  }
  // A cone along -Z: n corners of radius r at z = c.z + l / 2, its tip at
  // c.z - l / 2; flattened to height r * squash.
  void cone(P3 c, float r, float l, int n, const std::string& material, float squash = 1.0f) {
    const uint16_t tip = vertex({c.x, c.y, c.z - l / 2}, 0.5f, 0.0f);
    const uint16_t back = vertex({c.x, c.y, c.z + l / 2}, 0.5f, 1.0f);
    std::vector<uint16_t> ring;
    for (int i = 0; i < n; ++i) {
      const float a = float(i) * 6.2831853f / float(n);
      ring.push_back(vertex({c.x + r * std::cos(a), c.y + r * squash * std::sin(a), c.z + l / 2},
                            float(i) / float(n), 1.0f));
    }
    for (int i = 0; i < n; ++i) {
      face(tip, ring[size_t(i)], ring[size_t((i + 1) % n)], material, c);
      face(back, ring[size_t(i)], ring[size_t((i + 1) % n)], material, c);
    }
  }
  // A sphere: an icosahedron subdivided `levels` times, smooth.
  void sphere(P3 c, float r, int levels, const std::string& material) {
    const float g = 1.6180340f;
    std::vector<P3> pts = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                           {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    std::vector<std::array<int, 3>> tris = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int l = 0; l < levels; ++l) {
      std::vector<std::array<int, 3>> next;
      std::map<std::pair<int, int>, int> middles;  // shared by the two faces of an edge
      for (const auto& t : tris) {
        int mid[3];
        for (int k = 0; k < 3; ++k) {
          const int i = t[size_t(k)], j = t[size_t((k + 1) % 3)];
          const auto key = std::minmax(i, j);
          auto it = middles.find(key);
          if (it == middles.end()) {
            const P3 a = pts[size_t(i)], b = pts[size_t(j)];
            pts.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
            it = middles.emplace(key, int(pts.size()) - 1).first;
          }
          mid[k] = it->second;
        }
        next.push_back({t[0], mid[0], mid[2]});
        next.push_back({t[1], mid[1], mid[0]});
        next.push_back({t[2], mid[2], mid[1]});
        next.push_back({mid[0], mid[1], mid[2]});
      }
      tris = next;
    }
    std::vector<uint16_t> ids;
    for (const P3& p : pts) {
      const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      const P3 n{p.x / len, p.y / len, p.z / len};
      ids.push_back(vertex({c.x + r * n.x, c.y + r * n.y, c.z + r * n.z}, 0.5f + std::atan2(n.z, n.x) / 6.2831853f,
                           0.5f - std::asin(n.y) / 3.1415927f));
    }
    for (const auto& t : tris) face(ids[size_t(t[0])], ids[size_t(t[1])], ids[size_t(t[2])], material, c, 1);
  }
  // A flat square facing +Z (and, two-sided, -Z), half size h.
  void square(float h, const std::string& material) {
    const uint16_t a = vertex({-h, -h, 0}, 0, 1), b = vertex({h, -h, 0}, 1, 1), c = vertex({h, h, 0}, 1, 0),
                   d = vertex({-h, h, 0}, 0, 0);
    face(a, b, c, material, {0, 0, -1});
    face(a, c, d, material, {0, 0, -1});
  }
  ModelMaterialSource& material(const std::string& name, uint8_t base, uint8_t range, uint32_t flags) {
    m_.materials.push_back({});
    ModelMaterialSource& m = m_.materials.back();
    m.name = name;
    m.ambient = 0.25f;
    m.diffuse = 0.75f;
    m.flags = flags;
    m.index_base = base;
    m.index_range = range;
    return m;
  }
  ModelSource take() { return std::move(m_); }

 private:
  ModelSource m_;
};

constexpr uint32_t LIT = 0x01, SMOOTH = 0x02, TWO_SIDED = 0x04, TEXTURED = 0x08;

// A ramp's base index and its 16 shades.
uint8_t ramp(SPACE_RAMP r) { return uint8_t(space_ramp_base(r)); }

// The fighter of rows 1-18 and the small craft: a dart with wings; coarser
// levels drop the wings' detail and then all but a pyramid.
void craft(Mesh& m, const std::string& stem, int level, int model, float size) {
  const std::string hull = stem + "-HULL", trim = stem + "-TRIM";
  if (level == 0) {
    // Plates through the shade table, whose 16 rows are the lighting levels.
    ModelMaterialSource& plates = m.material(hull, 0, 16, LIT | TEXTURED);
    plates.map = "PLATE.pix";
    plates.shade = "SPACE.tab";
  } else {
    m.material(hull, ramp(model % 2 ? SPACE_RAMP::HULL : SPACE_RAMP::BLUE_HULL), 16, LIT);
  }
  m.material(trim, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
  const int sides = level == 0 ? 8 : level == 1 ? 5 : 3;
  m.cone({0, 0, 0}, size * 0.35f, size * 2.0f, sides, hull, 0.6f);
  if (level < 2) {
    m.box({0, 0, size * 0.45f}, {size * 0.8f, size * 0.05f, size * 0.3f}, trim);
    m.box({0, size * 0.25f, size * 0.6f}, {size * 0.05f, size * 0.25f, size * 0.2f}, trim);
  }
  if (level == 0) m.cone({0, size * 0.18f, -size * 0.2f}, size * 0.15f, size * 0.6f, 6, trim, 0.5f);
}

void freighter(Mesh& m, const std::string& stem, int level, float size) {
  const std::string hull = stem + "-HULL", cab = stem + "-CAB";
  m.material(hull, ramp(SPACE_RAMP::HULL), 16, LIT);
  m.material(cab, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
  m.box({0, 0, size * 0.3f}, {size * 0.5f, size * 0.4f, size * 0.9f}, hull);
  if (level < 2) m.box({0, size * 0.1f, -size * 0.8f}, {size * 0.3f, size * 0.25f, size * 0.3f}, cab);
  if (level == 0)
    for (int side : {-1, 1}) m.cone({float(side) * size * 0.55f, 0, size * 1.1f}, size * 0.12f, size * 0.3f, 6, cab);
}

void carrier(Mesh& m, const std::string& stem, int level, float size) {
  const std::string hull = stem + "-HULL", deck = stem + "-DECK";
  m.material(hull, ramp(SPACE_RAMP::BLUE_HULL), 16, LIT);
  m.material(deck, ramp(SPACE_RAMP::HULL), 16, LIT);
  m.box({0, 0, 0}, {size * 0.6f, size * 0.3f, size * 2.0f}, hull);
  if (level < 2) m.box({size * 0.35f, size * 0.55f, size * 0.5f}, {size * 0.12f, size * 0.25f, size * 0.3f}, deck);
  if (level == 0) {
    m.box({0, -size * 0.35f, -size * 1.2f}, {size * 0.9f, size * 0.05f, size * 0.6f}, deck);
    m.cone({0, 0, -size * 2.3f}, size * 0.3f, size * 0.6f, 8, hull);
  }
}

void station(Mesh& m, const std::string& stem, int level, float size, bool ring) {
  const std::string hull = stem + "-HULL", lights = stem + "-LIGHTS";
  m.material(hull, ramp(SPACE_RAMP::HULL), 16, LIT | SMOOTH);
  m.material(lights, ramp(SPACE_RAMP::FLAME), 16, 0);
  const int n = level == 0 ? 12 : level == 1 ? 8 : 6;
  if (ring) {
    for (int i = 0; i < n; ++i) {
      const float a = float(i) * 6.2831853f / float(n);
      m.box({size * std::cos(a), size * std::sin(a), 0}, {size * 0.2f, size * 0.2f, size * 0.15f}, hull);
    }
    return;
  }
  m.sphere({0, 0, 0}, size * 0.6f, level == 0 ? 1 : 0, hull);
  m.box({0, 0, 0}, {size * 1.2f, size * 0.08f, size * 0.08f}, hull);
  if (level < 2) m.box({0, 0, 0}, {size * 0.08f, size * 1.0f, size * 0.08f}, lights);
}

void planet(Mesh& m, const std::string& stem, int model) {
  const std::string surface = stem + "-SURFACE";
  m.material(surface, ramp(model % 2 ? SPACE_RAMP::PLANET_SEA : SPACE_RAMP::PLANET_SAND), 16, LIT | SMOOTH);
  m.sphere({0, 0, 0}, model == 124 ? 40.0f : 25.0f, 2, surface);
}

void small(Mesh& m, const std::string& stem, int model) {
  const std::string body = stem + "-BODY";
  if (model >= 33 && model <= 41) {  // bolts: bright, unlit
    m.material(body, ramp(SPACE_RAMP::FLAME) + 15, 0, 0);
    m.cone({0, 0, 0}, 0.15f, 1.5f, 3, body);
  } else if (model >= 42 && model <= 48) {  // debris
    m.material(body, ramp(SPACE_RAMP::HULL), 16, LIT);
    m.cone({0, 0, 0}, 0.6f + 0.1f * float(model - 42), 1.0f, 3, body);
  } else if (model == 49 || model == 50) {  // flames: animated frames
    m.material(body, 0, 0, TEXTURED | TWO_SIDED).map = model == 49 ? "FLX0000.pix" : "FLM0000.pix";
    m.cone({0, 0, 0}, 0.5f, 2.5f, 6, body);
  } else if (model == 57) {  // a light of the gate ring
    m.material(body, ramp(SPACE_RAMP::FLAME) + 12, 0, 0);
    m.box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, body);
  } else if (model == 59 || model == 98) {  // turret bases
    m.material(body, ramp(SPACE_RAMP::HULL), 16, LIT);
    m.box({0, 0, 0}, {0.8f, 0.3f, 0.8f}, body);
  } else if (model == 60 || model == 99) {  // turret barrels
    m.material(body, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
    m.box({0, 0.3f, -0.8f}, {0.12f, 0.12f, 0.9f}, body);
  } else if (model >= 126) {  // flashes: the first animation group
    m.material(body, 0, 0, TEXTURED | TWO_SIDED).map = "MK2-1.pix";
    m.square(3.0f, body);
  } else {  // missiles, mines and decoys
    m.material(body, ramp(SPACE_RAMP::RED_HULL), 16, LIT);
    m.cone({0, 0, 0}, 0.25f, model <= 30 ? 2.0f : 0.8f, model <= 30 ? 4 : 6, body);
  }
}

ModelSource demo_model(int32_t model, int32_t level) {
  const std::string file = model_table[model].m_Files[level];
  const std::string stem = file.substr(0, file.find('.'));
  Mesh m(stem);
  if (model >= 108 && model <= 116) planet(m, stem, model);
  else if (model == 124) planet(m, stem, model);
  else if (model >= 117 && model <= 123) station(m, stem, level, 30.0f, false);
  else if (model == 125) station(m, stem, level, 30.0f, true);
  else if (model >= 88 && model <= 95) carrier(m, stem, level, 12.0f);
  else if (model_table[model].m_nLevels == 1) small(m, stem, model);
  else if ((model >= 19 && model <= 21) || model % 5 == 0) freighter(m, stem, level, 5.0f);
  else craft(m, stem, level, model, model <= 18 ? 3.0f : 4.0f);
  return m.take();
}

// Textures: hull plates, and the frames of the three animation groups.
tools::PixelmapSource texture(int w, int h, const std::function<uint8_t(int, int)>& f) {
  tools::PixelmapSource pm;
  pm.row_bytes = uint16_t(w);
  pm.width = uint16_t(w);
  pm.height = uint16_t(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pm.pixels.push_back(f(x, y));
  return pm;
}

// A burst of frame k of n: a ring growing and fading on the flame ramp.
uint8_t burst(int x, int y, int k, int n, int base) {
  const float d = std::sqrt(float((x - 15) * (x - 15) + (y - 15) * (y - 15)));
  const float r = 3.0f + 12.0f * float(k) / float(n);
  const float v = std::max(0.0f, 1.0f - std::fabs(d - r) / 4.0f) * (1.0f - 0.6f * float(k) / float(n));
  return uint8_t(base + int(v * 15.0f));
}

void write_space_models(const Paths& paths) {
  std::vector<tools::BIGF_MEMBER> geo, tex;
  for (int32_t model = 1; model < MODEL_COUNT; ++model)
    for (int32_t level = 0; level < model_table[model].m_nLevels; ++level)
      geo.push_back({model_table[model].m_Files[level], tools::model_file(demo_model(model, level))});
  const int flame = space_ramp_base(SPACE_RAMP::FLAME), hull = space_ramp_base(SPACE_RAMP::HULL);
  tex.push_back({"PLATE.iff", tools::pixelmap_file(texture(32, 32, [hull](int x, int y) {
                   return uint8_t(hull + ((x % 16 == 0 || y % 16 == 0) ? 4 : 10 + ((x * 7 + y * 3) % 3)));
                 }))});
  for (int k = 0; k < 7; ++k)
    tex.push_back({"MK2-" + std::to_string(k + 1) + ".iff",
                   tools::pixelmap_file(texture(32, 32, [&](int x, int y) { return burst(x, y, k, 7, flame); }))});
  for (const char* group : {"FLX", "FLM"})
    for (int k = 0; k < 8; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%04d.iff", group, k);
      const int shift = group[2] == 'X' ? 0 : 4;
      tex.push_back({name, tools::pixelmap_file(texture(16, 16, [&](int x, int y) {
                       return uint8_t(flame + std::clamp(15 - (y + (x * 3 + k * 5 + shift) % 6) * 15 / 21, 0, 15));
                     }))});
    }
  tex.push_back({"SPACE.iff", tools::pixelmap_file(tools::shade_table(space_palette(), 16))});
  tools::write_file(paths.install + "/spacegeo.iff", tools::bigf_archive(geo));
  tools::write_file(paths.install + "/spacetex.iff", tools::bigf_archive(tex));
}

}  // namespace

DEMO_STEP(space_models, "space_models", write_space_models);

}  // namespace ves::demo
