/*
 * Builds the small archives and the engine state that the resource tests run on. The makers of a
 * square, a material and a pixelmap return plain descriptions, which a test packs into the models
 * and pixelmaps maps. open_archives then writes both maps out and opens the results, so entries
 * added later are not seen. SetUp must have made the scratch directory and the world before
 * open_archives or clear_caches runs, and TearDown closes the archives before it takes the engine
 * down, heaps last.
 */
#include <cstring>

#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "space/render/render_memory.h"
#include "space/resources/model_table.h"
#include "space/resources/space_resources.h"
#include "tests/space/resources/resources_fixture.h"
#include "tools/writers/containers/bigf_writer.h"

namespace ves::test {

tools::ModelSource square_model(const std::string& name, float h, const tools::ModelMaterialSource& material) {
  tools::ModelSource m;
  m.name = name;
  // The corners run counter-clockwise from the bottom left as seen from +Z, with v 1 at the bottom
  // and 0 at the top. The two faces share the diagonal from corner 0 to corner 2.
  m.vertices = {{-h, -h, 0, 0, 1}, {h, -h, 0, 1, 1}, {h, h, 0, 1, 0}, {-h, h, 0, 0, 0}};
  m.faces = {{{0, 1, 2}, 1, material.name}, {{0, 2, 3}, 1, material.name}};
  m.materials = {material};
  return m;
}

tools::ModelMaterialSource plain_material(const std::string& name, uint8_t colour) {
  tools::ModelMaterialSource m;
  m.name = name;
  m.ambient = 1.0f;
  m.index_base = colour;
  m.index_range = 0;
  return m;
}

tools::PixelmapSource filled_pixelmap(uint16_t w, uint16_t h, uint8_t colour) {
  tools::PixelmapSource pm;
  pm.row_bytes = w;
  pm.width = w;
  pm.height = h;
  pm.pixels.assign(size_t(w) * h, colour);
  return pm;
}

void ResourcesTest::SetUp() {
  mem_init();
  dir = std::make_unique<tools::ScratchDir>();
  world = std::make_unique<SPACE_WORLD>();
  build_render_memory(world.get());
  kit_begin();
  root = kit_actor_allocate(KIT_ACTOR_NONE);
  create_flight_actors(world.get(), root);
  world->m_LoadLine = LAST_LOADING_LINE + 1;  // no loading lines
}

void ResourcesTest::TearDown() {
  space_geo_file.iff_close_archive();
  space_tex_file.iff_close_archive();
  shared_material = nullptr;
  kit_end();
  free_render_memory(world.get());
  world.reset();
  dir.reset();
  free_inflate();
  mem_shutdown();
}

void ResourcesTest::open_archives() {
  // The same for every test: made once.
  static const std::map<std::string, tools::Bytes> table_models = [] {
    std::map<std::string, tools::Bytes> all;
    for (int32_t m = 1; m < MODEL_COUNT; ++m)
      for (int32_t level = 0; level < model_table[m].m_nLevels; ++level) {
        const std::string file = model_table[m].m_Files[level];
        // Size and colour follow the level: level 0 has half size 1 and colour 10, level 2 half
        // size 3 and colour 12.
        all[file] = tools::model_file(square_model(file.substr(0, file.find('.')), 1.0f + float(level),
                                                   plain_material("MAT-" + file, uint8_t(10 + level))));
      }
    return all;
  }();
  std::vector<tools::BIGF_MEMBER> geo, tex;
  std::map<std::string, tools::Bytes> all = models;
  // insert keeps an entry that is already there, so a model given by the test wins over the
  // table's square of the same file name.
  all.insert(table_models.begin(), table_models.end());
  for (const auto& [name, bytes] : all) geo.push_back({name, bytes});
  for (const auto& [name, bytes] : pixelmaps) tex.push_back({name, bytes});
  dir->write("SPACEGEO.IFF", tools::bigf_archive(geo));
  dir->write("SPACETEX.IFF", tools::bigf_archive(tex));
  ASSERT_EQ(space_geo_file.iff_open_archive("SPACEGEO.IFF"), 1);
  ASSERT_EQ(space_tex_file.iff_open_archive("SPACETEX.IFF"), 1);
}

void ResourcesTest::clear_caches() {
  clear_pixelmap_cache();
  std::memset(world->m_Materials, 0, sizeof world->m_Materials);
  for (MODEL_CACHE_ENTRY& e : world->m_ModelCache) e = {0, 0, {-1, -1, -1}, {-1, -1, -1}};
  for (MODEL_SLOT& s : world->m_ModelSlots) s = {};
}

}  // namespace ves::test
