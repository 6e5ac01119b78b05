// The model cache: loading and counting levels, the level of detail by
// distance, making room under memory pressure, preloads, and actors never
// left on a freed model.
#include <gtest/gtest.h>

#include <vector>

#include "engine/memory/memory.h"
#include "space/render/render_memory.h"
#include "space/resources/model_table.h"
#include "space/resources/render_callbacks.h"
#include "space/resources/space_resources.h"
#include "tests/space/resources/resources_fixture.h"

namespace {

using ves::test::ResourcesTest;

// Model 1 is an ordinary craft: three levels at 80 and 160 units.
constexpr int32_t CRAFT = 1;
constexpr int32_t CRAFT_TYPE = 19;
// Model 2 too, kept referenced; model 117 a base (240, 480).
constexpr int32_t OTHER = 2;

class CacheTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    open_archives();
    clear_caches();
  }
  const MODEL_CACHE_ENTRY& entry(int32_t m) const { return world->m_ModelCache[m]; }
  // An object of the craft type at distance d in front of the camera
  // object at the origin.
  SPACE_OBJECT& craft_at(float d) {
    world->m_CameraObject = 40;
    object(40).m_Type = TYPE_CAMERA;
    object(40).m_pPosition[0] = object(40).m_pPosition[1] = object(40).m_pPosition[2] = 0.0f;
    SPACE_OBJECT& o = object(30);
    o.m_Type = CRAFT_TYPE;
    o.m_pActor->m_pModel = level_model(world.get(), CRAFT, 0);
    o.m_pPosition[0] = 0.0f;
    o.m_pPosition[1] = 0.0f;
    o.m_pPosition[2] = -d;
    return o;
  }
  int32_t level_of(const KIT_MODEL* m) const {
    for (int32_t l = 0; l < MODEL_LEVELS; ++l)
      if (m && level_model(world.get(), CRAFT, l) == m) return l;
    return -1;
  }
};

TEST_F(CacheTest, EnsureLoadsEveryLevelOnceAndCountsUsers) {
  ASSERT_EQ(object_type_table[CRAFT_TYPE].m_Model, CRAFT);
  EXPECT_EQ(ensure_model(world.get(), CRAFT), 0);
  EXPECT_EQ(entry(CRAFT).m_nLoaded, 3);
  for (int32_t l = 0; l < 3; ++l) {
    EXPECT_EQ(entry(CRAFT).m_Counts[l], 1);
    ASSERT_GE(entry(CRAFT).m_Slots[l], 0);
    EXPECT_EQ(world->m_ModelSlots[entry(CRAFT).m_Slots[l]].m_fUsed, 1);
  }
  EXPECT_EQ(level_model(world.get(), CRAFT, 1)->m_pCustom, model_callback(MODEL_CALLBACK_OVERLAY));
  EXPECT_EQ(ensure_model(world.get(), CRAFT), 0);
  EXPECT_EQ(entry(CRAFT).m_Counts[2], 2);
  EXPECT_EQ(entry(CRAFT).m_nLoaded, 3) << "nothing loaded twice";

  // Without freeing, the last user leaves the model loaded at count 0.
  release_model(world.get(), CRAFT, 0);
  release_model(world.get(), CRAFT, 0);
  EXPECT_EQ(entry(CRAFT).m_Counts[0], 0);
  EXPECT_TRUE(level_model(world.get(), CRAFT, 0));
  // With freeing, a level at count 0 goes with its materials.
  ensure_model(world.get(), CRAFT);
  release_model(world.get(), CRAFT, 1);
  EXPECT_EQ(entry(CRAFT).m_nLoaded, 0);
  EXPECT_EQ(entry(CRAFT).m_Counts[1], -1);
  EXPECT_EQ(entry(CRAFT).m_Slots[1], -1);
  EXPECT_EQ(kit_model_find("m001_d2"), nullptr);
  EXPECT_EQ(kit_material_find("MAT-m001_d2.iff"), nullptr);
  EXPECT_EQ(first_free_material(world.get()), 0);
}

TEST_F(CacheTest, AFullSlotTableRefusesANewModel) {
  for (MODEL_SLOT& s : world->m_ModelSlots) s.m_fUsed = 1;
  EXPECT_EQ(ensure_model(world.get(), CRAFT), 1);
  EXPECT_EQ(entry(CRAFT).m_nLoaded, 0);
}

TEST_F(CacheTest, TheLevelFollowsTheDistanceAmongLoadedLevels) {
  ensure_model(world.get(), CRAFT);
  struct CASE {
    float d;
    int32_t level;
  };
  for (const CASE& c : {CASE{0.0f, 0}, CASE{79.9f, 0}, CASE{80.0f, 1}, CASE{159.9f, 1}, CASE{160.0f, 2},
                        CASE{5000.0f, 2}}) {
    SPACE_OBJECT& o = craft_at(c.d);
    select_detail_levels(world.get());
    EXPECT_FLOAT_EQ(o.m_CameraDistance, c.d);
    EXPECT_EQ(level_of(o.m_pActor->m_pModel), c.level) << c.d;
  }
  // Level 2 given up: far craft are drawn with level 1, near ones with 0.
  MODEL_CACHE_ENTRY& e = world->m_ModelCache[CRAFT];
  SPACE_OBJECT& o = craft_at(200.0f);
  select_detail_levels(world.get());
  ASSERT_EQ(level_of(o.m_pActor->m_pModel), 2);
  for (int16_t& c : e.m_Counts) ++c;
  e.m_Counts[2] = 0;
  release_model(world.get(), CRAFT, 1);
  EXPECT_EQ(level_of(o.m_pActor->m_pModel), 0) << "moved off the freed level at once";
  select_detail_levels(world.get());
  EXPECT_EQ(level_of(o.m_pActor->m_pModel), 1);
  craft_at(10.0f);
  select_detail_levels(world.get());
  EXPECT_EQ(level_of(o.m_pActor->m_pModel), 0);
}

