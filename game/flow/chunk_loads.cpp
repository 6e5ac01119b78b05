/*
 * Finds chunks in IFF files and loads them whole, reporting the unpacked size that callers check
 * the data against. The size comes from a look at the chunk's header before the real load, so each
 * loader rewinds the reader in between. load_lz_shape_set builds on load_lz_chunk and turns the
 * bytes into a shape set.
 */
#include "game/flow/chunk_loads.h"

#include <algorithm>

#include "engine/core/fatal_error.h"
#include "engine/data/iff_packed.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"

namespace ves {

void require_chunk(IFF_FILE* file, IFF_ID id) {
  if (!file->iff_find_chunk(id, iff_chunk_from_start())) fatal_error("ID_%s not found\n", iff_id_text(id).text);
}

void* load_lz_chunk(IFF_FILE* file, uint32_t* size) {
  uint8_t head[LZ_LONG_HEADER_SIZE] = {};
  const int64_t start = file->m_Logical;
  // A chunk of 3 bytes reads 3, and a negative size reads nothing.
  const int32_t n = std::min<int32_t>(std::max(file->m_ChunkSize, 0), int32_t(sizeof head));
  const int32_t got = n > 0 ? file->iff_read(head, n) : 0;
  // The loader must start at the chunk's first byte, not behind the header.
  file->m_Logical = start;
  LZ_HEADER header;
  *size = lz_read_header(head, size_t(got), &header) ? header.m_UnpackedSize : 0;
  // A stream without a whole header ends in the loader with its message.
  return iff_load_lz_chunk(file);
}

void* load_inflated_chunk(IFF_FILE* file, uint32_t* size) {
  const int32_t n = file->m_ChunkSize;
  uint32_t unpacked = 0;
  const int64_t start = file->m_Logical;
  // Below 4 bytes there is no room for the tag, so the chunk counts as stored and its own size is
  // reported.
  const bool packed = n >= 4 && read_deflate_header(file, &unpacked) != 0;
  file->m_Logical = start;
  *size = packed ? unpacked : uint32_t(std::max(n, 0));
  return iff_load_inflated_chunk(file);
}

SHAPE_FILE* load_lz_shape_set(IFF_FILE* file) {
  uint32_t size = 0;
  void* bytes = load_lz_chunk(file, &size);
  SHAPE_FILE* set =
      shape_set_require(static_cast<const uint8_t*>(bytes), size, file->m_Path, iff_id_text(file->m_ChunkId).text);
  // The unpacked bytes end here, so the set returned must not point into them.
  mem_free(bytes);
  return set;
}

}  // namespace ves
