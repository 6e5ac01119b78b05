/*
 * Exercises a heap that splits and merges blocks inside one area, a pool of equal-sized blocks,
 * and the global allocator that uses both. The heap and pool tests build their object through a
 * small wrapper and compare returned pointers with the public counters. The MemGame tests work on
 * global state, so mem_init must come first and mem_shutdown last, with allocated memory given
 * back in between. Failed assertions end the process, so death tests provoke them in a child and
 * match the printed text.
 */
#include "engine/memory/memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t H = int32_t(sizeof(MEM_BLOCK));
// Full price of a request, header included; need(n) - H is therefore the rounded data size, 112
// for n = 100.
constexpr int32_t need(size_t n) { return int32_t(mem_heap_need(n)); }

// What a failed assertion of the heap prints.
std::string assertion(const std::string& condition) {
  // The death tests use the text as a regular expression, so punctuation in the condition must be
  // escaped: m_fAllocated[i] would otherwise be read as a character class. The trailing [0-9]+ is
  // added after the loop and stays a pattern, so any line number matches.
  std::string escaped;
  for (char c : condition) {
    if (std::strchr(".^$|()[]{}*+?\\", c)) escaped += '\\';
    escaped += c;
  }
  return "Assertion failed: " + escaped + ", file MEM, line [0-9]+";
}

// A heap in a block of its own.
class Heap {
 public:
  explicit Heap(size_t size, const char* name = "MMst")
      : memory_(static_cast<uint8_t*>(std::aligned_alloc(MEM_ALIGN, size))) {
    // The heap's own record lies at the front of the memory it manages, so it takes
    // sizeof(MEM_HEAP) bytes from the usable space.
    heap = mem_heap_init(static_cast<MEM_HEAP*>(mem_heap_place(sizeof(MEM_HEAP), memory_)), memory_, size,
                         name);
  }
  // Releases the raw memory without mem_heap_destroy, so a test may end with blocks still
  // allocated and not trip the leak assertion.
  ~Heap() { std::free(memory_); }
  MEM_HEAP* heap;

 private:
  uint8_t* memory_;
};

TEST(MemHeap, FreshHeapIsOneFreeBlock) {
  Heap h(0x8000);
  EXPECT_EQ(mem_heap_free_bytes(h.heap), 0x8000 - int32_t(sizeof(MEM_HEAP)) - H);
  EXPECT_EQ(h.heap->m_nBlocks, 1);
  EXPECT_EQ(mem_heap_largest_free(h.heap), h.heap->m_FreeSize);
  EXPECT_EQ(h.heap->m_pRover, h.heap->m_pFirst);
  EXPECT_EQ(h.heap->m_pFirst->magic, MEM_MAGIC);
  EXPECT_EQ(std::memcmp(h.heap->m_pFirst, "!meM", 4), 0);  // the magic as it lies in memory
  EXPECT_STREQ(h.heap->m_Name, "MMst");

  Heap unnamed(0x1000, nullptr), longname(0x1000, "LongHeapName");
  EXPECT_STREQ(unnamed.heap->m_Name, "Def.");
  EXPECT_STREQ(longname.heap->m_Name, "LongHea");
}

TEST(MemHeap, RequestTakesHeaderAndRoundedData) {
  // The data of a request is rounded so that every block stays aligned: a
  // 1-byte request takes a header and one alignment unit.
  EXPECT_EQ(need(1), H + int32_t(MEM_ALIGN));
  EXPECT_EQ(need(100), H + 112);
  EXPECT_EQ(need(16), H + 32);  // at least one byte more than asked
  for (size_t n : {1, 100}) {
    Heap h(0x8000);
    const int32_t before = h.heap->m_FreeSize;
    auto* p = static_cast<uint8_t*>(mem_heap_alloc(h.heap, n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, reinterpret_cast<uint8_t*>(h.heap->m_pFirst) + H);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % MEM_ALIGN, 0u);
    // A split turns one block into two, so the free total drops by a header as well as the data: H
    // + 112 for 100 bytes.
    EXPECT_EQ(before - h.heap->m_FreeSize, need(n));
    EXPECT_EQ(h.heap->m_nBlocks, 2);
    EXPECT_EQ(h.heap->m_pFirst->flags, MEM_IN_USE);
    EXPECT_EQ(h.heap->m_pFirst->size, need(n) - H);
    EXPECT_EQ(h.heap->m_pRover, h.heap->m_pFirst->next);  // the rover follows the split
    EXPECT_EQ(h.heap->m_nAllocations, 1);
    EXPECT_EQ(h.heap->m_LastOp, 'a');
    EXPECT_EQ(h.heap->m_pLastAddress, p);
  }
}

