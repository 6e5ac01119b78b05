/*
 * Loads a text block, checks it once and then finds texts by reading offsets straight from its
 * bytes. The lookup tests the index but not the offset it reads, so it relies on load_text_table
 * having passed the block through text_table_problem.
 */
#include "game/flow/texts/text_table.h"

#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/flow/chunk_loads.h"

namespace {

const uint8_t* table_bytes(const OFFSET_TEXT_TABLE* table) { return reinterpret_cast<const uint8_t*>(table); }

}  // namespace

std::string text_table_problem(const uint8_t* bytes, size_t size) {
  if (size < 4) return "shorter than its first offset";
  if (bytes[size - 1] != 0) return "no NUL at its end";
  // A first offset of 12 means 3 texts, with offsets at bytes 0, 4 and 8. Entry 0 is tested first:
  // once it is below size, 4 * count is too, and the later reads stay inside the block.
  const uint32_t count = ves::read_le32(bytes) / 4;
  for (uint32_t i = 0; i < count; ++i)
    if (ves::read_le32(bytes + 4 * size_t(i)) >= size)
      return "offset of text " + std::to_string(i) + " outside the table";
  return "";
}

OFFSET_TEXT_TABLE* load_text_table(IFF_FILE* file) {
  uint32_t size = 0;
  void* block = ves::load_inflated_chunk(file, &size);
  const std::string problem = text_table_problem(static_cast<const uint8_t*>(block), size);
  if (!problem.empty())
    iff_fatal("Bad text table %s in file: %s (%s)\n", iff_id_text(file->m_ChunkId).text, file->m_Path,
              problem.c_str());
  return static_cast<OFFSET_TEXT_TABLE*>(block);
}

void free_text_table(OFFSET_TEXT_TABLE* table) { mem_free(table); }

uint32_t text_table_count(const OFFSET_TEXT_TABLE* table) { return table ? ves::read_le32(table_bytes(table)) / 4 : 0; }

const char* text_table_entry(const OFFSET_TEXT_TABLE* table, int32_t n) {
  // Past the count lies text, not offsets: such an index gives no text.
  if (n < 0 || uint32_t(n) >= text_table_count(table)) return "";
  return reinterpret_cast<const char*>(table_bytes(table) + ves::read_le32(table_bytes(table) + 4 * size_t(n)));
}