TEST_F(CacheTest, ProjectilesTakeEdgesBeyondLevelZero) {
  const int32_t bolt_model = object_type_table[TYPE_FIRST_BOLT].m_Model;
  ensure_model(world.get(), bolt_model);
  craft_at(1.0f);
  PROJECTILE& p = world->m_Projectiles[3];
  p.m_Type = TYPE_FIRST_BOLT;
  p.m_pPosition[2] = -500.0f;
  select_detail_levels(world.get());
  EXPECT_EQ(p.m_pActor->m_pModel, level_model(world.get(), bolt_model, 0)) << "one level only";
  EXPECT_EQ(p.m_pActor->m_Style, KIT_STYLE_FACES);
}

// The heap squeezed until only a little is free, so that each step of
// making room shows.
TEST_F(CacheTest, MakingRoomGivesUpUnusedModelsThenFinestLevelsButNeverPreloads) {
  // Models big enough to live in the heap rather than the pools.
  for (int32_t m : {CRAFT, OTHER, 3})
    for (int32_t l = 0; l < 3; ++l) {
      const std::string file = model_table[m].m_Files[l];
      ves::tools::ModelSource big =
          ves::test::square_model(file.substr(0, 7), 1.0f, ves::test::plain_material("BIG-" + file, 4));
      big.vertices.resize(300, {0.5f, 0.5f, 0.5f, 0, 0});
      models[file] = ves::tools::model_file(big);
    }
  space_geo_file.iff_close_archive();
  space_tex_file.iff_close_archive();
  open_archives();
  ensure_model(world.get(), CRAFT);  // unused once released
  release_model(world.get(), CRAFT, 0);
  ensure_model(world.get(), OTHER);  // in use
  ensure_model(world.get(), 3);      // preloaded, and in use
  for (int16_t& c : world->m_ModelCache[3].m_Counts) c = MODEL_PRELOADED + 1;
  SPACE_OBJECT& o = object(31);
  o.m_Type = 20;
  o.m_pActor->m_pModel = level_model(world.get(), OTHER, 2);

  std::vector<void*> ballast;
  while (mem_heap_free_bytes(render_heap) > 4096)
    if (void* p = mem_heap_alloc(render_heap, size_t(std::max(mem_heap_largest_free(render_heap) - 64, 16))))
      ballast.push_back(p);
    else
      break;
  const int32_t squeezed = mem_heap_free_bytes(render_heap);

  // A little more than free: the unused model goes, whole.
  int32_t free_bytes = free_model_memory(world.get(), squeezed + 1);
  EXPECT_GT(free_bytes, squeezed);
  EXPECT_EQ(entry(CRAFT).m_nLoaded, 0);
  EXPECT_EQ(entry(OTHER).m_nLoaded, 3);
  // More again: the finest level of the model in use goes, its other counts
  // as they were, and its actor leaves the freed level.
  free_bytes = free_model_memory(world.get(), free_bytes + 1);
  EXPECT_EQ(entry(OTHER).m_nLoaded, 2);
  EXPECT_EQ(entry(OTHER).m_Counts[0], 1);
  EXPECT_EQ(entry(OTHER).m_Counts[1], 1);
  EXPECT_EQ(entry(OTHER).m_Counts[2], -1);
  EXPECT_EQ(o.m_pActor->m_pModel, level_model(world.get(), OTHER, 0));
  // Everything asked for: the preloaded model stays whole.
  free_model_memory(world.get(), 1 << 30);
  EXPECT_EQ(entry(3).m_nLoaded, 3);
  EXPECT_EQ(entry(3).m_Counts[2], MODEL_PRELOADED + 1);
  for (void* p : ballast) mem_heap_free(render_heap, p);
}

TEST_F(CacheTest, ResetPreloadsTheListAndKeepsIt) {
  world->m_LoadLine = FIRST_LOADING_LINE;
  world->m_LoadLineY = LOADING_LINE_TOP;
  reset_model_caches(world.get());
  ASSERT_TRUE(shared_material);
  EXPECT_EQ(kit_material_find("default"), shared_material);
  for (int16_t m : preload_models) {
    ASSERT_EQ(entry(m).m_nLoaded, model_table[m].m_nLevels) << m;
    for (int32_t l = 0; l < model_table[m].m_nLevels; ++l) EXPECT_EQ(entry(m).m_Counts[l], MODEL_PRELOADED) << m;
  }
  EXPECT_EQ(world->m_LoadLine, FIRST_LOADING_LINE + 12) << "twelve lines, the rest ignored";
  EXPECT_EQ(world->m_LoadLineY, LOADING_LINE_TOP + 12 * 20);
  // Preloads take at most half the 3D memory.
  EXPECT_GE(mem_heap_free_bytes(render_heap), int32_t(RENDER_ARENA_SIZE / 2) - 300000);
  // A user comes and goes; nothing evicts them.
  ensure_model(world.get(), preload_models[0]);
  release_model(world.get(), preload_models[0], 1);
  free_model_memory(world.get(), 1 << 30);
  for (int16_t m : preload_models) EXPECT_EQ(entry(m).m_nLoaded, model_table[m].m_nLevels) << m;
}

}  // namespace