TEST(MemHeap, FreeMergesNeighboursInAnyOrder) {
  // Every order of freeing three adjacent blocks ends with one free block.
  const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
  // In {2, 1, 0} a freed block only joins the free block after it; the other three orders end with
  // a block that has free neighbours on both sides and must join them in one call.
  for (const auto& order : orders) {
    Heap h(0x8000);
    const int32_t start = h.heap->m_FreeSize;
    void* p[3];
    for (auto& q : p) q = mem_heap_alloc(h.heap, 100);
    EXPECT_EQ(h.heap->m_nBlocks, 4);
    for (int i : order) EXPECT_EQ(mem_heap_free(h.heap, p[i]), 1);
    EXPECT_EQ(h.heap->m_nBlocks, 1);
    EXPECT_EQ(h.heap->m_FreeSize, start);
    EXPECT_EQ(h.heap->m_pRover, h.heap->m_pFirst);
    EXPECT_EQ(h.heap->m_pFirst->next, nullptr);
  }
}

TEST(MemHeap, MiddleBlockFreedAloneStaysSeparate) {
  Heap h(0x8000);
  void* a = mem_heap_alloc(h.heap, 100);
  void* b = mem_heap_alloc(h.heap, 100);
  void* c = mem_heap_alloc(h.heap, 100);
  const int32_t free_before = h.heap->m_FreeSize;
  ASSERT_EQ(mem_heap_free(h.heap, b), 1);
  EXPECT_EQ(h.heap->m_nBlocks, 4);
  // Only the data comes back, 112 bytes; the header stays in use because the block still exists on
  // its own.
  EXPECT_EQ(h.heap->m_FreeSize, free_before + need(100) - H);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h.heap->m_pRover) + H, b);  // no free block before the rover
  EXPECT_EQ(mem_heap_largest_free(h.heap), free_before);
  // The freed block is found again for a request of the same size.
  EXPECT_EQ(mem_heap_alloc(h.heap, 100), b);
  EXPECT_EQ(h.heap->m_pRover, h.heap->m_pFirst);  // taken whole: the rover goes back
  mem_heap_free(h.heap, a);
  mem_heap_free(h.heap, b);
  mem_heap_free(h.heap, c);
}

TEST(MemHeap, BlockTooSmallToSplitIsPassedOver) {
  Heap h(0x8000);
  void* a = mem_heap_alloc(h.heap, 100);  // data size need(100) - H
  void* b = mem_heap_alloc(h.heap, 100);
  mem_heap_free(h.heap, a);
  // A request one alignment unit larger neither fits a's block whole nor
  // leaves room for a split: it is served after b.
  void* c = mem_heap_alloc(h.heap, 100 + MEM_ALIGN);
  EXPECT_GT(c, b);
  // The rover stays on a's block although the search went past it, since it marks the first free
  // block and not the last one used.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h.heap->m_pRover) + H, a);
  // A request that fits with room to spare splits a's block.
  void* d = mem_heap_alloc(h.heap, 1);
  EXPECT_EQ(d, a);
  for (void* p : {b, c, d}) mem_heap_free(h.heap, p);
  EXPECT_EQ(h.heap->m_nBlocks, 1);
}

TEST(MemHeap, FreeRejectsWhatItDidNotHandOut) {
  Heap h(0x8000);
  auto* p = static_cast<uint8_t*>(mem_heap_alloc(h.heap, 100));
  const int32_t free_bytes = h.heap->m_FreeSize, blocks = h.heap->m_nBlocks;
  EXPECT_EQ(mem_heap_free(h.heap, p + 4), 0);                       // not a block start
  EXPECT_EQ(mem_heap_free(h.heap, p + need(100) + 0x10000), 0);      // beyond the area
  EXPECT_EQ(mem_heap_free(h.heap, reinterpret_cast<uint8_t*>(h.heap) - 16), 0);  // before it
  EXPECT_EQ(mem_heap_free(h.heap, nullptr), 1);
  EXPECT_EQ(h.heap->m_FreeSize, free_bytes);
  EXPECT_EQ(h.heap->m_nBlocks, blocks);
  EXPECT_EQ(mem_heap_free(h.heap, p), 1);
  EXPECT_EQ(mem_heap_free(h.heap, p), 0);  // a double free changes nothing
  EXPECT_EQ(h.heap->m_nBlocks, 1);
}

