// A builder of the demo's low-poly models from convex parts (boxes, cones,
// spheres, squares), each face turned away from its part's centre, and the
// model the demo writes for a level of a row of the model table.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/writers/space/model_writer.h"

namespace ves::demo {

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
  tools::ModelMaterialSource& material(const std::string& name, uint8_t base, uint8_t range, uint32_t flags) {
    m_.materials.push_back({});
    tools::ModelMaterialSource& m = m_.materials.back();
    m.name = name;
    m.ambient = 0.25f;
    m.diffuse = 0.75f;
    m.flags = flags;
    m.index_base = base;
    m.index_range = range;
    return m;
  }
  tools::ModelSource take() { return std::move(m_); }

 private:
  tools::ModelSource m_;
};

// The spacegeo.iff member of the level of model table row `model`.
tools::ModelSource demo_model(int32_t model, int32_t level);

}  // namespace ves::demo
