// The flight's 3D memory: the arena, its pools, the allocator record.
#include "space/render/render_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render3d/render3d.h"
#include "space/world/space_world.h"

namespace {

// The row whose pool holds p, or -1 (the heap).
int row_of(const void* p) {
  // Rows are tried from 0 up, and the first pool whose storage range holds the address wins. Each
  // row's m_pPool is read without a null check, so this may be called only after
  // build_render_memory.
  for (int row = 0; row < RENDER_POOL_ROWS; ++row) {
    const MEM_POOL* pool = render_pool_table[row].m_pPool;
    const auto* q = static_cast<const uint8_t*>(p);
    // The range is half open: the address just past the last block is outside the pool. Count and
    // block size are widened to size_t before multiplying, so the product isn't formed in 32 bits.
    if (q >= pool->m_pStorage && q < pool->m_pStorage + size_t(pool->m_nCount) * size_t(pool->m_BlockSize))
      return row;
  }
  return -1;
}

// The game heap's state, to compare before and after.
struct HEAP_STATE {
  // One element per row of mem_heap_table in table order, with -1 for a slot that has no heap, so
  // a heap that appears or vanishes also shows up as a difference.
  std::vector<int32_t> free_bytes, blocks;
  int32_t small_free;
  bool operator==(const HEAP_STATE&) const = default;
};
HEAP_STATE game_heaps() {
  HEAP_STATE s;
  for (const MEM_HEAP_SLOT& slot : mem_heap_table) {
    s.free_bytes.push_back(slot.heap ? slot.heap->m_FreeSize : -1);
    s.blocks.push_back(slot.heap ? slot.heap->m_nBlocks : -1);
  }
  s.small_free = mem_small_pool->m_nFree;
  return s;
}

class RenderMemory : public ::testing::Test {
 protected:
  void SetUp() override { mem_init(); }
  void TearDown() override {
    // A test that has torn down its own arena leaves render_heap null and skips this branch, so
    // the arena isn't freed twice. The arena goes before mem_shutdown ends the memory system under
    // it.
    if (render_heap) {
      render_arena_live = 0;
      free_render_memory(&space_world);
    }
    mem_shutdown();
  }
};

TEST_F(RenderMemory, BuildsTheArenaAndNinePools) {
  // Kept so that the end of the test can show that free_render_memory puts back the allocator that
  // was in force before the build.
  const KIT_ALLOCATOR* before = kit_allocator_get();
  build_render_memory(&space_world);
  EXPECT_EQ(render_arena_live, 1);
  ASSERT_NE(render_heap, nullptr);
  EXPECT_EQ(static_cast<void*>(render_heap), static_cast<void*>(render_arena));
  EXPECT_STREQ(render_heap->m_Name, "BR Mem");
  // The heap's own record sits at the very start of the arena, so the usable area is the arena
  // less one MEM_HEAP.
  EXPECT_EQ(render_heap->m_AreaSize, int32_t(RENDER_ARENA_SIZE - sizeof(MEM_HEAP)));
  EXPECT_EQ(kit_allocator_get(), &space_world.m_Allocator);
  EXPECT_STREQ(space_world.m_Allocator.m_pIdentifier, "SperMem Alloc.");
  EXPECT_EQ(space_world.m_pPreviousAllocator, before);
  struct ROW {
    const char* name;  // cut to 7 characters
    int32_t largest, count, mem_class;
  };
  const ROW rows[RENDER_POOL_ROWS] = {{"Actor", 144, 437, 10},   {"Registr", 56, 1701, 18}, {"Materia", 120, 1000, 8},
                                      {"Pixelma", 80, 1010, 2},  {"Model", 160, 132, 7},    {"Light", 72, 10, 13},
                                      {"Camera", 72, 2, 14},     {"Small", 64, 1024, 0x80}, {"Small2", 256, 128, 0x80}};
  for (int row = 0; row < RENDER_POOL_ROWS; ++row) {
    const MEM_POOL* pool = render_pool_table[row].m_pPool;
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->m_Name, rows[row].name);
    EXPECT_EQ(pool->m_nCount, rows[row].count);
    // Nothing has been allocated yet, so the free count equals the full count.
    EXPECT_EQ(pool->m_nFree, rows[row].count);
    EXPECT_EQ(pool->m_BlockSize, mem_pool_round(rows[row].largest));
    EXPECT_EQ(render_pool_table[row].m_Class, rows[row].mem_class);
    // The records and arrays lie in the arena.
    EXPECT_GE(reinterpret_cast<const uint8_t*>(pool), render_arena);
    EXPECT_LT(pool->m_pStorage, render_arena + RENDER_ARENA_SIZE);
  }
  free_render_memory(&space_world);
  EXPECT_EQ(kit_allocator_get(), before);
  EXPECT_EQ(render_heap, nullptr);
}

