// The engine's memory: first-fit heaps of blocks run inside large blocks of
// the run-time heap, and pools of equal blocks for small requests. Every
// request of the game goes through mem_alloc and mem_free.
//
// Every block handed out is aligned to MEM_ALIGN bytes. A heap request of n
// bytes takes mem_heap_need(n) bytes of the heap: the block header plus the
// data rounded so that the next header stays aligned.
//
// Invariants are checked with assertions that name the condition, the source
// MEM and the line; a failed one ends the program.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t MEM_MAGIC = 0x4D656D21;  // the bytes "!meM" in memory
constexpr uint32_t MEM_IN_USE = 0x80;
constexpr int32_t MEM_CLASS = 0x80;  // the class the game passes to pool functions
constexpr size_t MEM_ALIGN = alignof(std::max_align_t);

// The header in front of every block of a heap, free or in use; the block's
// data follows it directly. The blocks tile the heap's area without gaps.
struct alignas(MEM_ALIGN) MEM_BLOCK {
  uint32_t magic;  // MEM_MAGIC; 0 once merged away
  uint32_t flags;  // MEM_IN_USE or 0
  int32_t size;    // bytes of data after the header
  MEM_BLOCK* next;  // next block in address order, null for the last
};

// A heap; it lives at the start of the memory it manages, and the first block
// follows it.
struct alignas(MEM_ALIGN) MEM_HEAP {
  char m_LastOp;           // 'a' after an allocation attempt, 'f' after a free
  int32_t m_LastSize;      // size asked for by the last allocation
  int32_t m_LastClass;     // always MEM_CLASS
  void* m_pLastAddress;    // last address returned or freed
  int32_t m_nAllocations;  // successful allocations
  char m_Name[8];          // at most 7 characters; "Def." when none given
  void* m_pArea;           // first block
  int32_t m_AreaSize;      // memory size less the heap record
  int32_t m_FreeSize;      // sum of the data sizes of all free blocks
  int32_t m_nBlocks;       // blocks, free and in use
  MEM_BLOCK* m_pFirst;     // first block
  MEM_BLOCK* m_pRover;     // next search starts here; no free block lies before it
  // The largest free block's size, while known (mem_heap_largest_free).
  mutable int32_t m_LargestFree;
  mutable bool m_fLargestKnown;
};

using MEM_ALLOC_FN = void* (*)(size_t bytes, int32_t mem_class);
using MEM_FREE_FN = void (*)(void* p);

// A pool of equal blocks.
struct MEM_POOL {
  char m_Name[8];          // at most 7 characters; "Default" when none given
  uint8_t* m_fAllocated;   // one flag per block, 1 in use
  uint8_t** m_pBlocks;     // the address of each block
  uint8_t* m_pStorage;     // count x block size bytes
  int32_t m_nCount;        // blocks
  int32_t m_BlockSize;     // the request size rounded as a heap block's data
  int32_t m_nFree;         // blocks not in use
  int32_t m_nPeak;         // highest number of blocks in use at once
  MEM_FREE_FN m_pFree;     // returns the three arrays when the pool is destroyed
};

// One slot of the game's heap table.
struct MEM_HEAP_SLOT {
  MEM_HEAP* heap;
  uint8_t* start;
  uint8_t* end;  // start + size
  size_t size;
};

constexpr int MEM_HEAP_SLOTS = 20;
constexpr int32_t MEM_SMALL_LIMIT = 28;   // largest request of the "Small" pool
constexpr int32_t MEM_SMALL_COUNT = 200;  // its blocks
// Requests above this fail like exhaustion: their size arithmetic would wrap.
constexpr size_t MEM_MAX_REQUEST = 0x7FFFFF00;

// Bytes of the heap that a request of n bytes takes (header included):
// n + header rounded down after adding the alignment, so at least n + 1 data
// bytes and the next header aligned.
constexpr size_t mem_heap_need(size_t n) {
  return (n + sizeof(MEM_BLOCK) + MEM_ALIGN) & ~(MEM_ALIGN - 1);
}
// Block size of a pool built for requests of n bytes.
constexpr int32_t mem_pool_round(int32_t n) {
  return int32_t((size_t(n) + MEM_ALIGN) & ~(MEM_ALIGN - 1));
}

// Ends the program as a failed heap assertion does: the condition, the
// source MEM and the line.
[[noreturn]] void mem_assert_failed(const char* condition, int line);

// Heaps. The memory must be aligned to MEM_ALIGN; a size that is a multiple
// of MEM_ALIGN keeps every block size a multiple of it.
void* mem_heap_place(size_t record_size, void* pBase);
MEM_HEAP* mem_heap_init(MEM_HEAP* heap, void* memory, size_t size, const char* name);
void mem_heap_destroy(MEM_HEAP* heap);  // leak check; releases nothing
MEM_HEAP* mem_heap_delete(MEM_HEAP* heap);  // releases nothing
void* mem_heap_alloc(MEM_HEAP* heap, size_t n);
int mem_heap_free(MEM_HEAP* heap, void* p);
int32_t mem_heap_free_bytes(const MEM_HEAP* heap);
int32_t mem_heap_largest_free(const MEM_HEAP* heap);

// Pools.
void* mem_pool_place(size_t record_size, void* pBase);
void mem_pool_init(MEM_POOL* pool, MEM_ALLOC_FN allocate, MEM_FREE_FN release, int32_t size,
                   int32_t count, const char* name);
void mem_pool_destroy(MEM_POOL* pool);
MEM_POOL* mem_pool_delete(MEM_POOL* pool);  // releases nothing
void* mem_pool_alloc(MEM_POOL* pool);
int mem_pool_free(MEM_POOL* pool, void* p);
int32_t mem_pool_free_bytes(const MEM_POOL* pool);
int32_t mem_pool_block_size(const MEM_POOL* pool);

// The game's allocator: 20 heaps from 32 KB to 9 MB, smallest first, behind
// the "Small" pool of 200 blocks for requests of up to 28 bytes. mem_init
// returns 1, or 0 with no heap and no pool when a heap's memory cannot be
// mapped.
int mem_init();
// Fault injection: the mapping of heap slot n fails from now on (-1 none).
void mem_fail_heap_map(int slot);
void mem_shutdown();
void* mem_alloc(size_t n);
// As mem_alloc, but null instead of the assertion when no heap can serve n.
void* mem_try_alloc(size_t n);
void mem_free(void* p);
void* mem_alloc_hook(size_t n, int32_t mem_class);  // the "Small" pool's allocate
void mem_free_hook(void* p);                        // and free functions

// Blocks of the heaps and of the "Small" pool in use now (tests compare it
// before and after to find blocks left behind).
size_t mem_blocks_in_use();

// The heap table and the "Small" pool, for inspection.
extern MEM_HEAP_SLOT mem_heap_table[MEM_HEAP_SLOTS];
extern MEM_POOL* mem_small_pool;
extern bool mem_pools_enabled;
