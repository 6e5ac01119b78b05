// Chunk reads shared by the model and pixelmap loaders: every refusal ends
// through the file object's fatal exit naming the chunk and the member.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/iff_file.h"

namespace ves {

// "Bad chunk ID in FILE: reason".
[[noreturn]] void bad_resource_chunk(IFF_FILE* file, IFF_ID id, const char* reason);
// Finds the chunk in the current form (from its first chunk) or ends.
void need_resource_chunk(IFF_FILE* file, IFF_ID id);
// Finds the chunk and reads its first n bytes into out; a smaller chunk ends.
void read_fixed_chunk(IFF_FILE* file, IFF_ID id, uint8_t* out, int32_t n);
// Reads the current chunk as a NUL-terminated name into out (capacity
// bytes): a chunk over capacity bytes, or without a NUL, ends.
void read_name_chunk(IFF_FILE* file, char* out, int32_t capacity);
// Reads the current "Def!" chunk, which must inflate to exactly size bytes,
// into out.
void read_deflated_exact(IFF_FILE* file, uint8_t* out, uint32_t size);
// Bytes a block of n takes from the flight's 3D heap (0 when a pool row
// serves it), and whether blocks taking that many fit in its largest free
// block (always, without a 3D heap).
size_t render_heap_part(size_t n);
bool render_heap_fits(size_t heap_bytes);
// printf to the standard output 100 times over (the loaders' error lines).
void print_100(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ves
