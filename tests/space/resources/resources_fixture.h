// A flight's resources as the tests need them: the engine heaps, the 3D
// memory, the kit begun, the actors of a fresh world, and the model and
// texture archives written into a scratch directory from small models and
// pixelmaps made here.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "space/resources/model_cache.h"
#include "space/resources/pixelmap_cache.h"
#include "space/world/space_world.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/space/model_writer.h"
#include "tools/writers/space/pixelmap_writer.h"

namespace ves::test {

// A square of two faces in the XY plane facing +Z, half size h, with map
// coordinates 0-1; its faces take the material named (one material given).
tools::ModelSource square_model(const std::string& name, float h, const tools::ModelMaterialSource& material);
// An untextured, unlit material of colour index base on its own.
tools::ModelMaterialSource plain_material(const std::string& name, uint8_t colour);
// An 8-bit pixelmap of w x h filled with the colour.
tools::PixelmapSource filled_pixelmap(uint16_t w, uint16_t h, uint8_t colour);

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Members of the archives, written and opened by open_archives: a small
  // square for every file of the model table, unless given here.
  std::map<std::string, tools::Bytes> models;
  std::map<std::string, tools::Bytes> pixelmaps;
  void open_archives();
  // The cache and material tables emptied as a flight's set-up does, with no
  // preloads.
  void clear_caches();

  SPACE_OBJECT& object(int32_t slot) { return world->m_Objects[slot]; }

  std::unique_ptr<tools::ScratchDir> dir;
  std::unique_ptr<SPACE_WORLD> world;
  KIT_ACTOR* root = nullptr;
};

}  // namespace ves::test
