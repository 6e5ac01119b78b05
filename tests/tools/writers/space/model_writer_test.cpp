// The BR3D and BRPM writers: record layouts field by field, the normals,
// planes and edges they compute, the model source, and the tables made
// from a palette.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/data/byte_order.h"
#include "tools/writers/space/model_writer.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::ModelSource;

// The bits are copied with memcpy because reading the bytes through a float pointer would break
// the aliasing and alignment rules. Four bytes must be left from the given offset on.
float f32(const Bytes& b, size_t at) {
  const uint32_t u = ves::read_le32(&b[at]);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// A ridge: two faces meeting at an angle, sharing the edge 0-1; vertex 4
// belongs to a third, flat face only.
ModelSource ridge() {
  ModelSource m;
  m.name = "RIDGE";
  // Only vertex 0 gives map coordinates after its position; the others leave them at their
  // defaults.
  m.vertices = {{0, 0, 0, 0.25f, 0.5f}, {0, 0, -2}, {1, 1, 0}, {-1, 1, 0}, {5, 5, 5}};
  // A face is its three corners, its smoothing group and its material. The second face runs along
  // the shared edge as 1-0, against the first face's 0-1, which is what the edge test needs. Group
  // 0 marks the flat face, which also touches vertices 0 and 2, so a writer that ignored groups
  // would bend their normals.
  m.faces = {{{0, 1, 2}, 1, "A"}, {{1, 0, 3}, 1, "B"}, {{0, 4, 2}, 0, "C"}};
  return m;
}

TEST(ModelWriter, VertexRecordsHoldTheFieldsAndSmoothedNormals) {
  const Bytes v = ves::tools::model_vertex_records(ridge());
  ASSERT_EQ(v.size(), 5 * ves::tools::BR3D_VERTEX_SIZE);
  // Layout of vertex 0: position 0-11, map 12-19, colour bytes 20-23, 24-27
  // reserved, normal 28-39.
  EXPECT_EQ(f32(v, 12), 0.25f);
  EXPECT_EQ(f32(v, 16), 0.5f);
  EXPECT_EQ(ves::read_le32(&v[20]), 0u);
  EXPECT_EQ(ves::read_le32(&v[24]), 0u);
  // Vertex 0: the mean of both ridge faces (group 1: (1, -1, 0) and
  // (-1, -1, 0) made unit), not of the flat face.
  EXPECT_NEAR(f32(v, 28), 0.0, 1e-6) << "the faces' x parts cancel";
  // The two unit normals add up to (0, -1.414, 0), which is (0, -1, 0) at unit length. With the
  // flat face mixed in, x would no longer be 0.
  EXPECT_NEAR(f32(v, 32), -1.0, 1e-6);
  EXPECT_NEAR(f32(v, 36), 0.0, 1e-6);
  // Vertex 4: its one flat face.
  const size_t four = 4 * ves::tools::BR3D_VERTEX_SIZE;
  // (5, 5, 5) x (1, 1, 0) = (-5, 5, 0).
  const double nx = f32(v, four + 28), ny = f32(v, four + 32), nz = f32(v, four + 36);
  // The length is checked apart from the direction: (-5, 5, 0) has length 7.07, so each part comes
  // to 0.707 in size.
  EXPECT_NEAR(nx * nx + ny * ny + nz * nz, 1.0, 1e-6);
  EXPECT_NEAR(nx, -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(ny, std::sqrt(0.5), 1e-6);
}

TEST(ModelWriter, FaceRecordsHoldCornersEdgesPlanesAndNoMaterial) {
  const Bytes f = ves::tools::model_face_records(ridge());
  ASSERT_EQ(f.size(), 3 * ves::tools::BR3D_FACE_SIZE);
  // The 36 here must stay equal to BR3D_FACE_SIZE, or all offsets behind face 0 go wrong.
  auto u16 = [&](size_t face, size_t at) { return ves::read_le16(&f[face * 36 + at]); };
  EXPECT_EQ(u16(1, 0), 1);
  EXPECT_EQ(u16(1, 2), 0);
  EXPECT_EQ(u16(1, 4), 3);
  // Edges: 0-1, 1-2, 2-0 for face 0; face 1's 1-0 is edge 0 again.
  EXPECT_EQ(u16(0, 6), 0);
  EXPECT_EQ(u16(0, 8), 1);
  EXPECT_EQ(u16(0, 10), 2);
  EXPECT_EQ(u16(1, 6), 0);
  // Edges are numbered in the order they are first met, whatever their direction. Face 0 takes 0
  // to 2, so face 1's new edges 0-3 and 3-1 get 3 and 4.
  EXPECT_EQ(u16(1, 8), 3);
  EXPECT_EQ(u16(1, 10), 4);
  EXPECT_EQ(ves::read_le32(&f[12]), 0u) << "the material is filled in at load";
  EXPECT_EQ(u16(0, 16), 1) << "smoothing group";
  EXPECT_EQ(f[18], 0);
  // Face 0's plane: (v1 - v0) x (v2 - v0) = (0,0,-2) x (1,1,0) = (2,-2,0).
  EXPECT_NEAR(f32(f, 20), std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(f32(f, 24), -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(f32(f, 28), 0.0, 1e-6);
  EXPECT_NEAR(f32(f, 32), 0.0, 1e-6) << "through the origin";
  // Face 1 has vertex 0, the origin, as a corner too, so its distance is also 0.
  EXPECT_NEAR(f32(f, 36 + 32), 0.0, 1e-6);
}

TEST(ModelWriter, TheFileHoldsItsChunksInOrder) {
  ModelSource m = ridge();
  ves::tools::ModelMaterialSource a;
  a.name = "A";
  a.ambient = 0.5f;
  a.flags = 0x0b;
  a.transform = {2, 0, 0, 2, 0.5f, 0};
  a.colour = 0x123456;
  a.index_base = 64;
  a.index_range = 16;
  a.map = "T.pix";
  // Only material A is described although the faces also name B and C, so a single BMAT form is
  // expected below.
  m.materials = {a};
  const Bytes minf = ves::tools::model_minf(a);
  ASSERT_EQ(minf.size(), ves::tools::BR3D_MINF_SIZE);
  EXPECT_EQ(f32(minf, 0), 0.5f);
  EXPECT_EQ(ves::read_le32(&minf[16]), 0x0bu);
  EXPECT_EQ(f32(minf, 20), 2.0f);
  // The six transform values start at byte 20, four bytes each, so the fifth one, 0.5, lies at 20
  // + 16 = 36.
  EXPECT_EQ(f32(minf, 36), 0.5f);
  EXPECT_EQ(ves::read_le32(&minf[44]), 0x123456u);
  EXPECT_EQ(minf[48], 64);
  EXPECT_EQ(minf[49], 16);

  const Bytes file = ves::tools::model_file(m);
  std::string ids;
  // The walk starts behind the outer form's id, size and type, 12 bytes in, and goes on while a
  // whole chunk header is left.
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string id(file.begin() + long(at), file.begin() + long(at) + 4);
    ids += id + " ";
    // An inner form is entered, not skipped: only its 12-byte head is passed, so its chunks are
    // listed after its type.
    if (id == "FORM") {
      ids += std::string(file.begin() + long(at) + 8, file.begin() + long(at) + 12) + " ";
      at += 12;
      continue;
    }
    // Chunks are padded to an even length that their size does not count, so a size of 5 moves on
    // by 6 and a size of 6 also by 6. Without the rounding, the walk would go out of step after
    // the first odd chunk.
    at += 8 + ((ves::read_be32(&file[at + 4]) + 1) & ~1u);
  }
  EXPECT_EQ(ids, "3DNM 3PVT 3VTS 3FCS 3FLG VERS FACS FMTS MATS FORM BMAT MNAM MINF MCMP ");
}

TEST(ModelWriter, TheSourceGivesTheModelAndNamesItsFaults) {
  const std::string source = R"(# a ridge
name "RIDGE"
pivot 1 -2 3
v 0 0 0
v 0 0 -2
v 1 1 0
vt 0.25 0.5
usemtl "A"
s 1
f 1 2 3
material "A"
  ambient 0.5
  flags lit textured
  index 64 16
  map "T.pix"
end
)";
  std::string error;
  const auto m = ves::tools::parse_model_source(source, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->name, "RIDGE");
  EXPECT_EQ(m->pivot[1], -2);
  ASSERT_EQ(m->vertices.size(), 3u);
  // The first vt goes to the first vertex, although three v lines stand before it.
  EXPECT_EQ(m->vertices[0].s, 0.25f);
  ASSERT_EQ(m->faces.size(), 1u);
  // The source counts vertices from 1 and the model from 0, so corner 3 is stored as 2.
  EXPECT_EQ(m->faces[0].v[2], 2);
  EXPECT_EQ(m->faces[0].smoothing, 1);
  EXPECT_EQ(m->faces[0].material, "A");
  ASSERT_EQ(m->materials.size(), 1u);
  // The named flags are combined into one value.
  EXPECT_EQ(m->materials[0].flags, 0x09u);
  EXPECT_EQ(m->materials[0].index_range, 16);
  EXPECT_EQ(m->materials[0].map, "T.pix");

  struct CASE {
    const char* source;
    const char* error;
  };
  // The expected errors are only the beginnings of the messages. A material left open, a missing
  // name and a map name that is too long are reported at the end of the source, not at a line; the
  // map name here has 32 characters.
  const CASE cases[] = {
      {"name \"X\"\nv 0 0 0\nf 1 1 2\n", "line 3"},
      {"name \"X\"\nvt 0 0\n", "line 2: vt without its vertex"},
      {"name \"X\"\nmaterial \"M\"\n flags shiny\nend\n", "line 3: unknown material flag"},
      {"name \"X\"\nmaterial \"M\"\n", "end of source: material M without end"},
      {"v 0 0 0\n", "end of source: no name"},
      {"name \"X\"\nwobble\n", "line 2: unknown statement"},
      {"name \"X\"\nmaterial \"M\"\n map \"NAME-OF-THIRTY-TWO-CHARACTERS.pi\"\nend\n", "end of source: map name too long"},
  };
  for (const CASE& c : cases) {
    // The message of the previous case is cleared, so that it cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ves::tools::parse_model_source(c.source, &error)) << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " gave " << error;
  }
}

TEST(PixelmapWriter, FileAndTablesFromAPalette) {
  ves::tools::PixelmapSource pm;
  pm.row_bytes = 4;
  pm.width = 3;
  pm.height = 2;
  pm.base_x = 1;
  pm.anchor_y = 9;
  // A row takes 4 bytes though the picture is 3 wide, so two rows need 8 bytes, padding included.
  pm.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes info = ves::tools::pixelmap_info(pm);
  EXPECT_EQ(info, (Bytes{4, 0, 3, 0, 1, 0, 3, 0, 2, 0, 0, 0, 9, 0}));
  const Bytes raw = ves::tools::pixelmap_file(pm, false);
  EXPECT_EQ(std::string(raw.begin() + 8, raw.begin() + 12), "BRPM");
  // Counted from the end: 8 pixels, 4 bytes "RAW!", 4 of size and 4 of id make 20.
  EXPECT_EQ(std::string(raw.end() - 20, raw.end() - 16), "PMDT");
  EXPECT_EQ(std::string(raw.end() - 12, raw.end() - 8), "RAW!") << "raw pixels behind 4 bytes";
  EXPECT_EQ(raw.back(), 8);
  // One byte short of row bytes times height, 7 instead of 8, must be refused.
  pm.pixels.pop_back();
  EXPECT_THROW(ves::tools::pixelmap_file(pm), std::invalid_argument);
  EXPECT_EQ(ves::tools::pixelmap_member("MK2-1.pix"), "MK2-1.iff");
  EXPECT_EQ(ves::tools::pixelmap_member("PLAIN"), "PLAIN.iff");

  // A grey ramp: entry i is (i/4, i/4, i/4).
  ves::tools::Palette6 palette{};
  // Four neighbouring entries share each grey, so several indexes can be right for one colour. The
  // mixed colours below are therefore compared through the palette, not by index.
  for (int i = 0; i < 256; ++i) palette[size_t(i) * 3] = palette[size_t(i) * 3 + 1] = palette[size_t(i) * 3 + 2] = uint8_t(i / 4);
  const ves::tools::PixelmapSource shade = ves::tools::shade_table(palette, 4);
  ASSERT_EQ(shade.pixels.size(), 4u * 256);
  EXPECT_EQ(shade.pixels[3 * 256 + 200], 200) << "the last row is the colour itself";
  // Row r of 4 has (r + 1) / 4 of the brightness, so row 1 turns grey 50 into 25.
  EXPECT_EQ(palette[size_t(shade.pixels[1 * 256 + 200]) * 3], 50 * 2 / 4) << "half as bright";
  EXPECT_GE(shade.pixels[0 * 256 + 0], 1) << "entry 0 is never chosen";
  const ves::tools::PixelmapSource blend = ves::tools::blend_table(palette);
  EXPECT_EQ(palette[size_t(blend.pixels[size_t(40) * 256 + 200]) * 3], (10 + 50) / 2);
  // The mean does not depend on which colour comes first, so the table must be the same across its
  // diagonal.
  EXPECT_EQ(blend.pixels[size_t(40) * 256 + 200], blend.pixels[size_t(200) * 256 + 40]);
}

}  // namespace
