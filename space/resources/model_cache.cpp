/*
 * Keeps the models of a flight loaded by use count, frees them when heap memory runs short, and
 * picks which detail level each actor draws. ensure_model and release_model raise and lower the
 * counts of a model's levels, each loaded level owning one slot of the world's slot table.
 * free_model_memory frees through release_model, which moves actors off a model before it goes.
 * reset_model_caches has to run first, since it sets the counts to -1, the mark of a level that is
 * not loaded.
 */
#include "space/resources/model_cache.h"

#include <cmath>
#include <cstring>

#include "engine/memory/memory.h"
#include "space/render/render_memory.h"
#include "space/resources/model_table.h"
#include "space/resources/pixelmap_cache.h"
#include "space/resources/render_callbacks.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

KIT_MATERIAL* shared_material = nullptr;
KIT_MODEL* flash_point_model = nullptr;
KIT_PIXELMAP* flight_colour_pixelmap = nullptr;

namespace {

// Asks the heap alone, not the pools in front of it; without a heap the answer is 0.
int32_t heap_free() { return render_heap ? mem_heap_free_bytes(render_heap) : 0; }

// Takes the material out of the kit and gives back its pixelmaps.
void free_material(KIT_MATERIAL* m) {
  // The pixelmaps are released before kit_material_free, as their pointers are read from the
  // material itself.
  kit_material_remove(m);
  if (m->m_pColourMap) release_pixelmap(m->m_pColourMap);
  if (m->m_pShadeTable) release_pixelmap(m->m_pShadeTable);
  if (m->m_pBlendTable) release_pixelmap(m->m_pBlendTable);
  kit_material_free(m);
}

// Actors still drawing a freed model would read freed memory (collisions
// too, before the next level choice): they take the model's level 0.
void replace_model(SPACE_WORLD* world, const KIT_MODEL* gone, KIT_MODEL* level0) {
  for (SPACE_OBJECT& o : world->m_Objects)
    if (o.m_pActor && o.m_pActor->m_pModel == gone) o.m_pActor->m_pModel = level0;
  for (PROJECTILE& p : world->m_Projectiles)
    if (p.m_pActor && p.m_pActor->m_pModel == gone) p.m_pActor->m_pModel = level0;
}

// Count 0 means loaded but unused, while -1 means not loaded and does not qualify. Level 0 is not
// looked at.
bool has_unused_detail(const MODEL_CACHE_ENTRY& e) { return e.m_Counts[2] == 0 || e.m_Counts[1] == 0; }

// One pass giving up the finest level of fully loaded models that are not
// preloaded; true once wanted bytes are free.
bool drop_finest_levels(SPACE_WORLD* world, int32_t wanted) {
  for (int32_t m = 0; m < MODEL_COUNT; ++m) {
    MODEL_CACHE_ENTRY& e = world->m_ModelCache[m];
    // A preloaded model in use counts above MODEL_PRELOADED; it stays too.
    if (e.m_nLoaded != MODEL_LEVELS || e.m_Counts[0] >= MODEL_PRELOADED) continue;
    // release_model lowers every positive count, so the levels in use are raised by one beforehand
    // and only the last one is set to 0. Counts {2, 2, 2} become {3, 3, 0} here and {2, 2, -1}
    // after the release.
    for (int16_t& c : e.m_Counts)
      if (c > 0 && c != MODEL_PRELOADED) ++c;
    e.m_Counts[e.m_nLoaded - 1] = 0;
    release_model(world, m, 1);
    if (heap_free() >= wanted) return true;
  }
  return false;
}

// The level the distance asks for among the loaded ones.
int32_t choose_level(const SPACE_WORLD* world, int32_t model, float d) {
  // Levels rise with distance and the climb stops at the first one not loaded. With m_Distance1
  // 100 and m_Distance2 300, d = 350 gives level 2, or level 1 if level 2 is missing.
  const MODEL_ENTRY& row = model_table[model];
  int32_t level = 0;
  while (level < row.m_nLevels - 1 && d >= (level == 0 ? row.m_Distance1 : row.m_Distance2) &&
         level_model(world, model, level + 1))
    ++level;
  return level;
}

float distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void reset_model_caches(SPACE_WORLD* world) {
  clear_pixelmap_cache();
  std::memset(world->m_Materials, 0, sizeof world->m_Materials);
  // The entries and slots are overwritten, not freed, so models still loaded at this point would
  // be lost to the cache.
  for (MODEL_CACHE_ENTRY& e : world->m_ModelCache) e = {0, 0, {-1, -1, -1}, {-1, -1, -1}};
  for (MODEL_SLOT& s : world->m_ModelSlots) s = {};
  shared_material = kit_material_allocate("default");
  if (shared_material) {
    shared_material->m_MapTransform = {};
    shared_material->m_pColourMap = flight_colour_pixelmap;
    kit_material_add(shared_material);
  }
  // One vertex at the pivot and no faces: the overlay callback projects it.
  flash_point_model = kit_model_allocate("flash point", 1, 0);
  if (flash_point_model) {
    flash_point_model->m_pCustom = overlay_callback;
    flash_point_model->m_Flags |= KIT_MODEL_CUSTOM;
    kit_model_add(flash_point_model);
  }
  for (int32_t i = 0; i < PRELOAD_COUNT; ++i) {
    if (i % 2 == 0) add_loading_line(world);
    const int32_t m = preload_models[i];
    ensure_model(world, m);
    MODEL_CACHE_ENTRY& e = world->m_ModelCache[m];
    // Replaces the count ensure_model just made, so a model listed twice ends at the same value.
    // It marks the levels as preloaded for drop_finest_levels; levels that found no slot keep -1.
    for (int16_t& c : e.m_Counts)
      if (c != -1) c = MODEL_PRELOADED;
  }
}

// Counts one more user on every level and loads those at -1, each into the first unused slot. A
// level at 0 is still in memory and is taken up again without loading. Returns 0, or 1 when the
// slots run out; the levels handled before that keep their new count.
int32_t ensure_model(SPACE_WORLD* world, int32_t model) {
  const MODEL_ENTRY& row = model_table[model];
  MODEL_CACHE_ENTRY& e = world->m_ModelCache[model];
  for (int32_t level = 0; level < row.m_nLevels; ++level) {
    if (e.m_Counts[level] != -1) {
      ++e.m_Counts[level];
      continue;
    }
    int32_t slot = 0;
    while (slot < MODEL_SLOT_COUNT && world->m_ModelSlots[slot].m_fUsed) ++slot;
    if (slot == MODEL_SLOT_COUNT) return 1;
    load_model_file(world, slot, row.m_Files[level], model_callback(row.m_Callback));
    ++e.m_nLoaded;
    e.m_Counts[level] = 1;
    e.m_Slots[level] = int16_t(slot);
    world->m_ModelSlots[slot].m_fUsed = 1;
  }
  return 0;
}

// Takes one user off every loaded level. A level that reaches 0, or was there already, is freed
// only with free_flag set; otherwise it stays loaded for the next ensure_model.
void release_model(SPACE_WORLD* world, int32_t model, int32_t free_flag) {
  MODEL_CACHE_ENTRY& e = world->m_ModelCache[model];
  for (int32_t level = 0; level < MODEL_LEVELS; ++level) {
    if (e.m_Counts[level] == -1) continue;
    if (e.m_Counts[level] > 0) --e.m_Counts[level];
    if (e.m_Counts[level] != 0 || !free_flag || e.m_Slots[level] < 0) continue;
    MODEL_SLOT& s = world->m_ModelSlots[e.m_Slots[level]];
    if (!s.m_pModel) continue;
    --e.m_nLoaded;
    kit_model_remove(s.m_pModel);
    // Clearing the world's entry keeps a material that the model lists twice from being freed
    // twice: the second search no longer finds it.
    for (int32_t i = 0; i < s.m_nMaterials; ++i)
      for (KIT_MATERIAL*& m : world->m_Materials)
        if (m && m == s.m_ppMaterials[i]) {
          free_material(m);
          m = nullptr;
          break;
        }
    render_pool_free(s.m_ppMaterials);
    KIT_MODEL* gone = s.m_pModel;
    s = {};
    e.m_Slots[level] = -1;
    e.m_Counts[level] = -1;
    // Runs after the slot and entry are reset, so a level 0 that is itself being freed is no
    // longer on record, and before kit_model_free, while no actor may be left with the old
    // pointer.
    replace_model(world, gone, level_model(world, model, 0));
    kit_model_free(gone);
  }
}

// Frees in stages: models with an unused level 1 or 2 first, then the last level of fully loaded
// models. The result is the free heap bytes, which may still be below wanted, so the caller has to
// compare.
int32_t free_model_memory(SPACE_WORLD* world, int32_t wanted) {
  if (heap_free() > wanted) return heap_free();
  for (int32_t m = 0; m < MODEL_COUNT; ++m)
    if (has_unused_detail(world->m_ModelCache[m])) release_model(world, m, 1);
  if (heap_free() >= wanted) return heap_free();
  for (int32_t m = 0; m < MODEL_COUNT; ++m) {
    if (!has_unused_detail(world->m_ModelCache[m])) continue;
    release_model(world, m, 1);
    if (heap_free() >= wanted) return heap_free();
  }
  if (!drop_finest_levels(world, wanted)) drop_finest_levels(world, wanted);
  return heap_free();
}

void select_detail_levels(SPACE_WORLD* world) {
  if (world->m_CameraObject < 0) return;
  const float* eye = world->m_Objects[world->m_CameraObject].m_pPosition;
  if (!eye) return;
  for (int32_t i = 0; i < SPACE_OBJECT_COUNT; ++i) {
    SPACE_OBJECT& o = world->m_Objects[i];
    if (i == world->m_CameraObject || o.m_Type <= 0 || !o.m_pActor || !o.m_pActor->m_pModel || !o.m_pPosition)
      continue;
    // A flash has no model of its own, only the point its frames are drawn at.
    if (o.m_pActor->m_pModel == flash_point_model) continue;
    o.m_CameraDistance = distance(o.m_pPosition, eye);
    const int32_t model = object_type_table[o.m_Type].m_Model;
    KIT_MODEL* chosen = level_model(world, model, choose_level(world, model, o.m_CameraDistance));
    // An actor whose chosen level is not available falls back to level 0.
    o.m_pActor->m_pModel = chosen ? chosen : level_model(world, model, 0);
  }
  for (PROJECTILE& p : world->m_Projectiles) {
    if (p.m_Type <= 0 || !p.m_pActor || !p.m_pPosition) continue;
    const int32_t model = object_type_table[p.m_Type].m_Model;
    const int32_t level = choose_level(world, model, distance(p.m_pPosition, eye));
    KIT_MODEL* chosen = level_model(world, model, level);
    p.m_pActor->m_pModel = chosen ? chosen : level_model(world, model, 0);
    // Only projectiles change style: faces at level 0, edges at any farther level.
    p.m_pActor->m_Style = level == 0 ? KIT_STYLE_FACES : KIT_STYLE_EDGES;
  }
}
