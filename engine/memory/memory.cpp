/*
 * Serves memory from a table of mapped heaps with a pool of small blocks in front. mem_alloc tries
 * the pool for small requests, then the first heap in table order with a large enough free block;
 * mem_free finds the owner by address, pool first. A heap is a list of blocks in address order,
 * split on allocation and merged on free. The pool's own record and arrays lie in the heaps, so
 * mem_init builds the heaps first and mem_shutdown takes the pool down before them. Nothing here
 * takes a lock, so calls must not overlap.
 */
#include "engine/memory/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

MEM_HEAP_SLOT mem_heap_table[MEM_HEAP_SLOTS];
MEM_POOL* mem_small_pool = nullptr;
bool mem_pools_enabled = false;

void mem_assert_failed(const char* condition, int line) {
  std::fflush(stdout);
  std::fprintf(stderr, "Assertion failed: %s, file MEM, line %d\n", condition, line);
  std::fflush(stderr);
  std::abort();
}

namespace {

#define MEM_ASSERT(cond, text)                     \
  do {                                             \
    if (!(cond)) mem_assert_failed(text, __LINE__); \
  } while (0)

// Signed, so that subtracting it from the int32_t block sizes stays in signed arithmetic.
constexpr int32_t HEADER = int32_t(sizeof(MEM_BLOCK));

// Sizes of the heap table's blocks, slot by slot.
constexpr size_t HEAP_SIZES[MEM_HEAP_SLOTS] = {
    0x8000,   0x8000,   0x8000,   0x8000,             // 32 KB
    0x10000,  0x10000,  0x10000,  0x10000,            // 64 KB
    0x20000,  0x20000,  0x20000,  0x20000,            // 128 KB
    0x40000,  0x40000,  0x40000,                      // 256 KB
    0x80000,  0x100000, 2359296,  3 * 0x100000, 9 * 0x100000,
};

uint8_t* data_of(MEM_BLOCK* b) { return reinterpret_cast<uint8_t*>(b) + HEADER; }

// Copies at most 7 characters; the zero fill beforehand supplies the terminator.
void copy_name(char (&dst)[8], const char* name) {
  std::memset(dst, 0, sizeof dst);
  std::memcpy(dst, name, std::min(std::strlen(name), sizeof dst - 1));
}

}  // namespace

// ---- heaps

void* mem_heap_place(size_t, void* pBase) {
  MEM_ASSERT(pBase != nullptr, "pBase != NULL");
  return pBase;
}