TEST(MemHeap, FragmentedHeapReturnsNull) {
  Heap h(0x1000);
  std::vector<void*> blocks;
  while (mem_heap_largest_free(h.heap) >= need(200)) blocks.push_back(mem_heap_alloc(h.heap, 200));
  for (size_t i = 0; i < blocks.size(); i += 2) mem_heap_free(h.heap, blocks[i]);
  // Enough free bytes in all, but no block large enough.
  ASSERT_GT(h.heap->m_FreeSize, 400);
  EXPECT_EQ(mem_heap_alloc(h.heap, 400), nullptr);
  // A hole holds 208 data bytes (200 plus at least one, rounded to 16), too few for 400. The used
  // blocks between the holes keep them from merging.
  EXPECT_EQ(mem_heap_largest_free(h.heap), need(200) - H);
}

// The heap's bookkeeping agrees with its blocks through any sequence.
TEST(MemHeap, CountsMatchTheBlocksThroughRandomUse) {
  Heap h(0x10000);
  std::vector<void*> live;
  uint32_t seed = 1;
  // The fixed seed makes the sequence repeatable, so a failure can be reproduced. Bits 16 to 30
  // are used, giving 0 to 32767; the first draw is 2745024 >> 16 = 41.
  auto rnd = [&] { return (seed = seed * 214013 + 2531011) >> 16 & 0x7FFF; };
  for (int step = 0; step < 3000; ++step) {
    // Frees whenever the largest block drops under 2100 bytes, so that the largest request, 2000
    // bytes rounded to 2016, still finds room. The test for an empty list keeps the modulo below
    // from dividing by zero.
    if (!live.empty() && (rnd() % 3 == 0 || mem_heap_largest_free(h.heap) < 2100)) {
      const size_t i = rnd() % live.size();
      ASSERT_EQ(mem_heap_free(h.heap, live[i]), 1);
      live.erase(live.begin() + long(i));
    } else {
      live.push_back(mem_heap_alloc(h.heap, 1 + rnd() % 2000));
      ASSERT_NE(live.back(), nullptr);
    }
    int32_t free_bytes = 0, largest = 0, blocks = 0;
    bool free_seen = false;
    for (MEM_BLOCK* b = h.heap->m_pFirst; b; b = b->next) {
      ++blocks;
      ASSERT_EQ(b->magic, MEM_MAGIC);
      // Tested before this block's own flag is looked at: the rover may itself be the first free
      // block, but none may precede it.
      if (b == h.heap->m_pRover) {
        ASSERT_FALSE(free_seen) << "a free block before the rover";
      }
      if (b->flags == 0) {
        free_bytes += b->size;
        largest = std::max(largest, b->size);
        free_seen = true;
        if (b->next) {
          ASSERT_NE(b->next->flags, 0u) << "two free neighbours";
        }
      }
    }
    ASSERT_EQ(h.heap->m_FreeSize, free_bytes);
    ASSERT_EQ(h.heap->m_nBlocks, blocks);
    ASSERT_EQ(mem_heap_largest_free(h.heap), largest);
  }
}

TEST(MemHeapDeath, AssertionsNameConditionSourceAndLine) {
  EXPECT_DEATH(
      {
        Heap h(0x1000);
        mem_heap_alloc(h.heap, 0x2000);
      },
      assertion("Size <= m_FreeSize"));
  EXPECT_DEATH(
      {
        Heap h(0x1000);
        mem_heap_alloc(h.heap, SIZE_MAX - 8);  // size arithmetic would wrap
      },
      assertion("Size <= m_FreeSize"));
  EXPECT_DEATH(
      {
        Heap h(0x1000);
        auto* p = static_cast<uint8_t*>(mem_heap_alloc(h.heap, 16));
        std::memset(p - H, 0, 4);  // a smashed header
        mem_heap_free(h.heap, p);
      },
      assertion("pBlock->magic == MEM_MAGIC"));
  EXPECT_DEATH(mem_heap_place(sizeof(MEM_HEAP), nullptr), assertion("pBase != NULL"));
  // The array holds the record and exactly one block header, so what is left equals
  // sizeof(MEM_BLOCK) and the strict comparison fails: no byte would remain for data.
  EXPECT_DEATH(
      {
        alignas(16) static uint8_t tiny[sizeof(MEM_HEAP) + sizeof(MEM_BLOCK)];
        mem_heap_init(reinterpret_cast<MEM_HEAP*>(tiny), tiny, sizeof tiny, "x");
      },
      assertion("Size > sizeof(MEM_BLOCK)"));
}

