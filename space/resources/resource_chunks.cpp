/*
 * Reads and checks chunks for the resource loaders, and answers whether a block will fit in the
 * flight's 3D heap. The readers compare the chunk's size with what the caller expects before they
 * fill the caller's buffer, and a mismatch ends in bad_resource_chunk, which does not return. The
 * name and deflate readers work on the chunk the file object already stands on, so the caller must
 * find it first.
 */
#include "space/resources/resource_chunks.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/data/iff_packed.h"
#include "space/render/render_memory.h"

namespace ves {

void bad_resource_chunk(IFF_FILE* file, IFF_ID id, const char* reason) {
  iff_fatal("Bad chunk %s in %s: %s\n", iff_id_text(id).text, file->m_Path, reason);
}

void need_resource_chunk(IFF_FILE* file, IFF_ID id) {
  if (!file->iff_find_chunk(id, iff_chunk_from_start())) bad_resource_chunk(file, id, "missing");
}

void read_fixed_chunk(IFF_FILE* file, IFF_ID id, uint8_t* out, int32_t n) {
  need_resource_chunk(file, id);
  if (file->m_ChunkSize < n || file->iff_read(out, n) != n) bad_resource_chunk(file, id, "too short");
}

void read_name_chunk(IFF_FILE* file, char* out, int32_t capacity) {
  const IFF_ID id = file->m_ChunkId;
  const int32_t n = file->m_ChunkSize;
  // A name longer than its buffer, or one without its NUL, would be read
  // past the buffer's end.
  if (n < 1 || n > capacity) bad_resource_chunk(file, id, "name too long");
  if (file->iff_read(out, n) != n) bad_resource_chunk(file, id, "past the end of the file");
  if (!std::memchr(out, 0, size_t(n))) bad_resource_chunk(file, id, "name without its end");
}

void read_deflated_exact(IFF_FILE* file, uint8_t* out, uint32_t size) {
  const IFF_ID id = file->m_ChunkId;
  uint32_t unpacked = 0;
  // The size test comes first, so the header is not read from a chunk under 12 bytes.
  if (file->m_ChunkSize < 12 || !read_deflate_header(file, &unpacked)) bad_resource_chunk(file, id, "not deflated");
  // Records are converted field by field: exactly the counted records.
  if (unpacked != size) bad_resource_chunk(file, id, "size does not match its count");
  inflate_chunk(file, out, size);
}

size_t render_heap_part(size_t n) {
  int32_t largest_pool = 0;
  for (const MEM_POOL_DESC& d : render_pool_table) largest_pool = std::max(largest_pool, d.m_Largest);
  // If the largest pool row were 256 bytes, a block of 256 would cost the heap 0 and one of 257
  // would cost 321.
  return n > size_t(largest_pool) ? n + 64 : 0;  // with room for the block's header
}

bool render_heap_fits(size_t heap_bytes) {
  // A negative answer is raised to 0 before the cast, since as a size_t it would become huge and
  // make any request seem to fit.
  return !render_heap || heap_bytes <= size_t(std::max(mem_heap_largest_free(render_heap), 0));
}

void print_100(const char* format, ...) {
  for (int i = 0; i < 100; ++i) {
    va_list args;
    // vprintf uses up the argument list, so it is started afresh for each pass.
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
  }
}

}  // namespace ves
