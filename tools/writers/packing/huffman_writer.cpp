/*
 * Works in three passes: count the bytes, merge the counts into a tree, then write the strings'
 * codes into one shared bit stream. The result holds a header, an entry for each string with its
 * byte offset and start bit, the bits, and last the tree. Offsets count from the start of the
 * table.
 */
#include "tools/writers/packing/huffman_writer.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "engine/data/byte_order.h"
#include "engine/data/huffman_strings.h"

namespace ves::tools {

namespace {

struct Node {
  uint32_t one = 0, zero = 0;
};

// Appends bits, most significant bit of each byte first.
class BitWriter {
 public:
  // m_Used counts the bits taken in the last byte; 0 means that the next bit opens a new one.
  void put(bool bit) {
    if (m_Used == 0) m_Bytes.push_back(0);
    if (bit) m_Bytes.back() |= uint8_t(0x80 >> m_Used);
    m_Used = (m_Used + 1) & 7;
  }
  // After 10 bits there are 2 bytes and m_Used is 2, so the position is 16 - 6 = 10.
  size_t position() const { return m_Bytes.size() * 8 - (m_Used ? 8 - m_Used : 0); }
  const std::vector<uint8_t>& bytes() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
  unsigned m_Used = 0;
};

}  // namespace

std::optional<std::vector<uint8_t>> huffman_table(const std::vector<std::string>& strings) {
  std::vector<uint64_t> freq(HUFFMAN_LEAVES, 0);
  for (const std::string& s : strings) {
    // Reading as unsigned char keeps bytes from 128 up valid as indexes into freq.
    for (unsigned char c : s) {
      if (c == 0 || c == HUFFMAN_END) return std::nullopt;
      ++freq[c];
    }
    ++freq[HUFFMAN_END];
  }

  // Build the tree; ties go to the lower node number so the output is stable.
  using Item = std::tuple<uint64_t, uint32_t>;  // weight, node
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (uint32_t c = 0; c < HUFFMAN_LEAVES; ++c)
    if (freq[c]) queue.emplace(freq[c], c);
  std::vector<Node> internal;
  uint32_t root = HUFFMAN_END;
  // With one distinct symbol there is nothing to merge, so the root is that leaf and its code is
  // empty.
  if (queue.size() == 1) root = std::get<1>(queue.top());
  // The lighter node becomes the zero branch. For the single string "a", byte 97 and the
  // terminator 255 both weigh 1, so 97 gets code 0, 255 gets code 1 and the root is node 256; the
  // string is stored as bits 01, byte 0x40.
  while (queue.size() > 1) {
    auto [w0, zero] = queue.top();
    queue.pop();
    auto [w1, one] = queue.top();
    queue.pop();
    internal.push_back({one, zero});
    root = HUFFMAN_LEAVES + uint32_t(internal.size() - 1);
    queue.emplace(w0 + w1, root);
  }

  // Codes of the leaves, found by walking down from the root.
  std::vector<std::vector<bool>> code(HUFFMAN_LEAVES);
  std::vector<std::pair<uint32_t, std::vector<bool>>> stack{{root, {}}};
  while (!stack.empty()) {
    // The entry is moved out before the pop, because the pushes below may reuse its place.
    auto [node, path] = std::move(stack.back());
    stack.pop_back();
    if (node < HUFFMAN_LEAVES) {
      code[node] = path;
      continue;
    }
    const Node& n = internal[node - HUFFMAN_LEAVES];
    auto one = path, zero = path;
    one.push_back(true);
    zero.push_back(false);
    stack.emplace_back(n.one, std::move(one));
    stack.emplace_back(n.zero, std::move(zero));
  }

  BitWriter bits;
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  const size_t data_start = HUFFMAN_HEADER_SIZE + strings.size() * HUFFMAN_ENTRY_SIZE;
  for (const std::string& s : strings) {
    // The position is taken before the string's codes are written, so it marks their first bit.
    size_t at = bits.position();
    entries.emplace_back(uint32_t(data_start + at / 8), uint32_t(at % 8));
    for (unsigned char c : s)
      for (bool b : code[c]) bits.put(b);
    for (bool b : code[HUFFMAN_END]) bits.put(b);
  }

  const size_t tree_offset = data_start + bits.bytes().size();
  // The vector starts zeroed, and the first word of the tree header is not written below, so it
  // stays 0.
  std::vector<uint8_t> out(tree_offset + HUFFMAN_TREE_HEADER_SIZE + internal.size() * HUFFMAN_NODE_SIZE);
  write_le32(&out[0], uint32_t(tree_offset));
  write_le32(&out[4], uint32_t(strings.size()));
  for (size_t k = 0; k < entries.size(); ++k) {
    write_le32(&out[HUFFMAN_HEADER_SIZE + k * 8], entries[k].first);
    write_le32(&out[HUFFMAN_HEADER_SIZE + k * 8 + 4], entries[k].second);
  }
  std::copy(bits.bytes().begin(), bits.bytes().end(), out.begin() + data_start);
  write_le32(&out[tree_offset + 4], uint32_t(HUFFMAN_LEAVES + internal.size()));
  write_le32(&out[tree_offset + 8], root);
  for (size_t k = 0; k < internal.size(); ++k) {
    uint8_t* p = &out[tree_offset + HUFFMAN_TREE_HEADER_SIZE + k * HUFFMAN_NODE_SIZE];
    write_le32(p, internal[k].one);
    write_le32(p + 4, internal[k].zero);
  }
  return out;
}

}  // namespace ves::tools