// The child flushes stdout before redirecting it, so text buffered earlier goes to the old
// destination and not into the matched output.
TEST(MemHeapDeath, LeakCheckPrintsAndAbortsUnlessBrMem) {
  // The message goes to the standard output; the child sends it where the
  // death test looks.
  EXPECT_EXIT(
      {
        Heap h(0x1000);
        mem_heap_alloc(h.heap, 10);
        std::fflush(stdout);
        dup2(2, 1);
        mem_heap_destroy(h.heap);
      },
      testing::KilledBySignal(SIGABRT), "Memory Leak!\n" + assertion("m_nBlocks == 1"));
  // The same leak under the name "BR Mem" runs in the test process itself, so the destroy call has
  // to return normally.
  Heap br(0x1000, "BR Mem");
  mem_heap_alloc(br.heap, 10);
  mem_heap_destroy(br.heap);  // exempt
  EXPECT_EQ(mem_heap_delete(br.heap), br.heap);
}

// ---- pools

int g_allocs, g_frees;
// Rounds the size up to a multiple of MEM_ALIGN for aligned_alloc and adds one unit, so that even
// zero bytes gives a nonzero size: 100 becomes 112 + 16 = 128.
void* counting_alloc(size_t n, int32_t cls) {
  EXPECT_EQ(cls, MEM_CLASS);
  ++g_allocs;
  return std::aligned_alloc(MEM_ALIGN, (n + MEM_ALIGN - 1) / MEM_ALIGN * MEM_ALIGN + MEM_ALIGN);
}
void counting_free(void* p) {
  ++g_frees;
  std::free(p);
}

// Owns a pool whose memory comes from the counting functions. The counters are shared by all pools
// and restart from zero whenever one is built.
struct Pool {
  Pool(int32_t size, int32_t count, const char* name = "Test") {
    g_allocs = g_frees = 0;
    mem_pool_init(&pool, counting_alloc, counting_free, size, count, name);
  }
  ~Pool() {
    // A test may destroy the pool itself; this relies on mem_pool_destroy leaving m_pStorage null,
    // or the memory would be freed twice.
    if (pool.m_pStorage) mem_pool_destroy(&pool);
  }
  MEM_POOL pool;
};

TEST(MemPool, HandsOutFirstFreeBlockAndCounts) {
  Pool p(28, 3);
  EXPECT_EQ(g_allocs, 3);
  EXPECT_EQ(mem_pool_block_size(&p.pool), 32);
  EXPECT_EQ(mem_pool_free_bytes(&p.pool), 96);
  EXPECT_STREQ(p.pool.m_Name, "Test");
  void* a = mem_pool_alloc(&p.pool);
  void* b = mem_pool_alloc(&p.pool);
  void* c = mem_pool_alloc(&p.pool);
  EXPECT_EQ(a, p.pool.m_pStorage);
  EXPECT_EQ(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a), 32);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % MEM_ALIGN, 0u);
  EXPECT_EQ(mem_pool_alloc(&p.pool), nullptr);
  EXPECT_EQ(p.pool.m_nPeak, 3);
  EXPECT_EQ(mem_pool_free(&p.pool, b), 1);
  EXPECT_EQ(mem_pool_free_bytes(&p.pool), 32);
  EXPECT_EQ(mem_pool_alloc(&p.pool), b);  // the first free flag
  int outside;
  EXPECT_EQ(mem_pool_free(&p.pool, &outside), 0);
  EXPECT_EQ(mem_pool_free(&p.pool, static_cast<uint8_t*>(a) + 96), 0);  // one past the storage
  EXPECT_EQ(p.pool.m_nFree, 0);
  mem_pool_destroy(&p.pool);
  EXPECT_EQ(g_frees, 3);
  EXPECT_EQ(mem_pool_delete(&p.pool), &p.pool);
}

TEST(MemPool, NameDefaultsAndIsCut) {
  Pool unnamed(8, 1, nullptr), longname(8, 1, "Longer name");
  EXPECT_STREQ(unnamed.pool.m_Name, "Default");
  EXPECT_STREQ(longname.pool.m_Name, "Longer ");
  EXPECT_EQ(mem_pool_block_size(&unnamed.pool), 16);
}

TEST(MemPool, WrongFreeCountFindsNoFlag) {
  Pool p(8, 2);
  mem_pool_alloc(&p.pool);
  mem_pool_alloc(&p.pool);
  // The count claims a free block while both flags are set, so the search starts and must end at
  // the last flag with null.
  p.pool.m_nFree = 1;  // out of step with the flags
  EXPECT_EQ(mem_pool_alloc(&p.pool), nullptr);
}

