// Inside the 3D kit: the allocation helpers, the lists of every resource
// and the registries, shared by the kit's own files (not for callers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render3d/kit_actors.h"
#include "platform/render3d/kit_memory.h"
#include "platform/render3d/kit_resources.h"

namespace ves::kit {

// A zeroed block from the installed allocator, or null.
void* allocate(size_t size, int32_t mem_class);
// Gives a block back (null is ignored).
void release(void* block);
// A copy of name (null for null or when memory runs out).
char* copy_name(const char* name);

// Doubly linked lists through a record's m_pKitPrev and m_pKitNext.
template <typename T>
void list_link(T*& head, T* item) {
  item->m_pKitPrev = nullptr;
  item->m_pKitNext = head;
  if (head) head->m_pKitPrev = item;
  head = item;
}
template <typename T>
void list_unlink(T*& head, T* item) {
  if (item->m_pKitPrev)
    item->m_pKitPrev->m_pKitNext = item->m_pKitNext;
  else if (head == item)
    head = item->m_pKitNext;
  if (item->m_pKitNext) item->m_pKitNext->m_pKitPrev = item->m_pKitPrev;
  item->m_pKitPrev = item->m_pKitNext = nullptr;
}

// Everything the kit holds.
struct KIT_STATE {
  KIT_ACTOR* m_pActors;
  KIT_MODEL* m_pModels;
  KIT_MATERIAL* m_pMaterials;
  KIT_PIXELMAP* m_pPixelmaps;
  KIT_ACTOR* m_pLights[KIT_MAX_LIGHTS];  // the enabled lights, in the order enabled
  int32_t m_nLights;
};
extern KIT_STATE kit_state;

// Registries by name.
enum REGISTRY : int32_t { REGISTRY_MODELS, REGISTRY_MATERIALS, REGISTRY_MAPS, REGISTRY_TABLES, REGISTRY_COUNT };
// Puts an entry for item under its name in front; false when memory runs out.
bool registry_add(REGISTRY registry, void* item, const char* name);
// Takes the latest entry of item out; false when there is none.
bool registry_remove(REGISTRY registry, void* item);
void* registry_find(REGISTRY registry, const char* name);
// Takes every entry of item out of every registry.
void registry_forget(void* item);
// Frees every entry.
void registry_clear();

// Frees what the scene code holds (kit_render.cpp).
void zb_release();
// What the renderer drew since the counts were last cleared.
struct RENDER_STATS {
  int64_t m_Triangles;  // triangles rasterised (after clipping)
  int64_t m_Pixels;     // pixels the faces covered (depth-tested) and the edges wrote
};
extern RENDER_STATS render_stats;
// Takes a freed actor out of the light table (kit_actors.cpp).
void light_forget(KIT_ACTOR* actor);

}  // namespace ves::kit
