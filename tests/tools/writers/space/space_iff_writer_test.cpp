// The space.iff writer: the forms and chunks in their order, packed or
// plain, and the layouts of strategy instructions and text lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "tools/writers/space/space_iff_writer.h"

namespace {

using ves::tools::Bytes;

// The file's FORMs and chunks in order, as "FORM TYPE" or "ID SIZE", with
// the data offset of each chunk.
struct Node {
  std::string what;
  size_t data;
};

void walk(const Bytes& b, size_t at, size_t end, std::vector<Node>& out) {
  while (at + 8 <= end) {
    const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    const uint32_t size = ves::read_be32(&b[at + 4]);
    if (id == "FORM") {
      out.push_back({"FORM " + std::string(b.begin() + long(at) + 8, b.begin() + long(at) + 12), at + 12});
      walk(b, at + 12, at + 8 + size, out);
    } else {
      out.push_back({id + " " + std::to_string(size), at + 8});
    }
    at += 8 + size + (size & 1);
  }
}

ves::tools::SpaceIffSource small_source(bool deflate) {
  ves::tools::SpaceIffSource s;
  s.shapes = Bytes(100, 1);
  s.small_sounds = Bytes(3, 2);
  s.large_sounds = Bytes(5, 3);
  s.font1 = Bytes(7, 4);
  s.font2 = Bytes(9, 5);
  for (int n = 0; n < ves::tools::SPACE_STRATEGY_COUNT; ++n) s.strategies.push_back(Bytes(8, uint8_t(n)));
  s.launch_shapes = Bytes(11, 6);
  s.deflate = deflate;
  return s;
}

TEST(SpaceIffWriter, FormsAndChunksComeInTheirOrder) {
  for (bool deflate : {false, true}) {
    SCOPED_TRACE(deflate);
    const Bytes file = ves::tools::write_space_iff(small_source(deflate));
    std::vector<Node> nodes;
    walk(file, 0, file.size(), nodes);
    ASSERT_EQ(nodes.size(), 1u + 4 + 3 + 2 + 174 + 1);
    EXPECT_EQ(nodes[0].what, "FORM BOOT");
    EXPECT_EQ(nodes[1].what, "FORM STD_");
    EXPECT_EQ(nodes[2].what.substr(0, 5), "SHP1 ");
    EXPECT_EQ(nodes[3].what.substr(0, 5), "SMP1 ");
    EXPECT_EQ(nodes[4].what.substr(0, 5), "SMP2 ");
    EXPECT_EQ(nodes[5].what, "FORM FONT");
    EXPECT_EQ(nodes[6].what.substr(0, 5), "FNT1 ");
    EXPECT_EQ(nodes[7].what.substr(0, 5), "FNT2 ");
    EXPECT_EQ(nodes[8].what, "FORM MAN_");
    EXPECT_EQ(nodes[9].what, "0000 8");
    EXPECT_EQ(nodes[10].what, "0001 8");
    EXPECT_EQ(nodes[8 + 174].what, "0173 8");
    EXPECT_EQ(file[nodes[8 + 174].data], 173) << "strategy n is the n-th chunk";
    EXPECT_EQ(nodes[183].what, "FORM TAKE");
    EXPECT_EQ(nodes[184].what.substr(0, 5), "SHP1 ");
    // Packed: "Def!" and the unpacked size; plain: the bytes as given.
    // Fonts are always LZ-packed.
    const struct {
      size_t node;
      uint8_t fill;
      uint32_t size;
    } packable[] = {{2, 1, 100}, {3, 2, 3}, {4, 3, 5}, {184, 6, 11}};
    for (const auto& p : packable) {
      const size_t at = nodes[p.node].data;
      if (deflate) {
        EXPECT_EQ(std::string(file.begin() + long(at), file.begin() + long(at) + 4), "Def!") << p.node;
        EXPECT_EQ(ves::read_le32(&file[at + 4]), p.size) << p.node;
      } else {
        EXPECT_EQ(nodes[p.node].what.substr(5), std::to_string(p.size)) << p.node;
        EXPECT_EQ(file[at], p.fill) << p.node;
      }
    }
    EXPECT_NE(nodes[6].what, "FNT1 7");
  }
}

TEST(SpaceIffWriter, InstructionsAreFourLittleEndianWords) {
  const Bytes b = ves::tools::strategy_chunk({{1, -2, 300, -32768}, {76, 0, 0, 1}});
  ASSERT_EQ(b.size(), 2 * ves::tools::STRATEGY_INSTRUCTION_SIZE);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{1, 0, 0xFE, 0xFF, 0x2C, 0x01, 0x00, 0x80}));
  EXPECT_EQ(ves::read_le16(&b[8]), 76);
  EXPECT_EQ(ves::read_le16(&b[14]), 1);
  // The idle program: yield, then an unconditional relative jump that
  // restarts it.
  const Bytes idle = ves::tools::strategy_chunk(ves::tools::idle_strategy());
  EXPECT_EQ(idle, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0x0F, 0x27, 0, 0}));
}

TEST(SpaceIffWriter, TextListEntriesEndWithAnEmptyText) {
  const Bytes b = ves::tools::text_list({{-3, 470, 1, 96, 2, "Hi"}});
  // x, y, font, colour, alignment, the text and its NUL; then the end.
  EXPECT_EQ(b, (Bytes{0xFD, 0xFF, 0xD6, 0x01, 1, 96, 2, 'H', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
