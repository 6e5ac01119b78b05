// The byte and IFF writers, the names vdata takes and its JSON text.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/byte_order.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/vdata/data_names.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/vdata/json_text.h"
#include "tools/common/scratch_dir.h"

using ves::tools::Bytes;
using ves::tools::ByteWriter;
using ves::tools::IffWriter;

namespace {

TEST(ByteWriter, FieldsInBothByteOrders) {
  ByteWriter w;
  // u8 keeps the low byte, so 0x1FF is written as 0xFF. fixed_text pads a short text with NULs to
  // its width and cuts a long one with no NUL: "toolong" in 3 gives "too".
  w.u8(0x1FF).le16(0x1234).le32(0x89ABCDEF).be16(0x1234).be32(0x89ABCDEF).zstring("ab").fixed_text("xyz", 5);
  w.fixed_text("toolong", 3).fill(2, 0xEE);
  const Bytes expected = {0xFF, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 'a',
                          'b',  0,    'x',  'y',  'z',  0,    0,    't',  'o',  'o',  0xEE, 0xEE};
  EXPECT_EQ(w.data(), expected);
  // Patches overwrite bytes already written, at offsets from the start: the le16 lies at 1, after
  // the single u8, the le32 at 3 and the be32 at 9. Each must use the byte order of its field.
  w.patch_le16(1, 0xBEEF);
  w.patch_le32(3, 0x01020304);
  w.patch_be32(9, 0x01020304);
  EXPECT_EQ(ves::read_le16(&w.data()[1]), 0xBEEF);
  EXPECT_EQ(ves::read_le32(&w.data()[3]), 0x01020304u);
  EXPECT_EQ(ves::read_be32(&w.data()[9]), 0x01020304u);
}

TEST(IffWriter, NestedFormsAndPadding) {
  IffWriter w;
  w.begin_form("OUTR");
  w.chunk("ODD1", std::string_view("abc"));
  w.begin_form("INNR");
  // The three bytes written here are an odd count, so closing the chunk must add a pad byte.
  w.begin_chunk("NUMS").le16(1).u8(2);
  w.end_chunk();
  w.end_form();
  w.chunk("EVEN", Bytes{1, 2});
  w.end_form();
  // A chunk's own size leaves out its pad byte, but the enclosing form counts it. NUMS says 3 yet
  // fills 8 + 3 + 1 = 12 bytes, which with the type makes INNR 16. OUTR adds up its type, ODD1,
  // the whole inner form and EVEN: 4 + 12 + 24 + 10 = 50.
  const Bytes expected = ByteWriter()
                             .text("FORM").be32(4 + 12 + 24 + 10).text("OUTR")
                             .text("ODD1").be32(3).text("abc").u8(0)
                             .text("FORM").be32(16).text("INNR")
                             .text("NUMS").be32(3).le16(1).u8(2).u8(0)
                             .text("EVEN").be32(2).u8(1).u8(2)
                             .take();
  EXPECT_EQ(w.finish(), expected);
}

TEST(IffWriterDeath, MisuseAborts) {
  // EXPECT_DEATH runs the statement in a child process and matches the pattern against its stderr,
  // so the abort does not end the test run.
  EXPECT_DEATH(IffWriter().chunk("TOOLONG", Bytes{}), "four bytes");
  EXPECT_DEATH(IffWriter().end_form(), "not open");
  EXPECT_DEATH(
      {
        IffWriter w;
        w.begin_form("OPEN");
        w.finish();
      },
      "still open");
}

TEST(DataNames, SplitsFileMemberAndOffset) {
  ves::tools::ScratchDir dir;
  const std::string odd = dir.write("odd:name@12", Bytes{1});  // an existing file is taken whole
  struct Case {
    std::string name;
    std::string file, member;
    std::optional<int64_t> offset;
  };
  // An offset of 0 must stay distinct from no offset at all, which is why the field is optional.
  const Case cases[] = {
      {"plain.iff", "plain.iff", "", {}},
      {"dir/file.iff@120", "dir/file.iff", "", 120},
      {"SETS.IFF:ROOM1.IFF", "SETS.IFF", "ROOM1.IFF", {}},
      {"SETS.IFF:ROOM1.IFF@0", "SETS.IFF", "ROOM1.IFF", 0},
      {odd, odd, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = ves::tools::parse_data_name(c.name);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->file, c.file);
    EXPECT_EQ(n->member, c.member);
    EXPECT_EQ(n->offset, c.offset);
  }
  // An @ needs a complete, non-negative decimal number after it, and a colon needs text on both
  // sides.
  for (const char* bad : {"", "x.iff@", "x.iff@12a", "x.iff@-4", ":member", "archive:"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(ves::tools::parse_data_name(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(DataNames, LoadsChunksAndWholeFiles) {
  ves::tools::ScratchDir dir;
  IffWriter w;
  w.begin_form("TEST");
  w.chunk("NAME", std::string_view("hello"));
  // The size before the chunk is added is the file offset of its header: 12 for the form, then 8 +
  // 5 + 1 for NAME and its pad, which gives 26.
  const size_t at = w.size();
  w.chunk("DATA", Bytes{1, 2, 3});
  w.end_form();
  const Bytes file = w.finish();
  const std::string path = dir.write("Test.IFF", file);
  std::string error;
  auto data = ves::tools::load_data(path + "@" + std::to_string(at), &error);
  ASSERT_TRUE(data) << error;
  // The pad byte that follows the three data bytes in the file is not part of the result.
  EXPECT_EQ(*data, (Bytes{1, 2, 3}));
  auto whole = ves::tools::load_data(path, &error);
  ASSERT_TRUE(whole);
  EXPECT_EQ(*whole, file);
  auto form = ves::tools::load_data(path + "@0", &error);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->size(), file.size() - 8);  // a FORM's data starts with its type
  // NAME's header starts at 12, so 13 is not the start of a chunk.
  EXPECT_FALSE(ves::tools::load_data(path + "@13", &error));  // inside a chunk
  EXPECT_NE(error.find("offset 13"), std::string::npos);
}

TEST(JsonText, EscapesAndLatin1) {
  EXPECT_EQ(ves::tools::json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(ves::tools::json_string("caf\xE9"), "\"caf\xC3\xA9\"");
  // Unlike json_string, this replaces a control character with a dot. Bytes from 0x80 up become
  // two bytes of UTF-8, 0xFF giving C3 BF.
  EXPECT_EQ(ves::tools::latin1_text("x\x02\xFF"), "x.\xC3\xBF");
}

}  // namespace
