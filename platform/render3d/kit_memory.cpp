/*
 * Routes the kit's memory requests through one replaceable allocator record and tears the kit
 * down. allocate and release are the two gates to g_allocator: allocate hands out zeroed blocks or
 * null, release ignores null. kit_begin is just kit_end, so starting a kit that is already running
 * first frees what it held.
 */
#include "platform/render3d/kit_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/render3d/kit_internal.h"

namespace {

// malloc(0) may return null, which callers would take for a failure.
void* heap_allocate(size_t size, int32_t) { return std::malloc(size ? size : 1); }
void heap_free(void* block) { std::free(block); }
size_t heap_inquire(int32_t) { return 0; }

const KIT_ALLOCATOR* g_allocator = &kit_default_allocator;

}  // namespace

const KIT_ALLOCATOR kit_default_allocator = {"Run-time heap", heap_allocate, heap_free, heap_inquire};

const KIT_ALLOCATOR* kit_allocator_set(const KIT_ALLOCATOR* allocator) {
  const KIT_ALLOCATOR* previous = g_allocator;
  g_allocator = allocator ? allocator : &kit_default_allocator;
  return previous;
}

const KIT_ALLOCATOR* kit_allocator_get() { return g_allocator; }

namespace ves::kit {

KIT_STATE kit_state;

void* allocate(size_t size, int32_t mem_class) {
  void* block = g_allocator->m_pAllocate(size, mem_class);
  if (block) std::memset(block, 0, size);
  return block;
}

void release(void* block) {
  if (block) g_allocator->m_pFree(block);
}

char* copy_name(const char* name) {
  if (!name) return nullptr;
  const size_t n = std::strlen(name) + 1;
  auto* copy = static_cast<char*>(allocate(n, KIT_CLASS_NAME));
  if (copy) std::memcpy(copy, name, n);
  return copy;
}

}  // namespace ves::kit

using namespace ves::kit;

void kit_begin() {
  kit_end();
}

void kit_end() {
  zb_release();
  registry_clear();
  // Actors first (their subtrees go with them), then what they named.
  while (kit_state.m_pActors) {
    // The list's head can be a child; climbing to its top frees the whole tree at once. The loop
    // relies on each free shortening the list.
    KIT_ACTOR* top = kit_state.m_pActors;
    while (top->m_pParent) top = top->m_pParent;
    kit_actor_free(top);
  }
  while (kit_state.m_pModels) kit_model_free(kit_state.m_pModels);
  while (kit_state.m_pMaterials) kit_material_free(kit_state.m_pMaterials);
  while (kit_state.m_pPixelmaps) kit_pixelmap_free(kit_state.m_pPixelmaps);
  kit_state = KIT_STATE{};
}
