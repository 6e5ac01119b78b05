// Writes BR3D model files (one level of detail each, a member of
// spacegeo.iff) from a model built in code or read from its readable source.
//
// FORM BR3D holds, in this order: 3DNM the name (NUL-terminated), 3PVT the
// pivot (three s32), 3VTS and 3FCS the vertex and face counts (u16), 3FLG
// the model flags (u16), VERS the vertices (40-byte records), FACS the
// faces (36-byte records), FMTS one 32-byte material name a face (VERS,
// FACS and FMTS deflated), MATS the material count (u32), then one FORM
// BMAT a material: MNAM its name, MINF its 50 bytes of fields, and when
// named MSNM (shade table), MBNM (blend table), MCMP (colour map).
//
// The writer computes what the file stores beside the geometry: each face's
// unit normal (v1 - v0) x (v2 - v0) and plane distance, its three edge
// numbers (each pair of corners numbered once, in the order met), and each
// vertex normal, the mean of the normals of the faces that use the vertex
// and share the smoothing group of the first of them (flat faces, group 0,
// count alone).
//
// The readable source, one statement a line ('#' starts a comment):
//   name "NAME"                  the model's name
//   pivot X Y Z                  whole numbers
//   v X Y Z                      a vertex
//   vt S T                       map coordinates of the vertices in order
//                                (the n-th vt belongs to the n-th v; 0 0
//                                without one)
//   usemtl "MATERIAL"            the material of the faces that follow
//   s N                          their smoothing group (0 flat)
//   f A B C                      a face, vertex numbers from 1,
//                                counter-clockwise seen from its front
//   material "NAME"              starts a material, ended by `end`; inside:
//     ambient F, diffuse F, specular F, power F
//     flags [lit] [smooth] [two-sided] [textured] [blended]
//     transform A B C D E F      the map transform, rows of two
//     colour N, index BASE RANGE
//     shade "NAME", blend "NAME", map "NAME"
//   end
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

constexpr size_t BR3D_VERTEX_SIZE = 40;
constexpr size_t BR3D_FACE_SIZE = 36;
constexpr size_t BR3D_FACE_NAME_SIZE = 32;
constexpr size_t BR3D_MINF_SIZE = 50;
constexpr size_t BR3D_NAME_LIMIT = 35;  // characters of a model or material name
constexpr size_t BR3D_MAP_NAME_LIMIT = 31;

struct ModelMaterialSource {
  std::string name;
  float ambient = 0.0f, diffuse = 0.0f, specular = 0.0f, power = 0.0f;
  uint32_t flags = 0;  // the kit's material flags
  std::array<float, 6> transform{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  uint32_t colour = 0;
  uint8_t index_base = 0, index_range = 0;
  std::string shade, blend, map;  // pixelmap names, empty: none
};

struct ModelVertexSource {
  float x = 0, y = 0, z = 0;
  float s = 0, t = 0;
};

struct ModelFaceSource {
  uint16_t v[3] = {};  // from 0
  uint16_t smoothing = 0;
  std::string material;
};

struct ModelSource {
  std::string name;
  int32_t pivot[3] = {};
  uint16_t flags = 0;
  std::vector<ModelVertexSource> vertices;
  std::vector<ModelFaceSource> faces;
  std::vector<ModelMaterialSource> materials;
};

// The BR3D file. Throws std::invalid_argument for a model the format cannot
// hold (counts above 65535, a face naming a missing vertex, a name too long).
Bytes model_file(const ModelSource& model);

// The 40-byte vertex records, 36-byte face records and 32-byte names as the
// file holds them before deflating (the writer's own computations done).
Bytes model_vertex_records(const ModelSource& model);
Bytes model_face_records(const ModelSource& model);
Bytes model_face_names(const ModelSource& model);
Bytes model_minf(const ModelMaterialSource& material);

// Empty, with "line N: reason" in *error, when the source is malformed.
std::optional<ModelSource> parse_model_source(const std::string& text, std::string* error);

}  // namespace ves::tools