TEST_F(RenderMemory, RowOrderNotClassPicksThePool) {
  build_render_memory(&space_world);
  struct REQUEST {
    size_t size;
    int32_t mem_class;
    int row;  // -1: the heap
  };
  // Each request goes to the first row whose largest size covers it. For 145 bytes, rows 0 to 3
  // (144, 56, 120, 80) are too small and row 4 (160) serves it. For 161, row 4 fails too, rows 5
  // to 7 (72, 72, 64) are smaller still, and row 8 (256) takes it. At 257 no row is left and the
  // heap answers.
  const REQUEST requests[] = {
      {50, KIT_CLASS_REGISTRY, 0},  // a registry entry's size, served by "Actor"
      {1, 0x80, 0},          {144, KIT_CLASS_ACTOR, 0},    {145, KIT_CLASS_MODEL, 4}, {160, 0x80, 4},
      {161, 0x80, 8},        {256, KIT_CLASS_MODEL, 8},    {257, 0x80, -1},           {300, KIT_CLASS_ACTOR, -1},
  };
  for (const REQUEST& r : requests) {
    void* p = render_pool_allocate(r.size, r.mem_class);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(row_of(p), r.row) << r.size;
    // Freed at once, so every request meets pools with all blocks free and the row depends on size
    // alone.
    render_pool_free(p);
  }
  for (const MEM_POOL_DESC& d : render_pool_table) EXPECT_EQ(d.m_pPool->m_nFree, d.m_Count);
}

TEST_F(RenderMemory, FullPoolsPassTheRequestOn) {
  build_render_memory(&space_world);
  // 100-byte requests fill "Actor", then "Material" (the next row large
  // enough), then "Model", then "Small2", then the heap.
  std::vector<void*> blocks;
  // The rows whose largest size is at least 100 are 144, 120, 160 and 256 bytes. Their counts 437,
  // 1000, 132 and 128 make 1697 blocks before the heap is reached.
  const int order[] = {0, 2, 4, 8};
  for (int row : order) {
    for (int i = 0; i < render_pool_table[row].m_Count; ++i) {
      blocks.push_back(render_pool_allocate(100, 0x80));
      ASSERT_EQ(row_of(blocks.back()), row);
    }
  }
  // Read once the four pools are full, so the drop that follows comes from the next request alone.
  const int32_t heap_before = mem_heap_free_bytes(render_heap);
  void* from_heap = render_pool_allocate(100, KIT_CLASS_ACTOR);
  EXPECT_EQ(row_of(from_heap), -1);
  EXPECT_LT(mem_heap_free_bytes(render_heap), heap_before);
  render_pool_free(from_heap);
  EXPECT_EQ(mem_heap_free_bytes(render_heap), heap_before);
  // The free call gets neither row nor size, so the full counts below show that each block found
  // its way back to its own pool.
  for (void* p : blocks) render_pool_free(p);
  for (const MEM_POOL_DESC& d : render_pool_table) EXPECT_EQ(d.m_pPool->m_nFree, d.m_Count);
}

TEST_F(RenderMemory, InquiryAnswersThePoolOfTheClassOrTheHeap) {
  build_render_memory(&space_world);
  // This one block explains the figures below: "Actor" is down to 436 of 437, while the registry
  // pool still has all 1701 although the request carried its class.
  void* block = render_pool_allocate(20, KIT_CLASS_REGISTRY);  // from "Actor"
  const int32_t heap = mem_heap_free_bytes(render_heap);
  const int32_t actor = mem_pool_free_bytes(render_pool_table[0].m_pPool);
  EXPECT_EQ(actor, 436 * mem_pool_round(144));
  // Inquiry goes by class and allocation by size, so the answer for a class needn't describe the
  // pool that its next request will use.
  EXPECT_EQ(render_pool_inquire(KIT_CLASS_ACTOR), size_t(actor));
  EXPECT_EQ(render_pool_inquire(KIT_CLASS_REGISTRY), size_t(1701 * mem_pool_round(56)));
  EXPECT_EQ(render_pool_inquire(KIT_CLASS_CAMERA), size_t(2 * mem_pool_round(72)));
  EXPECT_EQ(render_pool_inquire(0x80), size_t(heap));  // no pool row carries it
  EXPECT_EQ(render_pool_inquire(3), size_t(heap));
  render_pool_free(block);
}

