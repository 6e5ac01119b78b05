// Loading BR3D models and BRPM pixelmaps from the archives: the fields, the
// materials and their pixelmaps, the error lines, and each corrupt file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "space/resources/render_callbacks.h"
#include "tests/space/resources/resources_fixture.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

using ves::test::ResourcesTest;
using ves::tools::Bytes;
using ves::tools::ModelSource;

// A textured material with a colour map and a shade table.
ves::tools::ModelMaterialSource textured(const std::string& name, const std::string& map, const std::string& shade) {
  // The numbers reappear on the loaded material: 32 as m_IndexBase, 4 as m_IndexRange and 0x08 as
  // m_Flags.
  ves::tools::ModelMaterialSource m = ves::test::plain_material(name, 32);
  m.flags = 0x08;
  m.index_range = 4;
  m.map = map;
  m.shade = shade;
  return m;
}

// Declared ahead because the test of the oversized pixelmap uses it before its definition.
Bytes brpm_with(const Bytes& info, const Bytes& data);

// Gives the reference count of the cached pixelmap, or -1 if no entry holds it. The two low
// answers differ: 0 is a pixelmap that is loaded but has no user yet. Entries without a pixelmap
// are passed over, whatever name they carry.
int32_t count_of(const char* name) {
  for (const PIXELMAP_CACHE_ENTRY& e : pixelmap_cache)
    if (e.m_pPixelmap && std::string(e.m_Name) == name) return e.m_Count;
  return -1;
}