TEST(MemPoolDeath, MisusesFailAssertions) {
  EXPECT_DEATH(
      {
        Pool p(28, 2);
        void* a = mem_pool_alloc(&p.pool);
        mem_pool_free(&p.pool, a);
        mem_pool_free(&p.pool, a);
      },
      assertion("m_fAllocated[i] == 1"));
  EXPECT_DEATH(
      {
        Pool p(28, 2);
        mem_pool_free(&p.pool, nullptr);
      },
      assertion("pMem != NULL"));
  EXPECT_DEATH(
      {
        Pool p(28, 2);
        auto* a = static_cast<uint8_t*>(mem_pool_alloc(&p.pool));
        mem_pool_free(&p.pool, a + 4);  // inside the pool, not a block start
      },
      assertion("pMem == m_pBlocks[i]"));
  EXPECT_DEATH(mem_pool_place(sizeof(MEM_POOL), nullptr), assertion("pBase != NULL"));
}

// ---- the game's allocator

class MemGame : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mem_init(), 1); }
  // mem_shutdown asserts on leaked blocks, so each test of this fixture has to free what it took.
  void TearDown() override { mem_shutdown(); }

  static int slot_of(const void* p) {
    for (int i = 0; i < MEM_HEAP_SLOTS; ++i) {
      const auto& s = mem_heap_table[i];
      if (s.heap && p >= s.start && p < s.end) return i;
    }
    return -1;
  }
  static bool in_pool(const void* p) {
    const auto* q = static_cast<const uint8_t*>(p);
    return q >= mem_small_pool->m_pStorage &&
           q < mem_small_pool->m_pStorage + MEM_SMALL_COUNT * mem_small_pool->m_BlockSize;
  }
};

TEST_F(MemGame, BuildsTwentyHeapsAndTheSmallPool) {
  // Sizes never decrease from slot to slot, so the lowest slot that can serve a request is also a
  // smallest heap that can.
  const size_t sizes[MEM_HEAP_SLOTS] = {0x8000,  0x8000,  0x8000,  0x8000,   0x10000, 0x10000,  0x10000,
                                        0x10000, 0x20000, 0x20000, 0x20000,  0x20000, 0x40000,  0x40000,
                                        0x40000, 0x80000, 0x100000, 2359296, 0x300000, 0x900000};
  for (int i = 0; i < MEM_HEAP_SLOTS; ++i) {
    const auto& s = mem_heap_table[i];
    ASSERT_NE(s.heap, nullptr);
    EXPECT_EQ(s.size, sizes[i]);
    EXPECT_EQ(s.end - s.start, ptrdiff_t(sizes[i]));
    EXPECT_STREQ(s.heap->m_Name, "MMst");
  }
  ASSERT_NE(mem_small_pool, nullptr);
  EXPECT_TRUE(mem_pools_enabled);
  EXPECT_STREQ(mem_small_pool->m_Name, "Small");
  EXPECT_EQ(mem_small_pool->m_BlockSize, 32);
  EXPECT_EQ(mem_small_pool->m_nCount, 200);
  // The pool's record and arrays live in the first heap.
  EXPECT_EQ(slot_of(mem_small_pool), 0);
  EXPECT_EQ(slot_of(mem_small_pool->m_pStorage), 0);
  // The pool's record, the three allocations made by its init and the free tail.
  EXPECT_EQ(mem_heap_table[0].heap->m_nBlocks, 5);
}

TEST_F(MemGame, SmallRequestsUseThePoolUntilItRunsOut) {
  std::vector<void*> held;
  for (int i = 0; i < MEM_SMALL_COUNT; ++i) {
    held.push_back(mem_alloc(28));
    ASSERT_TRUE(in_pool(held.back()));
  }
  void* extra = mem_alloc(28);  // the 201st at once
  EXPECT_FALSE(in_pool(extra));
  EXPECT_EQ(slot_of(extra), 0);
  void* larger = mem_alloc(29);
  EXPECT_FALSE(in_pool(larger));
  mem_free(held[7]);
  // held[7] is the only free block, so it must come back; taking it again also makes it valid for
  // the loop below to free it.
  EXPECT_EQ(mem_alloc(1), held[7]);
  for (void* p : held) mem_free(p);
  mem_free(extra);
  mem_free(larger);
  EXPECT_EQ(mem_small_pool->m_nPeak, MEM_SMALL_COUNT);
  EXPECT_EQ(mem_small_pool->m_nFree, MEM_SMALL_COUNT);
}

