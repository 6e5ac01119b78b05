/*
 * Checks the Huffman string decoder in two ways: round trips through the table writer, and small
 * hand-made tables whose bits can be followed by eye. A table is opened first, which checks its
 * header, entries and tree, and strings are then decoded by number. Faults that show while bits
 * are followed, such as a loop or a missing end, come from the decoding instead. The reported
 * length counts the terminator, so an empty string has length 1.
 */
#include "engine/data/huffman_strings.h"

#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "tools/writers/packing/huffman_writer.h"

using ves::HUFFMAN_STATUS;
using Bytes = std::vector<uint8_t>;

namespace {

std::string decode(const ves::HUFFMAN_TABLE& t, uint32_t n, HUFFMAN_STATUS* status = nullptr,
                   size_t* length = nullptr) {
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  size_t len = 0;
  HUFFMAN_STATUS s = ves::huffman_decode_string(t, n, out.data(), out.size(), &len);
  if (status) *status = s;
  if (length) *length = len;
  // Drops the terminator that the length includes. This relies on a length of at least 1, also
  // after a failed decoding, because 0 - 1 would wrap to a huge size.
  return std::string(reinterpret_cast<char*>(out.data()), len - 1);
}

std::vector<std::string> many_strings(size_t n) {
  std::vector<std::string> v;
  for (size_t i = 0; i < n; ++i) {
    // Number, length and tail letter vary with i: for 3, 3 * 7919 = 23757 gives "Cargo 757" and a
    // tail of "ddd". The uneven lengths make the packed strings start at different bits.
    std::string s = "Cargo " + std::to_string(i * 7919 % 1000) + " for the \xe9migr\xe9 fleet";
    s.resize(s.size() + i % 13, char('a' + i % 26));
    v.push_back(s);
  }
  return v;
}

TEST(HuffmanStrings, RoundTripTableOfStringSets) {
  struct Case {
    const char* name;
    std::vector<std::string> strings;
  };
  // The sets include the edges of the alphabet: none at all, just terminators, a single letter,
  // and the bytes 0x01 and 0xfe, the lowest and highest a string may hold.
  const Case cases[] = {
      {"no strings", {}},
      {"only empty strings", {"", "", ""}},
      {"one byte", {"x"}},
      {"one symbol repeated", {"aaaa", "a", ""}},
      {"latin-1 and all bytes", {std::string("\x01\x7f\x80\xfe"), "plain", "\xc4rger"}},
      {"two thousand strings", many_strings(2000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = ves::tools::huffman_table(c.strings);
    ASSERT_TRUE(table);
    ves::HUFFMAN_TABLE t;
    ASSERT_EQ(ves::huffman_open_table(table->data(), table->size(), &t), HUFFMAN_STATUS::OK);
    ASSERT_EQ(t.m_Count, c.strings.size());
    for (uint32_t i = 0; i < c.strings.size(); ++i) {
      HUFFMAN_STATUS s;
      ASSERT_EQ(decode(t, i, &s), c.strings[i]) << "string " << i;
      ASSERT_EQ(s, HUFFMAN_STATUS::OK);
    }
    size_t length = 0;
    EXPECT_EQ(decode(t, uint32_t(c.strings.size()), nullptr, &length), "");  // beyond the count
    EXPECT_EQ(length, 1u);
  }
}

TEST(HuffmanStrings, StringsStartAtAnyBit) {
  auto strings = many_strings(64);
  auto table = ves::tools::huffman_table(strings);
  ASSERT_TRUE(table);
  ves::HUFFMAN_TABLE t;
  ASSERT_EQ(ves::huffman_open_table(table->data(), table->size(), &t), HUFFMAN_STATUS::OK);
  bool seen[8] = {};
  // An entry is 8 bytes, from byte 8 on, with its bit offset in the second half. The array has
  // places for 0 to 7, so the writer's offsets must stay in that range.
  for (uint32_t i = 0; i < strings.size(); ++i) seen[ves::read_le32(&(*table)[8 + i * 8 + 4])] = true;
  for (int b = 0; b < 8; ++b) EXPECT_TRUE(seen[b]) << "no string starts at bit " << b;
}

TEST(HuffmanStrings, TerminatorOnlyStringHasLengthOne) {
  auto table = ves::tools::huffman_table({"ab", ""});
  ves::HUFFMAN_TABLE t;
  ASSERT_EQ(ves::huffman_open_table(table->data(), table->size(), &t), HUFFMAN_STATUS::OK);
  size_t length = 0;
  EXPECT_EQ(decode(t, 1, nullptr, &length), "");
  EXPECT_EQ(length, 1u);
}

TEST(HuffmanStrings, LongStringIsCutAtTheBuffer) {
  // Longer than the 10240-byte output buffer: 10239 letters fit, and the terminator takes the last
  // byte.
  std::string s(12000, 'q');
  s[5] = 'r';
  auto table = ves::tools::huffman_table({s});
  ves::HUFFMAN_TABLE t;
  ASSERT_EQ(ves::huffman_open_table(table->data(), table->size(), &t), HUFFMAN_STATUS::OK);
  size_t length = 0;
  EXPECT_EQ(decode(t, 0, nullptr, &length), s.substr(0, 10239));
  EXPECT_EQ(length, 10240u);
}

TEST(HuffmanStrings, WriterRefusesTerminatorBytes) {
  EXPECT_FALSE(ves::tools::huffman_table({"ok", std::string("a\xff")}));
  // The length 3 is needed, as a string built from the bare literal would end at the zero and hold
  // just "a".
  EXPECT_FALSE(ves::tools::huffman_table({std::string("a\0b", 3)}));
}

// A hand-made table: entries, data bytes, then the tree.
Bytes make_table(const std::vector<std::pair<uint32_t, uint32_t>>& entries, const Bytes& data,
                 uint32_t nodes, uint32_t root, const std::vector<std::pair<uint32_t, uint32_t>>& tree) {
  // Byte 0 holds the tree's offset and byte 4 the count; entries of 8 bytes follow. An entry's
  // byte offset counts from the start of the table, so data begins at 16 with one entry and at 24
  // with two.
  Bytes t(8 + entries.size() * 8);
  for (size_t k = 0; k < entries.size(); ++k) {
    ves::write_le32(&t[8 + k * 8], entries[k].first);
    ves::write_le32(&t[12 + k * 8], entries[k].second);
  }
  t.insert(t.end(), data.begin(), data.end());
  // Set once the data is in, because the tree starts where the data ends.
  ves::write_le32(&t[0], uint32_t(t.size()));
  ves::write_le32(&t[4], uint32_t(entries.size()));
  t.resize(t.size() + 12 + tree.size() * 8);
  size_t at = t.size() - 12 - tree.size() * 8;
  // The node count is passed in and not taken from the tree, so a table can claim more nodes than
  // it has. It includes the 256 byte values: two inner nodes give 258.
  ves::write_le32(&t[at + 4], nodes);
  ves::write_le32(&t[at + 8], root);
  for (size_t k = 0; k < tree.size(); ++k) {
    // Inner nodes are numbered from 256 in this order; the first number is the child for bit 1,
    // the second for bit 0.
    ves::write_le32(&t[at + 12 + k * 8], tree[k].first);
    ves::write_le32(&t[at + 16 + k * 8], tree[k].second);
  }
  return t;
}

// Two entries put the data at byte 24, so the strings start in bytes 24 and 25 and share bits. The
// first one's end code, 0 1, crosses from one byte into the next.
TEST(HuffmanStrings, HandMadeTableStartsAtBitThree) {
  // Node 256: 1 -> 'b', 0 -> node 257; node 257: 1 -> 255, 0 -> 'a'.
  // From bit 3 of 0x12 0x85 (0001 0010 1000 0101): 1 'b', 0 0 'a', 1 'b', 0 1 end.
  Bytes t = make_table({{24, 3}, {25, 8}}, {0x12, 0x85}, 258, 256, {{'b', 257}, {255, 'a'}});
  ves::HUFFMAN_TABLE table;
  ASSERT_EQ(ves::huffman_open_table(t.data(), t.size(), &table), HUFFMAN_STATUS::OK);
  EXPECT_EQ(decode(table, 0), "bab");
  // Bit offset 8 means the string starts at the first bit of its byte:
  // 1 'b', 0 0 'a', 0 0 'a', 1 'b', 0 1 end.
  EXPECT_EQ(decode(table, 1), "baab");
}

// One fixture per check: none of these may loop or read outside the table.
TEST(HuffmanStrings, RefusesCorruptTables) {
  const std::vector<std::pair<uint32_t, uint32_t>> tree{{'b', 257}, {255, 'a'}};
  struct Case {
    const char* name;
    Bytes table;
    HUFFMAN_STATUS open;
    HUFFMAN_STATUS decode = HUFFMAN_STATUS::OK;
  };
  std::vector<Case> cases;
  // 0x40 begins with the bits 0 1, which lead to 255 at once, so this table decodes to an empty
  // string.
  Bytes good = make_table({{16, 0}}, {0x40}, 258, 256, tree);
  cases.push_back({"good", good, HUFFMAN_STATUS::OK});
  cases.push_back({"header cut", Bytes(good.begin(), good.begin() + 7), HUFFMAN_STATUS::SHORT_TABLE});
  Bytes t = good;
  // Eight bytes for each of 0x20000000 entries is 0x100000000, which is 0 in 32 bits and would
  // seem to fit.
  ves::write_le32(&t[4], 0x20000000);
  cases.push_back({"count past the chunk", t, HUFFMAN_STATUS::SHORT_TABLE});
  t = good;
  // Leaves 11 bytes for the tree, one short of its 12-byte header.
  ves::write_le32(&t[0], uint32_t(t.size() - 11));
  cases.push_back({"tree offset past the chunk", t, HUFFMAN_STATUS::BAD_TREE});
  cases.push_back({"node count below 256", make_table({{16, 0}}, {0x40}, 255, 20, {}), HUFFMAN_STATUS::BAD_TREE});
  // 259 nodes need three pairs, and two are there.
  cases.push_back({"node count past the chunk", make_table({{16, 0}}, {0x40}, 259, 256, tree), HUFFMAN_STATUS::BAD_TREE});
  // With 258 nodes the highest valid number is 257.
  cases.push_back({"root outside", make_table({{16, 0}}, {0x40}, 258, 258, tree), HUFFMAN_STATUS::BAD_NODE});
  cases.push_back({"child outside", make_table({{16, 0}}, {0x40}, 258, 256, {{'b', 257}, {255, 0x10000}}),
                   HUFFMAN_STATUS::BAD_NODE});
  cases.push_back({"entry past the chunk", make_table({{9999, 0}}, {0x40}, 258, 256, tree), HUFFMAN_STATUS::BAD_ENTRY});
  // Bit offsets 0 to 8 are accepted, so 9 is the first one refused.
  cases.push_back({"bit offset 9", make_table({{16, 9}}, {0x40}, 258, 256, tree), HUFFMAN_STATUS::BAD_ENTRY});
  // Both children lead back to the node itself, so no bit reaches a letter. The tree is in range
  // and opens; the decoding has to stop by itself.
  cases.push_back({"tree loops", make_table({{16, 0}}, {0x40}, 257, 256, {{256, 256}}), HUFFMAN_STATUS::OK,
                   HUFFMAN_STATUS::LOOPS});
  // Either bit gives 'a' and nothing gives 255, so the string has no end before the bits do.
  cases.push_back({"bits run out", make_table({{16, 0}}, {0x40}, 257, 256, {{'a', 'a'}}), HUFFMAN_STATUS::OK,
                   HUFFMAN_STATUS::RUNS_OUT});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ves::HUFFMAN_TABLE table;
    ASSERT_EQ(ves::huffman_open_table(c.table.data(), c.table.size(), &table), c.open);
    // After a refused open there is no valid table to decode from.
    if (c.open != HUFFMAN_STATUS::OK) continue;
    HUFFMAN_STATUS s;
    decode(table, 0, &s);
    EXPECT_EQ(s, c.decode) << ves::huffman_status_text(s);
  }
}

}  // namespace