TEST_F(ResourcesTest, AModelLoadsWithItsMaterialAndItsPixelmaps) {
  // The names end in .pix and .tab, while the archive members below end in .iff. The loader has to
  // change the extension to find the member, and uses the original one to choose between a texture
  // and a shade table.
  ModelSource m = ves::test::square_model("SQUARE", 2.0f, textured("HULL", "TEX-1.pix", "SH-1.tab"));
  m.pivot[0] = 3;
  m.pivot[2] = -7;
  m.flags = 0x44;
  // Stored in upper case and asked for in lower case below, so the lookup must not depend on case.
  models["SQ_D1.IFF"] = ves::tools::model_file(m);
  pixelmaps["TEX-1.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(8, 4, 77));
  pixelmaps["SH-1.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(256, 4, 5), false);
  // The members are put in place before the archives are opened, and the caches are cleared so
  // that the material lands in entry 0.
  open_archives();
  clear_caches();
  // Slot 7 rather than 0 shows that the model goes where the caller says, while its material takes
  // the first free place of the world's table.
  load_model_file(world.get(), 7, "sq_d1.iff", overlay_callback);

  KIT_MODEL* model = world->m_ModelSlots[7].m_pModel;
  ASSERT_TRUE(model);
  EXPECT_STREQ(model->m_pIdentifier, "SQUARE");
  EXPECT_EQ(model->m_Pivot.x, 3.0f);
  EXPECT_EQ(model->m_Pivot.z, -7.0f);
  // The 0x44 written above doesn't survive. The flag here comes from passing a callback; the next
  // test passes null and gets flags of 0.
  EXPECT_EQ(model->m_Flags, KIT_MODEL_CUSTOM) << "the file's flags are dropped";
  EXPECT_EQ(model->m_pCustom, &overlay_callback);
  ASSERT_EQ(model->m_nVertices, 4);
  ASSERT_EQ(model->m_nFaces, 2);
  EXPECT_EQ(model->m_pVertices[2].m_Position.x, 2.0f);
  EXPECT_EQ(model->m_pVertices[2].m_Position.y, 2.0f);
  EXPECT_EQ(model->m_pVertices[0].m_Map.y, 1.0f);
  EXPECT_EQ(model->m_pVertices[1].m_Normal.z, 1.0f);
  EXPECT_EQ(model->m_pFaces[1].m_Vertices[2], 3);
  EXPECT_EQ(model->m_pFaces[1].m_Smoothing, 1);
  EXPECT_EQ(kit_model_find("SQUARE"), model);

  ASSERT_EQ(world->m_ModelSlots[7].m_nMaterials, 1);
  KIT_MATERIAL* hull = world->m_ModelSlots[7].m_ppMaterials[0];
  // The same material is reachable from the model slot, from the world's table, from both faces
  // and from the registry, and all four must give one pointer.
  EXPECT_EQ(world->m_Materials[0], hull);
  EXPECT_EQ(model->m_pFaces[0].m_pMaterial, hull);
  EXPECT_EQ(model->m_pFaces[1].m_pMaterial, hull);
  EXPECT_EQ(hull->m_Ambient, 1.0f);
  EXPECT_EQ(hull->m_Flags, 0x08u);
  EXPECT_EQ(hull->m_IndexBase, 32);
  EXPECT_EQ(hull->m_IndexRange, 4);
  EXPECT_EQ(hull->m_MapTransform.m[1][1], 1.0f);
  EXPECT_EQ(kit_material_find("HULL"), hull);

  KIT_PIXELMAP* tex = kit_map_find("TEX-1.pix");
  ASSERT_TRUE(tex) << "a .pix name is a texture map";
  EXPECT_EQ(hull->m_pColourMap, tex);
  EXPECT_EQ(tex->m_Width, 8);
  EXPECT_EQ(tex->m_Height, 4);
  // The last of 8 x 4 = 32 pixels, so the whole map was unpacked.
  EXPECT_EQ(static_cast<uint8_t*>(tex->m_pPixels)[31], 77);
  KIT_PIXELMAP* shade = kit_table_find("SH-1.tab");
  ASSERT_TRUE(shade) << "a .tab name is a shade table";
  EXPECT_EQ(hull->m_pShadeTable, shade);
  // The last of 256 x 4 = 1024 bytes.
  EXPECT_EQ(static_cast<uint8_t*>(shade->m_pPixels)[1023], 5) << "raw pixels behind 4 bytes";
  EXPECT_EQ(count_of("TEX-1.pix"), 1);
  EXPECT_EQ(count_of("SH-1.tab"), 1);
  // Maps and tables are registered apart, so a shade table can't be found as a map.
  EXPECT_EQ(kit_map_find("SH-1.tab"), nullptr);
}

TEST_F(ResourcesTest, MaterialsNamingOnePixelmapShareItsEntry) {
  ModelSource m = ves::test::square_model("TWO", 1.0f, textured("A", "MK2-1.pix", ""));
  m.materials.push_back(textured("B", "MK2-1.pix", ""));
  // The second face uses the second material, so both materials are in use by the model.
  m.faces[1].material = "B";
  models["TWO.IFF"] = ves::tools::model_file(m);
  pixelmaps["MK2-1.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(4, 4, 9));
  open_archives();
  clear_caches();
  load_model_file(world.get(), 0, "two.iff", nullptr);
  // Each of the two materials adds its own reference, though the pixelmap is loaded into one
  // entry.
  EXPECT_EQ(count_of("MK2-1.pix"), 2);
  int32_t entries = 0;
  // The comparison adds 1 for each occupied entry, so a second copy under the same name would make
  // the sum 2.
  for (const PIXELMAP_CACHE_ENTRY& e : pixelmap_cache) entries += e.m_pPixelmap != nullptr;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(world->m_ModelSlots[0].m_pModel->m_pCustom, nullptr);
  EXPECT_EQ(world->m_ModelSlots[0].m_pModel->m_Flags, 0);

  // The pixelmap goes with its last reference.
  KIT_PIXELMAP* pm = kit_map_find("MK2-1.pix");
  // The first release takes the count from 2 to 1 and the pixelmap stays registered. The second
  // reaches 0 and removes it from both the registry and the cache.
  release_pixelmap(pm);
  EXPECT_EQ(kit_map_find("MK2-1.pix"), pm);
  release_pixelmap(pm);
  EXPECT_EQ(kit_map_find("MK2-1.pix"), nullptr);
  // The pixelmap is gone by now, so pm serves just as a value to search for.
  EXPECT_EQ(find_pixelmap_slot(pm), -1);
}

TEST_F(ResourcesTest, AFaceWithoutARegisteredMaterialIsReportedAndLoadingGoesOn) {
  ModelSource m = ves::test::square_model("ODD", 1.0f, ves::test::plain_material("KNOWN", 3));
  // The file holds one material, KNOWN. Face 0 now names another, while face 1 still resolves,
  // which shows that one bad face doesn't spoil the rest.
  m.faces[0].material = "GHOST";
  models["ODD.IFF"] = ves::tools::model_file(m);
  open_archives();
  clear_caches();
  // Capture begins after the archives are open, so the exact comparison covers the output of the
  // load alone.
  testing::internal::CaptureStdout();
  load_model_file(world.get(), 0, "odd.iff", nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  std::string line = "Error! Material GHOST not in Registry.\n       (Model ODD)\n", expected;
  // A single bad face prints the two-line report 100 times. The text is compared whole, so a
  // change to the repeat count, the spacing or the line breaks fails here.
  for (int i = 0; i < 100; ++i) expected += line;
  EXPECT_EQ(out, expected);
  KIT_MODEL* model = world->m_ModelSlots[0].m_pModel;
  EXPECT_EQ(model->m_pFaces[0].m_pMaterial, nullptr);
  EXPECT_EQ(model->m_pFaces[1].m_pMaterial, kit_material_find("KNOWN"));
}

TEST_F(ResourcesTest, APixelmapNameWithoutExtensionIsATextureInItsMember) {
  pixelmaps["PLAIN.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(2, 2, 1));
  open_archives();
  clear_caches();
  // The name has no extension to choose a kind by, so it is treated as a texture and read from the
  // member PLAIN.iff.
  KIT_PIXELMAP* pm = find_or_load_pixelmap("PLAIN");
  ASSERT_TRUE(pm);
  EXPECT_EQ(kit_map_find("PLAIN"), pm);
  EXPECT_EQ(pixelmap_cache[0].m_Kind, PIXELMAP_TEXTURE);
  EXPECT_EQ(pixelmap_cache[0].m_Count, 0) << "the caller adds the reference";
}

// The 3D heap would end the program in its assertion: the pixelmap is
// refused as an allocation the kit cannot make.
TEST_F(ResourcesTest, APixelmapLargerThanTheMemoryIsNotLoaded) {
  // The pixelmap is made with 4000 x 1 pixels and its height is raised afterwards. The header then
  // claims 4000 x 4000 = 16,000,000 pixels over data for 4000. The refusal must therefore come
  // from the header's size, before the data is measured against it, or the load would end in the
  // fatal size error instead of a null result.
  ves::tools::PixelmapSource huge = ves::test::filled_pixelmap(4000, 1, 1);
  huge.height = 4000;
  pixelmaps["HUGE.iff"] = brpm_with(ves::tools::pixelmap_info(huge), ves::tools::deflate_chunk(huge.pixels));
  open_archives();
  clear_caches();
  testing::internal::CaptureStdout();
  EXPECT_EQ(find_or_load_pixelmap("HUGE.pix"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error! cannot allocate pixelmap HUGE.pix!\n");
  // The refused pixelmap must not keep a cache entry, so entry 0 is still free.
  EXPECT_EQ(first_free_pixelmap(), 0);
}

TEST_F(ResourcesTest, AFullPixelmapCacheGivesNull) {
  // The member exists and is sound, so the null result below can come from the full cache alone.
  pixelmaps["P.iff"] = ves::tools::pixelmap_file(ves::test::filled_pixelmap(2, 2, 1));
  open_archives();
  clear_caches();
  static int dummy;
  // An entry counts as taken when its pointer is not null. The address of dummy is a mere marker
  // and doesn't point to a pixelmap.
  for (PIXELMAP_CACHE_ENTRY& e : pixelmap_cache) e.m_pPixelmap = reinterpret_cast<KIT_PIXELMAP*>(&dummy);
  EXPECT_EQ(first_free_pixelmap(), -1);
  EXPECT_EQ(load_pixelmap_file("P.pix"), nullptr);
  // Drops the markers, so that no later code takes them for real pixelmaps.
  clear_pixelmap_cache();
}

// ---- corrupt files: each ends through the file object's exit, naming the
// chunk and the member.

// A BR3D file built chunk by chunk, with one chunk's bytes replaced.
Bytes model_with(const std::map<std::string, Bytes>& replace) {
  // Builds a model that loads, except for the chunks named in replace. A replacement is the whole
  // chunk body, so a deflated chunk must be deflated by the caller, and an id that isn't passed
  // through pick below is ignored without a message.
  ModelSource m = ves::test::square_model("BAD", 1.0f, ves::test::plain_material("M", 3));
  m.materials[0].map = "T.pix";
  auto pick = [&](const std::string& id, Bytes normal) { return replace.count(id) ? replace.at(id) : normal; };
  ves::tools::IffWriter w;
  w.begin_form("BR3D");
  w.chunk("3DNM", pick("3DNM", ves::tools::ByteWriter().zstring(m.name).take()));
  w.chunk("3PVT", ves::tools::ByteWriter().le32(0).le32(0).le32(0).take());
  // The counts stand in chunks of their own ahead of the arrays: 4 vertices here and 2 faces
  // below. That lets a case change a count and leave its array alone, or the other way round.
  w.chunk("3VTS", pick("3VTS", ves::tools::ByteWriter().le16(4).take()));
  w.chunk("3FCS", ves::tools::ByteWriter().le16(2).take());
  w.chunk("3FLG", ves::tools::ByteWriter().le16(0).take());
  w.chunk("VERS", pick("VERS", ves::tools::deflate_chunk(ves::tools::model_vertex_records(m))));
  w.chunk("FACS", pick("FACS", ves::tools::deflate_chunk(ves::tools::model_face_records(m))));
  w.chunk("FMTS", pick("FMTS", ves::tools::deflate_chunk(ves::tools::model_face_names(m))));
  w.chunk("MATS", ves::tools::ByteWriter().le32(1).take());
  w.begin_form("BMAT");
  w.chunk("MNAM", pick("MNAM", ves::tools::ByteWriter().zstring("M").take()));
  w.chunk("MINF", ves::tools::model_minf(m.materials[0]));
  // Names the pixelmap, so loading the model also loads T.iff. The texture cases below rely on
  // this to reach their faulty file.
  w.chunk("MCMP", pick("MCMP", ves::tools::ByteWriter().zstring("T.pix").take()));
  // The first end closes the material's form, the second the model's.
  w.end_form();
  w.end_form();
  return w.finish();
}

// Header and pixels are given separately and written as they are, so a test can make them
// disagree.
Bytes brpm_with(const Bytes& info, const Bytes& data) {
  ves::tools::IffWriter w;
  w.begin_form("BRPM");
  w.chunk("PMIF", info);
  w.chunk("PMDT", data);
  w.end_form();
  return w.finish();
}

TEST_F(ResourcesTest, CorruptFilesEndNamingTheChunkAndTheMember) {
  using ves::tools::ByteWriter;
  // Supplies sound records for the cases to damage. It has the same square as model_with, so each
  // damaged chunk differs from the good one in a single respect.
  ModelSource good = ves::test::square_model("BAD", 1.0f, ves::test::plain_material("M", 3));
  Bytes faces = ves::tools::model_face_records(good);
  // The chunk keeps its right size and still inflates, so it gets past those checks and fails on
  // the corner number.
  faces[4] = 9;  // a corner numbered beyond the 4 vertices
  Bytes short_vertices = ves::tools::model_vertex_records(good);
  // Cut before deflating, so the stream itself is sound and the fault is in the inflated length.
  short_vertices.resize(short_vertices.size() - 40);
  Bytes long_names = ves::tools::model_face_names(good);
  // The added bytes are zero. Here the chunk is too long for the 2 faces, where the vertex chunk
  // above is too short.
  long_names.resize(long_names.size() + 32);
  ves::tools::PixelmapSource narrow = ves::test::filled_pixelmap(8, 2, 1);
  narrow.row_bytes = 6;  // rows shorter than the width
  // 6 bytes x 2 rows = 12, so the pixels agree with the header. What is left to refuse is a width
  // of 8 in rows of 6.
  narrow.pixels.resize(12);
  ves::tools::PixelmapSource based = ves::test::filled_pixelmap(8, 2, 1);
  // Base 1 plus width 8 makes 9, one more than the 8 bytes of a row.
  based.base_x = 1;  // the last pixel of each row beyond it
  // Describes 8 x 2 = 16 pixels. The deflated case supplies 15, one too few, and the raw case 17
  // behind its 4 leading bytes, one too many.
  const Bytes info = ves::tools::pixelmap_info(ves::test::filled_pixelmap(8, 2, 1));
  struct CASE {
    const char* what;
    Bytes model;
    Bytes texture;
    const char* message;
  };
  const std::string over36(36, 'N');
  // An empty texture stands for the ordinary T.iff. The texture cases pair a sound model with a
  // faulty pixelmap, so each row has one fault and the message must name the member that holds it.
  const CASE cases[] = {
      {"model name of 36 characters", model_with({{"3DNM", ByteWriter().zstring(over36).take()}}), {},
       "Bad chunk 3DNM in BAD.IFF: name too long"},
      {"model name without a NUL", model_with({{"3DNM", ByteWriter().text("NONUL").take()}}), {},
       "Bad chunk 3DNM in BAD.IFF: name without its end"},
      {"material name of 36 characters", model_with({{"MNAM", ByteWriter().zstring(over36).take()}}), {},
       "Bad chunk MNAM in BAD.IFF: name too long"},
      {"map name of 32 characters", model_with({{"MCMP", ByteWriter().zstring(std::string(32, 'T')).take()}}), {},
       "Bad chunk MCMP in BAD.IFF: name too long"},
      {"vertices short of the count", model_with({{"VERS", ves::tools::deflate_chunk(short_vertices)}}), {},
       "Bad chunk VERS in BAD.IFF: size does not match its count"},
      {"vertices not deflated", model_with({{"VERS", ByteWriter().fill(160).take()}}), {},
       "Bad chunk VERS in BAD.IFF: not deflated"},
      {"more vertices than the 3D memory holds", model_with({{"3VTS", ByteWriter().le16(65535).take()}}), {},
       "Bad chunk 3VTS in BAD.IFF: larger than the 3D memory"},
      {"face beyond the vertices", model_with({{"FACS", ves::tools::deflate_chunk(faces)}}), {},
       "Bad chunk FACS in BAD.IFF: vertex beyond the count"},
      {"face names past the count", model_with({{"FMTS", ves::tools::deflate_chunk(long_names)}}), {},
       "Bad chunk FMTS in BAD.IFF: size does not match its count"},
      {"pixels short of the rows", model_with({}), brpm_with(info, ves::tools::deflate_chunk(Bytes(15, 1))),
       "Bad chunk PMDT in T.IFF: size does not match its count"},
      {"raw pixels past the rows", model_with({}), brpm_with(info, ByteWriter().text("RAW!").fill(17).take()),
       "Bad chunk PMDT in T.IFF: size does not match the pixelmap"},
      {"rows shorter than the width", model_with({}),
       brpm_with(ves::tools::pixelmap_info(narrow), ves::tools::deflate_chunk(narrow.pixels)),
       "Bad chunk PMIF in T.IFF: rows shorter than the pixelmap"},
      {"base x beyond the row", model_with({}),
       brpm_with(ves::tools::pixelmap_info(based), ves::tools::deflate_chunk(based.pixels)),
       "Bad chunk PMIF in T.IFF: rows shorter than the pixelmap"},
  };
  for (const CASE& c : cases) {
    models.clear();
    pixelmaps.clear();
    models["BAD.IFF"] = c.model;
    pixelmaps["T.iff"] = c.texture.empty() ? ves::tools::pixelmap_file(ves::test::filled_pixelmap(8, 2, 1)) : c.texture;
    // The archives opened for the previous case must be closed and opened again before the new
    // members can be read.
    space_geo_file.iff_close_archive();
    space_tex_file.iff_close_archive();
    open_archives();
    clear_caches();
    // The load runs in a child process, since it is meant to end the program. The death test
    // matches what the child writes to stderr, so stdout is redirected there, after a flush that
    // keeps earlier buffered text out of the new stream. A load that wrongly succeeds reaches
    // exit(0) and fails on the exit code. The message is used as a regular expression, in which
    // the dot of a file name matches any character.
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          load_model_file(world.get(), 0, "bad.iff", nullptr);
          std::exit(0);
        },
        testing::ExitedWithCode(1), std::string("Fatal Error - ") + c.message)
        << c.what;
  }
}

}  // namespace