TEST_F(MemGame, SmallestHeapThatCanServeWins) {
  void* a = mem_alloc(1000);
  void* b = mem_alloc(40000);    // beyond the 32 KB heaps
  void* c = mem_alloc(5000000);  // only the 9 MB heap
  // 40000 exceeds 0x8000 (32768), so slot 4 is the first that fits; 5000000 exceeds slot 18's
  // 0x300000 (3145728) and leaves only slot 19.
  EXPECT_EQ(slot_of(a), 0);
  EXPECT_EQ(slot_of(b), 4);
  EXPECT_EQ(slot_of(c), 19);
  for (void* p : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % MEM_ALIGN, 0u);
  mem_free(c);
  mem_free(b);
  mem_free(a);
}

TEST_F(MemGame, FreeIgnoresNullAndStrangers) {
  int stranger;
  const int32_t before = mem_heap_table[0].heap->m_FreeSize;
  mem_free(nullptr);
  mem_free(&stranger);
  EXPECT_EQ(mem_heap_table[0].heap->m_FreeSize, before);
}

TEST(MemGameDeath, ExhaustionAndWrappingRequestsFailTheZeroAssertion) {
  const int negative_from_file = -1;
  // Different limits are covered: 0xA00000 is more than the largest heap's 0x900000, -1 converts
  // to SIZE_MAX, SIZE_MAX - 15 wraps to 0 when 16 is added, and 0x7FFFFFFF is the top of int32_t,
  // so a header added in that type would overflow.
  for (size_t n : {size_t(0xA00000), size_t(negative_from_file), SIZE_MAX - 15, size_t(0x7FFFFFFF)}) {
    SCOPED_TRACE(n);
    EXPECT_DEATH(
        {
          mem_init();
          mem_alloc(n);
        },
        assertion("0"));
  }
}

TEST(MemGameDeath, ShutdownChecksForLeaks) {
  EXPECT_DEATH(
      {
        mem_init();
        mem_alloc(100);
        mem_shutdown();
      },
      assertion("m_nBlocks == 1"));
  EXPECT_DEATH(
      {
        mem_init();
        void* p = mem_alloc(1);  // from the pool
        auto* q = static_cast<uint8_t*>(p);
        mem_free(q + 8);  // inside the pool, not a block start
      },
      assertion("pMem == m_pBlocks[i]"));
}

// A heap that could not be mapped used to be skipped with a result of 1,
// so the caller's fatal exit never fired and the game ran short of memory.
TEST(MemGameInit, AHeapThatCannotBeMappedFailsTheInit) {
  // First, middle and last slot: a failure after some heaps were mapped must also undo those,
  // since the whole table is expected to be empty.
  for (int slot : {0, 12, 19}) {
    SCOPED_TRACE(slot);
    mem_fail_heap_map(slot);
    EXPECT_EQ(mem_init(), 0);
    mem_fail_heap_map(-1);
    for (const auto& s : mem_heap_table) EXPECT_EQ(s.heap, nullptr);
    EXPECT_EQ(mem_small_pool, nullptr);
    EXPECT_FALSE(mem_pools_enabled);
    EXPECT_EQ(mem_try_alloc(100), nullptr);
  }
  ASSERT_EQ(mem_init(), 1);
  mem_shutdown();
}

TEST(MemGameShutdown, CleanAfterBalancedUse) {
  mem_init();
  std::vector<void*> held;
  // Sizes lie between 0 and 2999 and add up to about 750 KB, so several heaps are needed; i = 244
  // gives 28, which is small enough for the pool.
  for (int i = 0; i < 500; ++i) held.push_back(mem_alloc(size_t(i * 37 % 3000)));
  for (size_t i = 0; i < held.size(); i += 2) mem_free(held[i]);
  for (size_t i = 1; i < held.size(); i += 2) mem_free(held[i]);
  // Back to the counts right after init: five blocks in the first heap because of the pool, one
  // free block in the others.
  for (const auto& s : mem_heap_table) EXPECT_EQ(s.heap->m_nBlocks, s.heap == mem_heap_table[0].heap ? 5 : 1);
  mem_shutdown();
  for (const auto& s : mem_heap_table) EXPECT_EQ(s.heap, nullptr);
  EXPECT_EQ(mem_small_pool, nullptr);
  EXPECT_FALSE(mem_pools_enabled);
}

}  // namespace
