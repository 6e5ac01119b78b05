/*
 * Validates a Huffman string table held in memory and decodes single strings from it by number.
 * Opening checks the index, the tree's place and each child before it fills the table; decoding
 * relies on those checks and does not repeat them, so a table must have opened with OK first. The
 * table keeps a pointer to the caller's bytes, which must outlive it, but holds its own copy of
 * the nodes.
 */
#include "engine/data/huffman_strings.h"

#include <utility>

#include "engine/data/byte_order.h"

namespace ves {

const char* huffman_status_text(HUFFMAN_STATUS status) {
  switch (status) {
    case HUFFMAN_STATUS::OK: return "ok";
    case HUFFMAN_STATUS::SHORT_TABLE: return "string index outside the chunk";
    case HUFFMAN_STATUS::BAD_TREE: return "tree outside the chunk";
    case HUFFMAN_STATUS::BAD_NODE: return "tree node out of range";
    case HUFFMAN_STATUS::BAD_ENTRY: return "string entry outside the chunk";
    case HUFFMAN_STATUS::RUNS_OUT: return "string runs past the end of the chunk";
    case HUFFMAN_STATUS::LOOPS: return "tree loops";
  }
  return "unknown";
}

void huffman_read_nodes(const uint8_t* bytes, uint32_t internal, int32_t* nodes) {
  for (size_t k = 0; k < size_t(internal) * 2; ++k) nodes[k] = read_le32s(bytes + k * 4);
}

HUFFMAN_STATUS huffman_check_tree(const HUFFMAN_TREE& tree) {
  if (tree.m_NodeCount < HUFFMAN_LEAVES) return HUFFMAN_STATUS::BAD_TREE;
  if (tree.m_Root >= tree.m_NodeCount) return HUFFMAN_STATUS::BAD_NODE;
  const size_t values = size_t(tree.m_NodeCount - HUFFMAN_LEAVES) * 2;
  // The cast makes a negative child a huge number (-1 becomes 4294967295), so one comparison
  // refuses both kinds of bad child.
  for (size_t k = 0; k < values; ++k)
    if (uint32_t(tree.m_pNodes[k]) >= tree.m_NodeCount) return HUFFMAN_STATUS::BAD_NODE;
  return HUFFMAN_STATUS::OK;
}

bool huffman_entry_ok(uint32_t byte_offset, uint32_t bit_offset, size_t size) {
  // With bit offset 8 no byte is loaded up front, so byte_offset may equal size and the first read
  // reports the end. Below 8 the byte is loaded at once and must exist: in 100 bytes {100, 8}
  // passes and {100, 0} fails.
  if (bit_offset > 8) return false;
  return bit_offset == 8 ? byte_offset <= size : byte_offset < size;
}

HUFFMAN_STATUS huffman_open_table(const uint8_t* data, size_t size, HUFFMAN_TABLE* table) {
  // Cleared first, so that a refused table has count 0 and decodes every index to the empty
  // string.
  table->m_pData = nullptr;
  table->m_Size = 0;
  table->m_Count = 0;
  table->m_Nodes.clear();
  table->m_Tree = HUFFMAN_TREE{};
  if (!data || size < HUFFMAN_HEADER_SIZE) return HUFFMAN_STATUS::SHORT_TABLE;
  // Held in 64 bits so the bounds sums cannot wrap: a count of 0x20000000 times 8 would be 0 in 32
  // bits.
  const uint64_t tree_offset = read_le32(data);
  const uint64_t count = read_le32(data + 4);
  if (HUFFMAN_HEADER_SIZE + count * HUFFMAN_ENTRY_SIZE > size) return HUFFMAN_STATUS::SHORT_TABLE;
  if (tree_offset + HUFFMAN_TREE_HEADER_SIZE > size) return HUFFMAN_STATUS::BAD_TREE;
  const uint8_t* tree = data + tree_offset;
  const uint32_t nodes = read_le32(tree + 4), root = read_le32(tree + 8);
  // The count is tested first because the subtraction after it would wrap below 256.
  if (nodes < HUFFMAN_LEAVES ||
      uint64_t(nodes - HUFFMAN_LEAVES) * HUFFMAN_NODE_SIZE > size - tree_offset - HUFFMAN_TREE_HEADER_SIZE)
    return HUFFMAN_STATUS::BAD_TREE;
  for (uint64_t k = 0; k < count; ++k) {
    const uint8_t* entry = data + HUFFMAN_HEADER_SIZE + k * HUFFMAN_ENTRY_SIZE;
    if (!huffman_entry_ok(read_le32(entry), read_le32(entry + 4), size)) return HUFFMAN_STATUS::BAD_ENTRY;
  }
  std::vector<int32_t> values(size_t(nodes - HUFFMAN_LEAVES) * 2);
  huffman_read_nodes(tree + HUFFMAN_TREE_HEADER_SIZE, nodes - HUFFMAN_LEAVES, values.data());
  HUFFMAN_TREE t{values.data(), nodes, root};
  if (HUFFMAN_STATUS s = huffman_check_tree(t); s != HUFFMAN_STATUS::OK) return s;
  table->m_pData = data;
  table->m_Size = size;
  table->m_Count = uint32_t(count);
  table->m_Nodes = std::move(values);
  // Built after the move, so that the tree points into the vector the table owns.
  table->m_Tree = HUFFMAN_TREE{table->m_Nodes.data(), nodes, root};
  return HUFFMAN_STATUS::OK;
}

HUFFMAN_STATUS huffman_decode_string(const HUFFMAN_TABLE& table, uint32_t n, uint8_t* output,
                                     size_t capacity, size_t* length) {
  if (n >= table.m_Count) {
    output[0] = 0;
    *length = 1;
    return HUFFMAN_STATUS::OK;
  }
  const uint8_t* entry = table.m_pData + HUFFMAN_HEADER_SIZE + size_t(n) * HUFFMAN_ENTRY_SIZE;
  size_t pos = read_le32(entry);
  HUFFMAN_BITS bits;
  bits.m_BitsUsed = read_le32(entry + 4);
  // Shifts out the bits already used, so the next one stands at 0x80: byte 0x2C with 2 bits used
  // becomes 0xB0.
  if (bits.m_BitsUsed < 8) bits.m_BitBuffer = (uint32_t(table.m_pData[pos++]) << bits.m_BitsUsed) & 0xFF;
  const uint8_t* data = table.m_pData;
  const size_t size = table.m_Size;
  auto next = [data, size, &pos]() -> int { return pos < size ? data[pos++] : -1; };
  return huffman_decode(table.m_Tree, bits, next, output, capacity, length);
}

}  // namespace ves
