// The flight's 3D memory: one arena taken from the game heap for the length
// of a flight, run as the heap "BR Mem" with nine pools of equal blocks in
// front of it, and the allocator record "SperMem Alloc." through which the
// 3D kit takes all its memory from them.
//
// The allocator record, its identifier and the allocator it replaced live in
// the SPACE_WORLD.
//
// Rows 0-6 of the pool table serve the kit's resource records (the class
// column names the kit's class of each), rows 7 and 8 any request; but the
// row order, not the class, picks the pool: a request takes a block of the
// first of rows 0-6 whose largest request covers it and which has one free,
// else of rows 7-8 alike, else it comes from the heap.
//
// Life: build_render_memory (arena, heap, pools, then the arena-live flag
// raised and the world's allocator record filled and installed in the kit,
// the previous one kept in the world); the
// flight starts and ends the kit; the flag is cleared; free_render_memory
// (pools and their records back into the heap, the previous allocator
// reinstalled, the heap given up with the arena). The three operations
// called without an arena end the program through the heap's assertion.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/memory/memory.h"
#include "platform/render3d/kit_memory.h"

// One row of the pool table.
struct MEM_POOL_DESC {
  MEM_POOL* m_pPool;   // null while not built
  const char* m_pName;
  int32_t m_Largest;   // largest request served
  int32_t m_Count;     // blocks
  int32_t m_Class;     // the kit's class the row serves (0x80: any)
};

constexpr size_t RENDER_ARENA_SIZE = 2850865;
constexpr int RENDER_POOL_ROWS = 9;
constexpr int RENDER_KIT_ROWS = 7;  // rows 0-6 serve the kit's classes

extern MEM_POOL_DESC render_pool_table[RENDER_POOL_ROWS];
extern int32_t render_arena_live;  // 1 while the pools serve requests
extern uint8_t* render_arena;      // the arena block, null outside a flight
extern MEM_HEAP* render_heap;      // "BR Mem", in the arena

void* render_pool_allocate(size_t size, int32_t mem_class);  // a block or null
void render_pool_free(void* p);
size_t render_pool_inquire(int32_t mem_class);  // free bytes
int32_t pool_stub();                            // 0

struct SPACE_WORLD;

void build_render_memory(SPACE_WORLD* world);
void free_render_memory(SPACE_WORLD* world);