namespace {

// Builds a heap; memory that came zeroed from the system is not zeroed again.
MEM_HEAP* build_heap(MEM_HEAP* heap, void* memory, size_t size, const char* name, bool zeroed) {
  MEM_ASSERT(memory != nullptr, "pBase != NULL");
  MEM_ASSERT(reinterpret_cast<uintptr_t>(memory) % MEM_ALIGN == 0, "pBase aligned");
  // Signed 64-bit arithmetic lets a size smaller than the heap record come out negative and fail
  // the next assertion instead of wrapping to a huge value.
  int64_t area_size = int64_t(size) - int64_t(sizeof(MEM_HEAP));
  MEM_ASSERT(area_size > HEADER && area_size <= INT32_MAX, "Size > sizeof(MEM_BLOCK)");
  heap = new (heap) MEM_HEAP{};
  copy_name(heap->m_Name, name ? name : "Def.");
  uint8_t* area = static_cast<uint8_t*>(memory) + sizeof(MEM_HEAP);
  if (!zeroed) std::memset(area, 0, size_t(area_size));
  // The whole area starts as one free block. With a 96-byte record and a 32-byte header, a
  // 32768-byte heap begins with 32640 free bytes.
  auto* first = new (area) MEM_BLOCK{MEM_MAGIC, 0, int32_t(area_size) - HEADER, nullptr};
  heap->m_pArea = area;
  heap->m_AreaSize = int32_t(area_size);
  heap->m_FreeSize = first->size;
  heap->m_nBlocks = 1;
  heap->m_pFirst = first;
  heap->m_pRover = first;
  heap->m_nAllocations = 0;
  heap->m_LargestFree = first->size;
  heap->m_fLargestKnown = true;
  return heap;
}

int map_fault_slot = -1;  // a heap slot whose mapping fails, for tests

// A block of the heap table, zeroed by the system: its pages are zero until
// first touched, so a heap costs nothing until it is used. Null when the
// system has none.
uint8_t* take_zeroed_block(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

void return_block(uint8_t* block, size_t size) { munmap(block, size); }

}  // namespace

MEM_HEAP* mem_heap_init(MEM_HEAP* heap, void* memory, size_t size, const char* name) {
  return build_heap(heap, memory, size, name, false);
}

// Freeing merges neighbours, so a heap with nothing in use is back to exactly one block; any other
// count means something was not freed.
void mem_heap_destroy(MEM_HEAP* heap) {
  if (std::strcmp(heap->m_Name, "BR Mem") == 0) return;
  if (heap->m_nBlocks != 1) {
    std::printf("Memory Leak!\n");
    MEM_ASSERT(heap->m_nBlocks == 1, "m_nBlocks == 1");
  }
}

MEM_HEAP* mem_heap_delete(MEM_HEAP* heap) { return heap; }

void* mem_heap_alloc(MEM_HEAP* heap, size_t n) {
  heap->m_LastOp = 'a';
  heap->m_LastSize = int32_t(n);
  heap->m_LastClass = MEM_CLASS;
  // A request whose size arithmetic would wrap asks for more than any heap.
  size_t need = n > MEM_MAX_REQUEST ? SIZE_MAX : mem_heap_need(n);
  // This tests the total of free bytes only. A heap with enough bytes in pieces that are all too
  // small passes here and gets null at the end of the search.
  MEM_ASSERT(heap->m_FreeSize >= 0 && need <= size_t(heap->m_FreeSize), "Size <= m_FreeSize");
  const int32_t want = int32_t(need);

  for (MEM_BLOCK* b = heap->m_pRover; b; b = b->next) {
    MEM_ASSERT(b->magic == MEM_MAGIC, "pBlock->magic == MEM_MAGIC");
    if (b->flags != 0) continue;
    // Compared before the block changes size. If a block of the largest size is taken, the cached
    // value can no longer be relied on and the next query scans again.
    const bool largest = b->size == heap->m_LargestFree;
    // Split case: the remainder needs room for its own header. With a 32-byte header and 16-byte
    // alignment, 100 bytes give want = 144; a block of 32640 becomes 112 bytes in use and 32496
    // free. A block of exactly 144 leaves a remainder with no data, which still keeps the blocks
    // gapless.
    if (b->size >= want) {
      auto* rest = new (reinterpret_cast<uint8_t*>(b) + want)
          MEM_BLOCK{MEM_MAGIC, 0, b->size - want, b->next};
      b->size = want - HEADER;
      b->flags = MEM_IN_USE;
      b->next = rest;
      heap->m_nBlocks++;
      if (heap->m_pRover == b) heap->m_pRover = rest;
      heap->m_FreeSize -= want;
    } else if (b->size == want - HEADER) {
      b->flags = MEM_IN_USE;
      heap->m_FreeSize -= want - HEADER;
      // Starting over from the first block keeps the rule that no free block lies before the
      // rover.
      heap->m_pRover = heap->m_pFirst;
    } else {
      continue;
    }
    if (largest) heap->m_fLargestKnown = false;
    heap->m_nAllocations++;
    heap->m_pLastAddress = data_of(b);
    return data_of(b);
  }
  return nullptr;
}

// Walks the list from the start, since merging needs the previous block and the headers link
// forward only. Returns 1 for null or a freed block, and 0 when the pointer is not the data start
// of a block in use, which includes one already free.
int mem_heap_free(MEM_HEAP* heap, void* p) {
  heap->m_LastOp = 'f';
  heap->m_pLastAddress = p;
  if (!p) return 1;
  auto* q = static_cast<uint8_t*>(p);
  auto* first = reinterpret_cast<uint8_t*>(heap->m_pFirst);
  if (q < first || q > first + heap->m_AreaSize) return 0;

  MEM_BLOCK* prev = nullptr;
  for (MEM_BLOCK* b = heap->m_pFirst; b; prev = b, b = b->next) {
    MEM_ASSERT(b->magic == MEM_MAGIC, "pBlock->magic == MEM_MAGIC");
    if (data_of(b) > q) break;  // blocks are in address order
    if (data_of(b) != q || !(b->flags & MEM_IN_USE)) continue;
    MEM_BLOCK* cur = b;
    if (prev && prev->flags == 0) {
      // The merged header turns into data, so the free total grows by the header as well as the
      // block's size.
      prev->size += b->size + HEADER;
      b->magic = 0;
      prev->next = b->next;
      heap->m_FreeSize += b->size + HEADER;
      heap->m_nBlocks--;
      cur = prev;
    } else {
      b->flags = 0;
      heap->m_FreeSize += b->size;
    }
    // Has to happen before the merging below: the rover may be the next block, whose header is
    // about to disappear, and a rover left beyond cur would hide the freed block from searches.
    if (cur < heap->m_pRover) heap->m_pRover = cur;
    while (cur->next && cur->next->flags == 0) {
      MEM_BLOCK* n = cur->next;
      cur->size += n->size + HEADER;
      // The next block's data was already counted as free, so only its header is new. Freeing the
      // 112 bytes of the earlier example gives 32496 + 112 + 32 = 32640 again.
      heap->m_FreeSize += HEADER;
      heap->m_nBlocks--;
      cur->next = n->next;
      n->magic = 0;
    }
    // Freeing only makes free blocks larger, so a known maximum stays right without a scan. An
    // unknown one stays marked unknown.
    heap->m_LargestFree = std::max(heap->m_LargestFree, cur->size);
    return 1;
  }
  return 0;
}

int32_t mem_heap_free_bytes(const MEM_HEAP* heap) { return heap->m_FreeSize; }

int32_t mem_heap_largest_free(const MEM_HEAP* heap) {
  if (heap->m_fLargestKnown) return heap->m_LargestFree;
  int32_t largest = 0;
  for (const MEM_BLOCK* b = heap->m_pFirst; b; b = b->next)
    if (b->flags == 0 && b->size > largest) largest = b->size;
  heap->m_LargestFree = largest;
  heap->m_fLargestKnown = true;
  return largest;
}

// ---- pools

void* mem_pool_place(size_t, void* pBase) {
  MEM_ASSERT(pBase != nullptr, "pBase != NULL");
  return pBase;
}

void mem_pool_init(MEM_POOL* pool, MEM_ALLOC_FN allocate, MEM_FREE_FN release, int32_t size,
                   int32_t count, const char* name) {
  pool->m_nCount = count;
  pool->m_nFree = count;
  // A request size of 28 becomes 32 with 16-byte alignment, so 200 blocks take 6400 bytes of
  // storage.
  pool->m_BlockSize = mem_pool_round(size);
  const size_t n = size_t(std::max(count, 0));
  pool->m_fAllocated = static_cast<uint8_t*>(allocate(n * 4, MEM_CLASS));
  pool->m_pBlocks = static_cast<uint8_t**>(allocate(n * sizeof(uint8_t*), MEM_CLASS));
  pool->m_pStorage = static_cast<uint8_t*>(allocate(n * size_t(pool->m_BlockSize), MEM_CLASS));
  for (size_t i = 0; i < n; ++i) {
    pool->m_fAllocated[i] = 0;
    pool->m_pBlocks[i] = pool->m_pStorage + i * size_t(pool->m_BlockSize);
  }
  copy_name(pool->m_Name, name ? name : "Default.");
  pool->m_nPeak = 0;
  pool->m_pFree = release;
}

void mem_pool_destroy(MEM_POOL* pool) {
  pool->m_pFree(pool->m_fAllocated);
  pool->m_pFree(pool->m_pBlocks);
  pool->m_pFree(pool->m_pStorage);
  pool->m_fAllocated = nullptr;
  pool->m_pBlocks = nullptr;
  pool->m_pStorage = nullptr;
}

MEM_POOL* mem_pool_delete(MEM_POOL* pool) { return pool; }

// Takes the lowest free index by a linear scan; the free count spares a full pool that scan.
void* mem_pool_alloc(MEM_POOL* pool) {
  if (pool->m_nFree == 0) return nullptr;
  for (int32_t i = 0; i < pool->m_nCount; ++i) {
    if (pool->m_fAllocated[i] != 0) continue;
    pool->m_fAllocated[i] = 1;
    pool->m_nFree--;
    pool->m_nPeak = std::max(pool->m_nPeak, pool->m_nCount - pool->m_nFree);
    return pool->m_pBlocks[i];
  }
  return nullptr;  // the free count was wrong: no free flag left
}

int mem_pool_free(MEM_POOL* pool, void* p) {
  MEM_ASSERT(p != nullptr, "pMem != NULL");
  auto* q = static_cast<uint8_t*>(p);
  const size_t bytes = size_t(pool->m_nCount) * size_t(pool->m_BlockSize);
  // A pointer outside the storage is not an error: the 0 tells mem_free to try the heaps.
  if (q < pool->m_pStorage || q >= pool->m_pStorage + bytes) return 0;
  const size_t i = size_t(q - pool->m_pStorage) / size_t(pool->m_BlockSize);
  // The division rounds down, so a pointer into the middle of a block is caught here: with 32-byte
  // blocks, offset 40 gives index 1, whose address is at offset 32.
  MEM_ASSERT(pool->m_pBlocks[i] == q, "pMem == m_pBlocks[i]");
  MEM_ASSERT(pool->m_fAllocated[i] == 1, "m_fAllocated[i] == 1");
  pool->m_fAllocated[i] = 0;
  pool->m_nFree++;
  return 1;
}

int32_t mem_pool_free_bytes(const MEM_POOL* pool) { return pool->m_nFree * pool->m_BlockSize; }

int32_t mem_pool_block_size(const MEM_POOL* pool) { return pool->m_BlockSize; }

// ---- the game's allocator

void mem_fail_heap_map(int slot) { map_fault_slot = slot; }

int mem_init() {
  mem_pools_enabled = false;
  mem_small_pool = nullptr;
  for (auto& slot : mem_heap_table) slot = {};
  for (int i = MEM_HEAP_SLOTS - 1; i >= 0; --i) {
    const size_t size = HEAP_SIZES[i];
    uint8_t* block = i == map_fault_slot ? nullptr : take_zeroed_block(size);
    if (!block) {
      // A missing heap must reach the caller's fatal exit, not a later
      // assertion in the middle of the game: give back what was taken.
      for (auto& slot : mem_heap_table) {
        // Slots not reached yet were cleared at the start, so their null heap keeps them from
        // being unmapped.
        if (slot.heap) return_block(slot.start, slot.size);
        slot = {};
      }
      return 0;
    }
    auto* heap = static_cast<MEM_HEAP*>(mem_heap_place(sizeof(MEM_HEAP), block));
    // Passing true leaves the fresh pages untouched apart from the heap record and the first
    // header.
    build_heap(heap, block, size, "MMst", true);
    mem_heap_table[i] = {heap, block, block + size, size};
  }
  // The pool is still disabled, so its record and its three arrays are served by the heaps.
  // Enabling it earlier would send these requests to a pool that is not built yet.
  mem_small_pool = static_cast<MEM_POOL*>(mem_pool_place(sizeof(MEM_POOL), mem_alloc(sizeof(MEM_POOL))));
  mem_pool_init(mem_small_pool, mem_alloc_hook, mem_free_hook, MEM_SMALL_LIMIT, MEM_SMALL_COUNT,
                "Small");
  mem_pools_enabled = true;
  return 1;
}

void mem_shutdown() {
  // Disabled first, so that the pool's arrays and record are freed straight into the heaps. They
  // have to be back before mem_heap_destroy counts blocks, or they would be reported as a leak.
  mem_pools_enabled = false;
  if (mem_small_pool) {
    mem_pool_destroy(mem_small_pool);
    mem_free(mem_pool_delete(mem_small_pool));
    mem_small_pool = nullptr;
  }
  for (auto& slot : mem_heap_table) {
    if (!slot.heap) continue;
    mem_heap_destroy(slot.heap);
    return_block(slot.start, slot.size);
    slot = {};
  }
}

void* mem_try_alloc(size_t n) {
  // A full pool is no failure: the request falls through to the heaps.
  if (mem_pools_enabled && n <= size_t(MEM_SMALL_LIMIT)) {
    if (void* p = mem_pool_alloc(mem_small_pool)) return p;
  }
  if (n <= MEM_MAX_REQUEST) {
    for (const auto& slot : mem_heap_table) {
      // The strict test ensures that mem_heap_alloc finds a block and passes its size assertion.
      // For 100 bytes with a 32-byte header it asks for more than 132, and since block sizes are
      // multiples of 16 that means at least 144, just what the split needs.
      if (slot.heap && size_t(mem_heap_largest_free(slot.heap)) > n + size_t(HEADER))
        return mem_heap_alloc(slot.heap, n);
    }
  }
  return nullptr;
}

void* mem_alloc(size_t n) {
  if (void* p = mem_try_alloc(n)) return p;
  mem_assert_failed("0", __LINE__);  // every heap exhausted
}

void mem_free(void* p) {
  if (!p) return;
  // The pool must be asked first, because its storage is itself a block inside one of the heaps.
  // The heap would not recognise a pool block's address, and the block would stay marked in use.
  if (mem_pools_enabled && mem_small_pool && mem_pool_free(mem_small_pool, p)) return;
  auto* q = static_cast<uint8_t*>(p);
  for (const auto& slot : mem_heap_table)
    if (slot.heap && q >= slot.start && q <= slot.end) mem_heap_free(slot.heap, p);
}

void* mem_alloc_hook(size_t n, int32_t) { return mem_alloc(n); }

void mem_free_hook(void* p) { mem_free(p); }

// The pool's record and three arrays count as heap blocks, so the result is 4 right after a
// successful mem_init.
size_t mem_blocks_in_use() {
  size_t n = 0;
  for (const MEM_HEAP_SLOT& slot : mem_heap_table)
    for (const MEM_BLOCK* b = slot.heap ? slot.heap->m_pFirst : nullptr; b; b = b->next) n += (b->flags & MEM_IN_USE) ? 1 : 0;
  if (mem_small_pool)
    for (int32_t i = 0; i < mem_small_pool->m_nCount; ++i) n += mem_small_pool->m_fAllocated[i] ? 1 : 0;
  return n;
}
