// OFFSET_TEXT_TABLE: a list of numbered texts in one block, loaded whole
// from a chunk (plain or "Def!"); the block is the table:
//   0    n x u32 (little-endian): entry i is the byte offset of text i from
//        the start of the block
//   4n   the texts, each NUL-terminated
// There is no count field: the count is the first offset / 4.
//
// A table is checked as it is loaded: every offset inside the block and a
// NUL as its last byte, so that every text ends inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IFF_FILE;

// The block's bytes; only ever used through pointers.
struct OFFSET_TEXT_TABLE;

// Empty for a table every lookup can use, else what is wrong with it.
std::string text_table_problem(const uint8_t* bytes, size_t size);

// Loads the file's current chunk whole (inflated when it begins "Def!") into
// a new mem_alloc block and checks it; a bad table ends the program through
// the file object's fatal exit, naming the file and the chunk.
OFFSET_TEXT_TABLE* load_text_table(IFF_FILE* file);
void free_text_table(OFFSET_TEXT_TABLE* table);

// The number of texts (the first offset / 4).
uint32_t text_table_count(const OFFSET_TEXT_TABLE* table);
// Text n; an empty text for n outside 0..count-1 and for no table.
const char* text_table_entry(const OFFSET_TEXT_TABLE* table, int32_t n);
