/*
 * Hands out the 3D kit's memory from nine pools of equal blocks, with a heap inside one arena as
 * the fallback. build_render_memory makes the heap, builds the pools out of it and installs the
 * allocate, free and inquire operations in the kit; free_render_memory undoes this. These
 * functions share the pool table, the heap pointer and render_arena_live: while that flag is 0,
 * requests and releases go straight to the heap.
 */
#include "space/render/render_memory.h"

#include "space/world/space_world.h"

MEM_POOL_DESC render_pool_table[RENDER_POOL_ROWS] = {
    {nullptr, "Actor", 144, 437, KIT_CLASS_ACTOR},       {nullptr, "Registry", 56, 1701, KIT_CLASS_REGISTRY},
    {nullptr, "Material", 120, 1000, KIT_CLASS_MATERIAL}, {nullptr, "Pixelmap", 80, 1010, KIT_CLASS_PIXELMAP},
    {nullptr, "Model", 160, 132, KIT_CLASS_MODEL},        {nullptr, "Light", 72, 10, KIT_CLASS_LIGHT},
    {nullptr, "Camera", 72, 2, KIT_CLASS_CAMERA},         {nullptr, "Small", 64, 1024, MEM_CLASS},
    {nullptr, "Small2", 256, 128, MEM_CLASS},
};
int32_t render_arena_live = 0;
uint8_t* render_arena = nullptr;
MEM_HEAP* render_heap = nullptr;

namespace {

// Without an arena there is no heap to fall through to.
void require_arena(int line) {
  if (!render_heap) mem_assert_failed("render_heap != NULL", line);
}

// A full pool is passed over, so a request may end in a later row: 60 bytes go to row 0 (144), and
// once that is full to row 2 (120), as row 1 covers only 56.
void* pool_block(int first, int last, size_t size) {
  for (int row = first; row <= last; ++row) {
    const MEM_POOL_DESC& d = render_pool_table[row];
    if (size_t(d.m_Largest) >= size)
      if (void* p = mem_pool_alloc(d.m_pPool)) return p;
  }
  return nullptr;
}

}  // namespace

void* render_pool_allocate(size_t size, int32_t) {
  require_arena(__LINE__);
  if (render_arena_live) {
    if (void* p = pool_block(0, RENDER_KIT_ROWS - 1, size)) return p;
    if (void* p = pool_block(RENDER_KIT_ROWS, RENDER_POOL_ROWS - 1, size)) return p;
  }
  return mem_heap_alloc(render_heap, size);
}

void render_pool_free(void* p) {
  require_arena(__LINE__);
  if (render_arena_live) {
    for (const MEM_POOL_DESC& d : render_pool_table)
      if (mem_pool_free(d.m_pPool, p)) return;
  }
  mem_heap_free(render_heap, p);
}

// A class found in none of rows 0-6 gets the heap's figure; rows 7 and 8 are not searched.
size_t render_pool_inquire(int32_t mem_class) {
  require_arena(__LINE__);
  if (render_arena_live) {
    for (int row = 0; row < RENDER_KIT_ROWS; ++row)
      if (render_pool_table[row].m_Class == mem_class)
        return size_t(mem_pool_free_bytes(render_pool_table[row].m_pPool));
  }
  return size_t(mem_heap_free_bytes(render_heap));
}

int32_t pool_stub() { return 0; }

void build_render_memory(SPACE_WORLD* world) {
  // Stays 0 until all pools are built, as render_pool_allocate would otherwise reach rows whose
  // m_pPool is still null.
  render_arena_live = 0;
  render_arena = static_cast<uint8_t*>(mem_alloc(RENDER_ARENA_SIZE));
  render_heap = mem_heap_init(static_cast<MEM_HEAP*>(mem_heap_place(sizeof(MEM_HEAP), render_arena)), render_arena,
                              RENDER_ARENA_SIZE, "BR Mem");
  for (MEM_POOL_DESC& d : render_pool_table) {
    auto* pool = static_cast<MEM_POOL*>(
        mem_pool_place(sizeof(MEM_POOL), render_pool_allocate(sizeof(MEM_POOL), MEM_CLASS)));
    mem_pool_init(pool, render_pool_allocate, render_pool_free, d.m_Largest, d.m_Count, d.m_pName);
    d.m_pPool = pool;
  }
  render_arena_live = 1;
  world->m_pAllocatorName = "SperMem Alloc.";
  world->m_Allocator = {world->m_pAllocatorName, render_pool_allocate, render_pool_free, render_pool_inquire};
  world->m_pPreviousAllocator = kit_allocator_set(&world->m_Allocator);
}

void free_render_memory(SPACE_WORLD* world) {
  // Lowered first, so that render_pool_free gives the pool records to the heap and asks no pool
  // already destroyed.
  render_arena_live = 0;
  for (MEM_POOL_DESC& d : render_pool_table) {
    if (!d.m_pPool) continue;
    mem_pool_destroy(d.m_pPool);
    render_pool_free(mem_pool_delete(d.m_pPool));
    d.m_pPool = nullptr;
  }
  kit_allocator_set(world->m_pPreviousAllocator);
  world->m_pPreviousAllocator = nullptr;
  mem_heap_destroy(render_heap);
  mem_heap_delete(render_heap);
  mem_free(render_arena);
  render_heap = nullptr;
  render_arena = nullptr;
}
