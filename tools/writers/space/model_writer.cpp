/*
 * Turns model sources into BR3D files, and parses the text form of such sources. The builders of
 * vertex and face records call check() before they follow any face index, then compute derived
 * data: smoothed vertex normals, shared edge numbers and face planes. model_file() gathers their
 * deflated output with the counts, names and materials into one IFF form. parse_model_source()
 * ends with the same check(), so a source it returns already keeps the limits the writer enforces.
 */
#include "tools/writers/space/model_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "tools/common/table_source.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

namespace {

struct VEC {
  double x = 0, y = 0, z = 0;
};

VEC position(const ModelVertexSource& v) { return {v.x, v.y, v.z}; }
VEC sub(VEC a, VEC b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
VEC cross(VEC a, VEC b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(VEC a, VEC b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero-length vector stays zero instead of dividing by zero; degenerate faces and vertices
// without faces rely on this.
VEC unit(VEC a) {
  const double l = std::sqrt(dot(a, a));
  return l > 0 ? VEC{a.x / l, a.y / l, a.z / l} : VEC{};
}

// Model records are small: a small window packs them as well, and quickly.
Bytes deflated(const Bytes& data) { return deflate_chunk(data, 9, data.size() <= 4096 ? 12 : 15); }

// Narrows to float and stores its bit pattern. Returning the writer lets calls nest, the innermost
// value being written first.
ByteWriter& f32(ByteWriter& w, double v) { return w.le32(std::bit_cast<uint32_t>(float(v))); }

// Throws std::invalid_argument for a model that breaks a limit. The 65535 limits match the 16-bit
// counts and vertex indices written later.
void check(const ModelSource& m) {
  if (m.name.size() > BR3D_NAME_LIMIT) throw std::invalid_argument("model name too long: " + m.name);
  if (m.vertices.size() > 65535 || m.faces.size() > 65535) throw std::invalid_argument("too many vertices or faces");
  for (const ModelFaceSource& f : m.faces) {
    for (uint16_t v : f.v)
      if (v >= m.vertices.size()) throw std::invalid_argument("a face names a missing vertex in " + m.name);
    if (f.material.size() >= BR3D_FACE_NAME_SIZE) throw std::invalid_argument("face material name too long");
  }
  for (const ModelMaterialSource& mat : m.materials) {
    if (mat.name.size() > BR3D_NAME_LIMIT) throw std::invalid_argument("material name too long: " + mat.name);
    for (const std::string* n : {&mat.shade, &mat.blend, &mat.map})
      if (n->size() > BR3D_MAP_NAME_LIMIT) throw std::invalid_argument("map name too long: " + *n);
  }
}

// The winding sets the direction: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Indices must
// have passed check().
VEC face_normal(const ModelSource& m, const ModelFaceSource& f) {
  const VEC a = position(m.vertices[f.v[0]]);
  return unit(cross(sub(position(m.vertices[f.v[1]]), a), sub(position(m.vertices[f.v[2]]), a)));
}

}  // namespace

Bytes model_vertex_records(const ModelSource& m) {
  check(m);
  // The smoothing group of the first face met at each vertex, and the sum of
  // the normals of the faces of that group there.
  std::vector<int32_t> group(m.vertices.size(), -1);
  std::vector<VEC> sum(m.vertices.size());
  for (const ModelFaceSource& f : m.faces) {
    const VEC n = face_normal(m, f);
    for (uint16_t v : f.v) {
      // -1 means no face yet. Faces of groups 2, 2 and 5 met in that order at one vertex leave the
      // sum of the first two. In group 0 the first face alone counts, so its normal is kept
      // unsmoothed.
      if (group[v] < 0) group[v] = f.smoothing;
      else if (group[v] != f.smoothing || f.smoothing == 0) continue;
      // Face normals have unit length, so large and small faces weigh the same.
      sum[v] = {sum[v].x + n.x, sum[v].y + n.y, sum[v].z + n.z};
    }
  }
  ByteWriter w;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const ModelVertexSource& v = m.vertices[i];
    f32(f32(f32(w, v.x), v.y), v.z);
    f32(f32(w, v.s), v.t);
    w.u8(0).u8(0).u8(0).u8(0);  // colour index, red, green, blue
    w.le16(0).fill(2);          // two bytes, two of padding
    const VEC n = unit(sum[i]);
    f32(f32(f32(w, n.x), n.y), n.z);
  }
  return w.take();
}

Bytes model_face_records(const ModelSource& m) {
  check(m);
  // Edges are numbered from 0 in order of first appearance, keyed with the smaller vertex first so
  // that both directions share a number. Faces 0 1 2 and 2 1 3 get edges 0 1 2 and 1 3 4.
  std::map<std::pair<uint16_t, uint16_t>, uint16_t> edges;
  ByteWriter w;
  for (const ModelFaceSource& f : m.faces) {
    for (uint16_t v : f.v) w.le16(v);
    for (int k = 0; k < 3; ++k) {
      const uint16_t a = f.v[k], b = f.v[(k + 1) % 3];
      const auto key = std::minmax(a, b);
      auto it = edges.emplace(key, uint16_t(edges.size())).first;
      w.le16(it->second);
    }
    w.le32(0);  // the material, filled in at load
    w.le16(f.smoothing).u8(0).u8(0);
    const VEC n = face_normal(m, f);
    f32(f32(f32(w, n.x), n.y), n.z);
    // The plane's distance term: n dot p has this value for each point p of the plane, so any
    // corner would do.
    f32(w, dot(n, position(m.vertices[f.v[0]])));
  }
  return w.take();
}

Bytes model_face_names(const ModelSource& m) {
  check(m);
  ByteWriter w;
  // One fixed-size entry a face, in the order of the face records, so that the index ties the two
  // together.
  for (const ModelFaceSource& f : m.faces) w.fixed_text(f.material, BR3D_FACE_NAME_SIZE);
  return w.take();
}

Bytes model_minf(const ModelMaterialSource& mat) {
  ByteWriter w;
  f32(f32(f32(f32(w, mat.ambient), mat.diffuse), mat.specular), mat.power);
  w.le32(mat.flags);
  for (float t : mat.transform) f32(w, t);
  w.le32(mat.colour).u8(mat.index_base).u8(mat.index_range);
  return w.take();
}

Bytes model_file(const ModelSource& m) {
  check(m);
  IffWriter w;
  w.begin_form("BR3D");
  w.chunk("3DNM", ByteWriter().zstring(m.name).take());
  w.begin_chunk("3PVT").le32(uint32_t(m.pivot[0])).le32(uint32_t(m.pivot[1])).le32(uint32_t(m.pivot[2]));
  w.end_chunk();
  // Counts go in undeflated chunks ahead of the records they describe.
  w.chunk("3VTS", ByteWriter().le16(uint32_t(m.vertices.size())).take());
  w.chunk("3FCS", ByteWriter().le16(uint32_t(m.faces.size())).take());
  w.chunk("3FLG", ByteWriter().le16(m.flags).take());
  w.chunk("VERS", deflated(model_vertex_records(m)));
  w.chunk("FACS", deflated(model_face_records(m)));
  w.chunk("FMTS", deflated(model_face_names(m)));
  w.chunk("MATS", ByteWriter().le32(uint32_t(m.materials.size())).take());
  for (const ModelMaterialSource& mat : m.materials) {
    w.begin_form("BMAT");
    w.chunk("MNAM", ByteWriter().zstring(mat.name).take());
    w.chunk("MINF", model_minf(mat));
    if (!mat.shade.empty()) w.chunk("MSNM", ByteWriter().zstring(mat.shade).take());
    if (!mat.blend.empty()) w.chunk("MBNM", ByteWriter().zstring(mat.blend).take());
    if (!mat.map.empty()) w.chunk("MCMP", ByteWriter().zstring(mat.map).take());
    w.end_form();
  }
  w.end_form();
  return w.finish();
}

// Reads one statement a line. Between material and end, lines belong to that material; elsewhere
// usemtl and s set the material name and smoothing group that later faces copy, starting from an
// empty name and group 0.
std::optional<ModelSource> parse_model_source(const std::string& text, std::string* error) {
  auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  ModelSource m;
  std::string material;
  uint16_t smoothing = 0;
  // vt lines are matched to vertices by count, not position: the first vt belongs to vertex 0, the
  // second to vertex 1.
  size_t next_map = 0;
  // Points into m.materials, which grows only while this is null, so reallocation cannot leave it
  // dangling.
  ModelMaterialSource* open = nullptr;
  static const std::pair<const char*, uint32_t> FLAG_WORDS[] = {
      {"lit", 0x01}, {"smooth", 0x02}, {"two-sided", 0x04}, {"textured", 0x08}, {"blended", 0x10}};
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (open) {
      if (c.accept("end")) open = nullptr;
      else if (c.accept("ambient")) c.number("ambient", 0, 1, &open->ambient);
      else if (c.accept("diffuse")) c.number("diffuse", 0, 1, &open->diffuse);
      else if (c.accept("specular")) c.number("specular", 0, 1, &open->specular);
      else if (c.accept("power")) c.number("power", 0, 1000, &open->power);
      else if (c.accept("flags")) {
        // Words add bits, so lit textured sets 0x01 | 0x08 = 0x09; further flags lines add to
        // these.
        while (!c.at_end()) {
          bool known = false;
          for (const auto& [word, bit] : FLAG_WORDS)
            if (c.accept(word)) open->flags |= bit, known = true;
          if (!known) {
            c.fail("unknown material flag");
            break;
          }
        }
      } else if (c.accept("transform")) {
        for (float& t : open->transform) c.number("transform", -1e6, 1e6, &t);
      } else if (c.accept("colour")) c.integer("colour", 0, 0xFFFFFFFFLL, &open->colour);
      else if (c.accept("index")) {
        c.integer("index base", 0, 255, &open->index_base);
        c.integer("index range", 0, 255, &open->index_range);
      } else if (c.accept("shade")) c.text("shade table", &open->shade);
      else if (c.accept("blend")) c.text("blend table", &open->blend);
      else if (c.accept("map")) c.text("colour map", &open->map);
      else c.fail("unknown material statement");
    } else if (c.accept("name")) {
      c.text("name", &m.name);
    } else if (c.accept("pivot")) {
      for (int32_t& p : m.pivot) c.integer("pivot", INT32_MIN, INT32_MAX, &p);
    } else if (c.accept("v")) {
      ModelVertexSource v;
      c.number("x", -1e6, 1e6, &v.x);
      c.number("y", -1e6, 1e6, &v.y);
      c.number("z", -1e6, 1e6, &v.z);
      m.vertices.push_back(v);
    } else if (c.accept("vt")) {
      float s = 0, t = 0;
      c.number("s", -1e6, 1e6, &s);
      c.number("t", -1e6, 1e6, &t);
      if (next_map >= m.vertices.size()) c.fail("vt without its vertex");
      else m.vertices[next_map].s = s, m.vertices[next_map++].t = t;
    } else if (c.accept("usemtl")) {
      c.text("material", &material);
    } else if (c.accept("s")) {
      c.integer("smoothing group", 0, 65535, &smoothing);
    } else if (c.accept("f")) {
      ModelFaceSource f;
      // Source indices start at 1: f 1 2 3 stores 0, 1, 2. The upper bound is the number of
      // vertices read so far, so a face must come after its corners.
      for (uint16_t& v : f.v) {
        int64_t n = 0;
        if (c.integer("vertex", 1, int64_t(m.vertices.size()), &n)) v = uint16_t(n - 1);
      }
      f.smoothing = smoothing;
      f.material = material;
      m.faces.push_back(f);
    } else if (c.accept("material")) {
      m.materials.emplace_back();
      open = &m.materials.back();
      c.text("material name", &open->name);
    } else {
      c.fail("unknown statement");
    }
    c.end();
    // Statement results are mostly ignored above, so this is where a failure ends the parse; the
    // half-built model is dropped.
    if (!c.ok()) return fail(c.error());
  }
  if (open) return fail("end of source: material " + open->name + " without end");
  if (m.name.empty()) return fail("end of source: no name");
  try {
    check(m);
  } catch (const std::invalid_argument& e) {
    return fail(std::string("end of source: ") + e.what());
  }
  return m;
}

}  // namespace ves::tools
