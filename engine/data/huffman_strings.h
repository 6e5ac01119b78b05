// Huffman-coded string tables (HUFFMAN_STRING_TABLE), chunk data layout with
// u32 little-endian fields and offsets from the start of the chunk data:
//
//   0                 tree offset
//   4                 string count
//   8                 count x {byte offset of the first bit, bit offset 0-8}
//   tree offset       not used
//   tree offset + 4   node count N (256 leaves plus the internal nodes)
//   tree offset + 8   root node
//   tree offset + 12  (N - 256) x {child for a 1 bit, child for a 0 bit}
//
// Nodes 0-255 are leaves for that byte; leaf 255 ends a string. Bits are
// taken from the most significant bit of each byte down.
//
// A table is validated before use, so that no table can make the decoder
// loop or read outside the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ves {

constexpr size_t HUFFMAN_BUFFER_SIZE = 10240;  // a string is cut at 10239 characters
constexpr uint32_t HUFFMAN_LEAVES = 256;
constexpr uint8_t HUFFMAN_END = 255;
constexpr size_t HUFFMAN_HEADER_SIZE = 8;
constexpr size_t HUFFMAN_ENTRY_SIZE = 8;
constexpr size_t HUFFMAN_TREE_HEADER_SIZE = 12;
constexpr size_t HUFFMAN_NODE_SIZE = 8;

enum class HUFFMAN_STATUS {
  OK,
  SHORT_TABLE,     // the chunk cannot hold the header or the string index
  BAD_TREE,        // tree offset, node count or node table outside the chunk
  BAD_NODE,        // the root or a child is not a node of the table
  BAD_ENTRY,       // an index entry points outside the chunk
  RUNS_OUT,        // a string's bits run past the end of the chunk
  LOOPS,           // a path through the tree revisits a node
};

const char* huffman_status_text(HUFFMAN_STATUS status);

// The decoding tree: nodes holds the internal nodes' children as pairs
// {child for a 1 bit, child for a 0 bit}, (node count - 256) pairs.
struct HUFFMAN_TREE {
  const int32_t* m_pNodes = nullptr;
  uint32_t m_NodeCount = 0;
  uint32_t m_Root = 0;
};

// Reads the internal nodes from their file bytes ((node count - 256) x 8)
// into nodes (2 values each).
void huffman_read_nodes(const uint8_t* bytes, uint32_t internal, int32_t* nodes);

// Checks the node count, the root and every child.
HUFFMAN_STATUS huffman_check_tree(const HUFFMAN_TREE& tree);

// The bit position of a string being decoded: bits used of the byte in the
// bit buffer (8: the next bit comes from the next byte).
struct HUFFMAN_BITS {
  uint32_t m_BitsUsed = 8;
  uint32_t m_BitBuffer = 0;
};

// Decodes one string from a checked tree. next() returns the next byte of the
// string's bits, or -1 where the chunk ends. Stores the bytes and a closing
// NUL (leaf 255 or the cut at capacity - 1 characters) into output and sets
// length to the count with the NUL.
template <class NextByte>
HUFFMAN_STATUS huffman_decode(const HUFFMAN_TREE& tree, HUFFMAN_BITS& bits, NextByte&& next,
                              uint8_t* output, size_t capacity, size_t* length) {
  const uint32_t internal = tree.m_NodeCount - HUFFMAN_LEAVES;
  size_t n = 0;
  HUFFMAN_STATUS status = HUFFMAN_STATUS::OK;
  while (n + 1 < capacity) {
    uint32_t node = tree.m_Root;
    uint32_t steps = 0;
    while (node >= HUFFMAN_LEAVES) {
      if (steps++ == internal) {
        status = HUFFMAN_STATUS::LOOPS;
        break;
      }
      if (bits.m_BitsUsed >= 8) {
        int byte = next();
        if (byte < 0) {
          status = HUFFMAN_STATUS::RUNS_OUT;
          break;
        }
        bits.m_BitBuffer = uint32_t(byte);
        bits.m_BitsUsed = 0;
      }
      const int32_t* entry = tree.m_pNodes + size_t(node - HUFFMAN_LEAVES) * 2;
      node = uint32_t((bits.m_BitBuffer & 0x80) ? entry[0] : entry[1]);
      bits.m_BitBuffer = (bits.m_BitBuffer << 1) & 0xFF;
      ++bits.m_BitsUsed;
    }
    if (status != HUFFMAN_STATUS::OK) break;
    if (node == HUFFMAN_END) break;
    output[n++] = uint8_t(node);
  }
  output[n++] = 0;
  *length = n;
  return status;
}

// A whole table in memory, validated, with its nodes read out.
struct HUFFMAN_TABLE {
  HUFFMAN_TABLE() = default;
  HUFFMAN_TABLE(const HUFFMAN_TABLE&) = delete;  // the tree points into m_Nodes
  HUFFMAN_TABLE& operator=(const HUFFMAN_TABLE&) = delete;

  const uint8_t* m_pData = nullptr;
  size_t m_Size = 0;
  uint32_t m_Count = 0;
  std::vector<int32_t> m_Nodes;
  HUFFMAN_TREE m_Tree;
};

// Validates the header, every index entry and the tree of a table in memory.
HUFFMAN_STATUS huffman_open_table(const uint8_t* data, size_t size, HUFFMAN_TABLE* table);

// Checks one index entry {byte offset, bit offset} against a chunk of size
// bytes.
bool huffman_entry_ok(uint32_t byte_offset, uint32_t bit_offset, size_t size);

// Decodes string n of an opened table into output (capacity bytes, at least
// 1). An n at or beyond the count gives the empty string.
HUFFMAN_STATUS huffman_decode_string(const HUFFMAN_TABLE& table, uint32_t n, uint8_t* output,
                                     size_t capacity, size_t* length);

}  // namespace ves