TEST_F(RenderMemory, WithoutTheLiveFlagEverythingIsTheHeaps) {
  build_render_memory(&space_world);
  // With the flag set, 50 bytes would come from row 0. Cleared, it sends allocation and inquiry
  // past the pools even though they are built and empty.
  render_arena_live = 0;
  const int32_t heap = mem_heap_free_bytes(render_heap);
  void* p = render_pool_allocate(50, KIT_CLASS_ACTOR);
  EXPECT_EQ(row_of(p), -1);
  EXPECT_EQ(render_pool_inquire(KIT_CLASS_ACTOR), size_t(mem_heap_free_bytes(render_heap)));
  render_pool_free(p);
  EXPECT_EQ(mem_heap_free_bytes(render_heap), heap);
  EXPECT_EQ(pool_stub(), 0);
}

TEST_F(RenderMemory, TheKitTakesItsRecordsFromThePools) {
  build_render_memory(&space_world);
  kit_begin();
  // An actor costs two blocks, its record and its type data.
  KIT_ACTOR* actor = kit_actor_allocate(KIT_ACTOR_CAMERA);
  EXPECT_EQ(row_of(actor), 0);
  EXPECT_EQ(row_of(actor->m_pTypeData), 0);  // a camera record is small: "Actor" too
  KIT_MODEL* model = kit_model_allocate("kn01_d1", 200, 300);
  // Rows 1 to 3 hold at most 120 bytes, so a record above 144 can't stop before row 4.
  EXPECT_EQ(row_of(model), sizeof(KIT_MODEL) <= 144 ? 0 : 4);  // the first row it fits
  // An array of 300 faces is larger than the 256 bytes of the biggest row.
  EXPECT_EQ(row_of(model->m_pFaces), -1);
  KIT_MATERIAL* material = kit_material_add(kit_material_allocate("hull"));
  EXPECT_EQ(row_of(material), 0);
  EXPECT_LT(render_pool_table[0].m_pPool->m_nFree, 437);
  // Nothing was freed by hand, so the full pools below are the work of kit_end.
  kit_end();
  for (const MEM_POOL_DESC& d : render_pool_table) EXPECT_EQ(d.m_pPool->m_nFree, d.m_Count) << d.m_pName;
}

TEST_F(RenderMemory, BuildAndTearDownTwiceLeaveTheGameHeapAsItWas) {
  const HEAP_STATE before = game_heaps();
  // The second cycle shows that an arena can be built again after a teardown.
  for (int cycle = 0; cycle < 2; ++cycle) {
    build_render_memory(&space_world);
    kit_begin();
    KIT_ACTOR* root = kit_actor_allocate(KIT_ACTOR_NONE);
    // With the root these are 601 actors for 437 blocks, so at least 164 records must come from
    // later rows or the heap.
    for (int i = 0; i < 600; ++i) kit_actor_add(root, kit_actor_allocate(KIT_ACTOR_MODEL));  // past "Actor"
    kit_model_add(kit_model_allocate("big", 4000, 4000));
    void* buffer = render_pool_allocate(36864, 0x80);  // a speech buffer
    render_pool_free(buffer);
    kit_end();
    render_arena_live = 0;
    free_render_memory(&space_world);
    EXPECT_TRUE(game_heaps() == before) << "cycle " << cycle;
  }
}

using RenderMemoryDeathTest = RenderMemory;

// No build comes first, so render_heap is still null. Each EXPECT_DEATH runs its statement in a
// child process, which lets three fatal calls share one test.
TEST_F(RenderMemoryDeathTest, NoArenaFailsTheHeapAssertion) {
  const char* failed = "Assertion failed: render_heap != NULL, file MEM, line [0-9]+";
  EXPECT_DEATH(render_pool_allocate(16, 0x80), failed);
  int block = 0;
  EXPECT_DEATH(render_pool_free(&block), failed);
  EXPECT_DEATH(render_pool_inquire(KIT_CLASS_ACTOR), failed);
}

}  // namespace
