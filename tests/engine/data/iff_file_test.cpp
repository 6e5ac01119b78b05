#include "engine/data/iff_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/memory/memory.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/vdata/iff_tree.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/common/scratch_dir.h"

using ves::make_id;
using ves::tools::Bytes;
using ves::tools::ByteWriter;
using ves::tools::IffWriter;
using ves::tools::ScratchDir;

namespace {

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::strchr(".^$|()[]{}*+?\\", c)) out += '\\';
    out += c;
  }
  return out;
}

// The file object's exit prints on the standard output; the child sends it
// to where the death test looks.
#define EXPECT_IFF_FATAL(statement, text)                                                 \
  EXPECT_EXIT(                                                                            \
      {                                                                                   \
        std::fflush(stdout);                                                              \
        dup2(2, 1);                                                                       \
        statement;                                                                        \
      },                                                                                  \
      testing::ExitedWithCode(1), escape(text))

class IffTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { mem_init(); }
  static void TearDownTestSuite() { mem_shutdown(); }
  void TearDown() override {
    // Every form node went back.
    for (const auto& s : mem_heap_table) EXPECT_EQ(s.heap->m_nBlocks, s.heap == mem_heap_table[0].heap ? 5 : 1);
    EXPECT_EQ(mem_small_pool->m_nFree, MEM_SMALL_COUNT);
  }

  // The nested fixture most tests walk:
  //   0  FORM TEST
  //   12   NAME  5 bytes "hello" (odd: one pad byte)
  //   26   FORM SUB1
  //   38     DATA  4 bytes
  //   50     DATA  3 bytes
  //   62     TEXT  0 bytes
  //   70   DATA  2 bytes
  //   80   FORM SUB2
  //   92     DATA  1 byte
  //   102  (end of FORM TEST)
  static Bytes nested() {
    IffWriter w;
    w.begin_form("TEST");
    w.chunk("NAME", std::string_view("hello"));
    w.begin_form("SUB1");
    w.begin_chunk("DATA").le32(0x04030201);
    w.end_chunk();
    w.chunk("DATA", Bytes{7, 8, 9});
    w.chunk("TEXT", Bytes{});
    w.end_form();
    w.chunk("DATA", Bytes{0xAA, 0xBB});
    w.begin_form("SUB2");
    w.chunk("DATA", Bytes{0x55});
    w.end_form();
    w.end_form();
    return w.finish();
  }

  void open(const Bytes& bytes, const char* name = "test.iff") {
    dir.write(name, bytes);
    ASSERT_EQ(f.iff_open_read(name), 1);
  }

  ScratchDir dir;
  IFF_FILE f;
};

constexpr IFF_ID ID_TEST = make_id("TEST"), ID_NAME = make_id("NAME"), ID_DATA = make_id("DATA"),
                 ID_SUB1 = make_id("SUB1"), ID_SUB2 = make_id("SUB2"), ID_TEXT = make_id("TEXT"),
                 ID_NONE = make_id("NONE");

TEST_F(IffTest, WriterLaysOutChunksWithPadding) {
  Bytes b = nested();
  ASSERT_EQ(b.size(), 102u);
  EXPECT_EQ(ves::read_be32(&b[4]), 94u);
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "NAME");
  EXPECT_EQ(ves::read_be32(&b[16]), 5u);
  EXPECT_EQ(b[25], 0);  // the pad byte
  EXPECT_EQ(std::string(b.begin() + 26, b.begin() + 30), "FORM");
  EXPECT_EQ(std::string(b.begin() + 80, b.begin() + 84), "FORM");
  EXPECT_EQ(ves::read_be32(&b[84]), 14u);  // type, one 1-byte chunk with its pad
}

using ves::tools::IffEntry;

TEST_F(IffTest, WalksTheTree) {
  open(nested());
  const std::vector<IffEntry> expected = {
      {0, ID_FORM, 0, 94, ID_TEST, false},  {1, ID_NAME, 12, 5, 0, false},  {1, ID_FORM, 26, 36, ID_SUB1, false},
      {2, ID_DATA, 38, 4, 0, false},        {2, ID_DATA, 50, 3, 0, false},  {2, ID_TEXT, 62, 0, 0, false},
      {1, ID_DATA, 70, 2, 0, false},        {1, ID_FORM, 80, 14, ID_SUB2, false}, {2, ID_DATA, 92, 1, 0, false},
  };
  EXPECT_EQ(ves::tools::iff_tree(f), expected);
  EXPECT_EQ(f.m_pForms, nullptr);
  f.iff_close();
}

TEST_F(IffTest, SkipAndEndTests) {
  open(nested());
  ASSERT_EQ(f.iff_find_form(ID_SUB1, 0), 0);  // not at the top level
  ASSERT_EQ(f.iff_find_form(ID_TEST, 0), 1);
  f.iff_next_chunk();
  EXPECT_EQ(f.m_ChunkId, ID_NAME);
  f.iff_skip_chunk();
  EXPECT_EQ(f.m_ChunkStart, 26);
  f.iff_skip_chunk();
  EXPECT_EQ(f.m_ChunkStart, 70);
  f.iff_skip_chunk();
  EXPECT_EQ(f.m_ChunkStart, 80);
  EXPECT_FALSE(f.iff_at_form_end());
  f.iff_skip_chunk();  // past the last: no header to read
  EXPECT_EQ(f.m_ChunkStart, 80);
  EXPECT_TRUE(f.iff_at_form_end());
  EXPECT_TRUE(f.iff_at_end());
  f.iff_leave_form();
  f.iff_close();
}

TEST_F(IffTest, SearchesFindChunksAndForms) {
  open(nested());
  ASSERT_EQ(f.iff_find_form(ID_TEST, iff_form_from_start()), 1);
  EXPECT_EQ(f.m_Logical, 12);
  EXPECT_EQ(f.m_ChunkSize, 4);

  // An odd chunk is followed by its pad byte.
  ASSERT_EQ(f.iff_find_chunk(ID_NAME, 0), 1);
  EXPECT_EQ(f.m_ChunkStart, 12);
  EXPECT_EQ(f.m_Logical, 20);
  f.iff_skip_chunk();
  EXPECT_EQ(f.m_ChunkStart, 26);

  // A missing chunk: 0, the position as it was; the next search from the
  // start still finds the first sub-chunk.
  const int64_t pos = f.m_Logical;
  EXPECT_EQ(f.iff_find_chunk(ID_NONE, 0), 0);
  EXPECT_EQ(f.m_Logical, pos);
  EXPECT_EQ(f.m_ChunkStart, 26);
  ASSERT_EQ(f.iff_find_chunk(ID_NAME, 0), 1);

  // Sub-chunks of the entered FORM only: DATA at 70 is found, not those of SUB1.
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 0), 1);
  EXPECT_EQ(f.m_ChunkStart, 70);
  EXPECT_EQ(f.iff_find_chunk(ID_DATA, 1), 0);

  // Into SUB1: the run of DATA chunks with continue.
  ASSERT_EQ(f.iff_find_form(ID_SUB1, 0), 1);
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 0), 1);
  EXPECT_EQ(f.m_ChunkStart, 38);
  EXPECT_EQ(f.iff_read_u32(), 0x04030201u);
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 1), 1);
  EXPECT_EQ(f.m_ChunkStart, 50);
  EXPECT_EQ(f.iff_find_chunk(ID_DATA, 1), 0);
  EXPECT_EQ(f.m_ChunkStart, 50);  // the last match stays current
  ASSERT_EQ(f.iff_find_chunk(ID_TEXT, 1), 1);

  // Leaving SUB1 and searching on continues after the whole FORM.
  f.iff_leave_form();
  EXPECT_EQ(f.m_Logical, 70);
  EXPECT_EQ(f.m_ChunkType, ID_SUB1);
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 1), 1);
  EXPECT_EQ(f.m_ChunkStart, 70);
  ASSERT_EQ(f.iff_find_form(ID_SUB2, 1), 1);
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 0), 1);
  EXPECT_EQ(f.iff_read_u8(), 0x55);
  f.iff_leave_form();
  f.iff_leave_form();
  f.iff_close();
}

TEST_F(IffTest, FailedFormSearchKeepsLastTypeRead) {
  open(nested());
  ASSERT_EQ(f.iff_find_form(ID_TEST, 0), 1);
  EXPECT_EQ(f.iff_find_form(ID_NONE, 0), 0);
  EXPECT_EQ(f.m_ChunkType, ID_SUB2);  // the last FORM type read, as it always was
  EXPECT_EQ(f.m_ChunkStart, 0);
  EXPECT_EQ(f.m_Logical, 12);
  f.iff_close();
}

TEST_F(IffTest, TopLevelSearchIgnoresContinue) {
  IffWriter w;
  w.begin_form("AAAA").chunk("DATA", Bytes{1}).end_form();
  w.begin_form("BBBB").chunk("DATA", Bytes{2}).end_form();
  open(w.finish());
  ASSERT_EQ(f.iff_find_form(make_id("BBBB"), 1), 1);
  f.iff_leave_form();
  ASSERT_EQ(f.iff_find_form(make_id("AAAA"), 1), 1);  // from position 0 again
  EXPECT_EQ(f.m_ChunkStart, 0);
  f.iff_leave_form();
  // Top-level chunk searches.
  EXPECT_EQ(f.iff_find_chunk(ID_DATA, 0), 0);
  f.iff_close();
}

TEST_F(IffTest, EmptyFormFindsNothing) {
  IffWriter w;
  w.begin_form("EMPT").end_form();
  open(w.finish());
  ASSERT_EQ(f.iff_find_form(make_id("EMPT"), 0), 1);
  EXPECT_TRUE(f.iff_at_form_end());
  // The current chunk (the FORM itself) is no match for anything inside it.
  EXPECT_EQ(f.iff_find_form(make_id("EMPT"), 0), 0);
  ASSERT_NE(f.m_pForms, nullptr);
  EXPECT_EQ(f.m_pForms->next, nullptr);  // entered once only
  f.iff_close();
}

// Damaged files: every walk ends, never past the data.
struct Damaged {
  const char* name;
  Bytes bytes;
  int found_data;  // DATA chunks a full walk with continue finds
};

std::vector<Damaged> damaged_files() {
  std::vector<Damaged> out;
  {  // a negative size ends the level
    ByteWriter b;
    b.text("FORM").be32(40).text("TEST");
    b.text("DATA").be32(2).u8(1).u8(2);
    b.text("BAD!").be32(0xFFFFFFF0u).fill(8);
    b.text("DATA").be32(2).u8(3).u8(4);
    out.push_back({"negative size", b.take(), 1});
  }
  {  // a size that runs far past the end of the file
    ByteWriter b;
    b.text("FORM").be32(0x7FFFFFF0).text("TEST");
    b.text("DATA").be32(2).u8(1).u8(2);
    b.text("HUGE").be32(0x7FFFFFF0).fill(4);
    out.push_back({"huge sizes", b.take(), 1});
  }
  {  // the file ends inside a chunk header
    ByteWriter b;
    b.text("FORM").be32(30).text("TEST");
    b.text("DATA").be32(1).u8(9).u8(0);
    b.text("DA");
    out.push_back({"cut header", b.take(), 1});
  }
  {  // a FORM too small to hold its type
    ByteWriter b;
    b.text("FORM").be32(2).text("TEST");
    out.push_back({"short form", b.take(), 0});
  }
  {  // nothing at all
    out.push_back({"empty file", Bytes{}, 0});
  }
  {  // no padding after an odd chunk: the next header is misread, never overrun
    ByteWriter b;
    b.text("FORM").be32(27).text("TEST");
    b.text("DATA").be32(1).u8(9);
    b.text("DATA").be32(2).u8(1).u8(2);
    out.push_back({"missing pad", b.take(), 1});
  }
  return out;
}

TEST_F(IffTest, DamagedFilesEndTheWalk) {
  for (const auto& d : damaged_files()) {
    SCOPED_TRACE(d.name);
    open(d.bytes);
    int found = 0;
    if (f.iff_find_form(ID_TEST, 0)) {
      for (int cont = 0; f.iff_find_chunk(ID_DATA, cont); cont = 1) ++found;
      EXPECT_EQ(f.iff_find_chunk(ID_NONE, 0), 0);
      EXPECT_EQ(f.iff_find_form(ID_NONE, 0), 0);
      f.iff_leave_form();
    }
    EXPECT_EQ(found, d.found_data);
    // A walk chunk by chunk ends too, and lists what it found.
    const auto tree = ves::tools::iff_tree(f);
    EXPECT_LE(tree.size(), 4u);
    for (const auto& e : tree) EXPECT_LT(e.offset, int64_t(d.bytes.size()));
    f.iff_close();
  }
}

TEST_F(IffTest, ReadsStopAtTheEndOfTheData) {
  open(ByteWriter().le16(0xBEEF).le32(0x12345678).u8(0x7F).take());
  EXPECT_EQ(f.m_Size, 7);
  EXPECT_EQ(f.iff_read_word(), 0xBEEF);
  EXPECT_EQ(f.iff_read_dword(), 0x12345678u);
  uint8_t buf[8] = {};
  EXPECT_EQ(f.iff_read(buf, 8), 1);  // only what remains
  EXPECT_EQ(buf[0], 0x7F);
  EXPECT_EQ(f.iff_read(buf, 8), 0);  // at the end: nothing, no failure
  EXPECT_TRUE(f.iff_at_end());
  // Typed reads past the end read zeros and still move on.
  f.m_Logical = 5;
  EXPECT_EQ(f.iff_read_u32(), 0x7F12u);  // the bytes 0x12 0x7F and two zeros
  EXPECT_EQ(f.m_Logical, 9);
  EXPECT_EQ(f.iff_read_u16(), 0);
  EXPECT_EQ(f.iff_read_u8(), 0);
  EXPECT_EQ(f.m_Logical, 12);
  f.iff_close();
}

TEST_F(IffTest, SequentialReadsDoNotSeek) {
  open(ByteWriter().fill(64, 1).take());
  uint8_t buf[16];
  f.iff_read(buf, 16);
  EXPECT_EQ(f.m_Physical, 16);
  EXPECT_EQ(f.iff_read_bytes(buf, 16), 16);
  EXPECT_EQ(f.m_Physical, 32);
  f.m_Logical = 8;
  f.iff_read(buf, 1);
  EXPECT_EQ(f.m_Physical, 9);
  f.iff_close();
}

TEST_F(IffTest, ReadStringStopsAtNulCapacityOrEnd) {
  struct Case {
    Bytes data;
    int32_t capacity;
    std::string text;
    int32_t length;
    int64_t position;
  };
  const Case cases[] = {
      {ByteWriter().zstring("abc").zstring("de").take(), 16, "abc", 4, 4},
      {ByteWriter().zstring("abcdef").take(), 4, "abc", 4, 3},  // cut: the rest stays unread
      {ByteWriter().text("xyz").take(), 16, "xyz", 4, 3},       // no NUL before the end
      {ByteWriter().u8(0).take(), 16, "", 1, 1},
      {ByteWriter().zstring("ab").take(), 1, "", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    open(c.data);
    char buf[16];
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(f.iff_read_string(buf, c.capacity), c.length);
    EXPECT_EQ(std::string(buf), c.text);
    EXPECT_EQ(f.m_Logical, c.position);
    f.iff_close();
  }
}

TEST_F(IffTest, ChunkReadsAndLoads) {
  open(nested());
  ASSERT_EQ(f.iff_find_form(ID_TEST, 0), 1);
  ASSERT_EQ(f.iff_find_chunk(ID_NAME, 0), 1);
  char buf[8] = {};
  EXPECT_EQ(f.iff_read_chunk(buf, 5), 5);
  EXPECT_STREQ(buf, "hello");
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 0), 1);
  auto* data = static_cast<uint8_t*>(f.iff_load_chunk());
  EXPECT_EQ(data[0], 0xAA);
  EXPECT_EQ(data[1], 0xBB);
  mem_free(data);
  f.iff_leave_form();
  f.iff_close();
}

TEST_F(IffTest, EnterAtStartReadsTheHeader) {
  open(nested());
  f.iff_enter_form();
  ASSERT_NE(f.m_pForms, nullptr);
  EXPECT_EQ(f.m_pForms->type, ID_TEST);
  EXPECT_EQ(f.m_pForms->end, 102);
  f.iff_enter_form();  // the innermost FORM already
  EXPECT_EQ(f.m_pForms->next, nullptr);
  f.iff_next_chunk();
  EXPECT_EQ(f.m_ChunkId, ID_NAME);
  EXPECT_FALSE(f.iff_at_chunk_end());
  f.m_Logical += 5;
  EXPECT_TRUE(f.iff_at_chunk_end());
  // Closing frees the entered FORMs.
  f.iff_close();
  EXPECT_EQ(f.m_pForms, nullptr);
  EXPECT_EQ(f.m_fOpen, 0);
}

TEST_F(IffTest, PathIsCutAndUpperCased) {
  const std::string name(100, 'q');
  dir.write(name.substr(0, 79), nested());  // the resolver ignores case
  ASSERT_EQ(f.iff_open_read(name.c_str()), 1);
  EXPECT_EQ(std::string(f.m_Path), std::string(79, 'Q'));
  EXPECT_EQ(f.m_Size, 102);
  f.iff_close();
  EXPECT_EQ(f.iff_open("missing.iff", "rb", 0), 0);
  EXPECT_STREQ(f.m_Path, "MISSING.IFF");
  EXPECT_EQ(f.iff_open("../escape.iff", "rb", 0), 0);  // names from data stay inside
  ASSERT_EQ(f.iff_open("TEST_SUB/Inner.IFF", "rb", 0), 0);
  dir.write("Test_Sub/inner.iff", nested());
  ASSERT_EQ(f.iff_open("TEST_SUB\\INNER.IFF", "rb", 0), 1);
  f.iff_close();
}

// Members of an attached archive read like files of their own. The archive
// is attached by hand here: its directory block and the archive mode.
TEST_F(IffTest, ArchiveMembersReadLikeFiles) {
  IffWriter w;
  w.begin_form("MEMB").chunk("DATA", Bytes{1, 2, 3}).end_form();
  const Bytes member = w.finish();
  const Bytes archive = ves::tools::bigf_archive(
      {{"first.iff", Bytes{9, 9}}, {"Scene.IFF", member}, {"SCENE.IFF", Bytes{7}}});
  dir.write("arc.big", archive);
  ASSERT_EQ(f.iff_open_archive("arc.big"), 1);

  ASSERT_EQ(f.iff_open_read("scene.iff"), 1);  // names match without regard to case; the first wins
  EXPECT_EQ(f.m_Size, int64_t(member.size()));
  ASSERT_EQ(f.iff_find_form(make_id("MEMB"), 0), 1);
  ASSERT_EQ(f.iff_find_chunk(ID_DATA, 0), 1);
  EXPECT_EQ(f.m_ChunkStart, 12);
  EXPECT_EQ(f.iff_read_u8(), 1);
  uint8_t buf[64];
  EXPECT_EQ(f.iff_read(buf, 64), int32_t(member.size()) - 21);  // never past the member
  f.iff_close();
  EXPECT_NE(f.m_pStream, nullptr);  // the archive stays open
  ASSERT_EQ(f.iff_open_read("FIRST.IFF"), 1);
  EXPECT_EQ(f.iff_read_u16(), 0x0909);
  f.iff_close();
  EXPECT_EQ(f.iff_open("none.iff", "rb", 0), 0);
  f.iff_close_archive();
}

TEST(IffNumberId, FourDigits) {
  EXPECT_EQ(iff_number_id(7), make_id("0007"));
  EXPECT_EQ(iff_number_id(9999), make_id("9999"));
  EXPECT_EQ(iff_number_id(12345), make_id("1234"));
  EXPECT_STREQ(iff_id_text(make_id("FORM")).text, "FORM");
  EXPECT_EQ(iff_chunk_from_start(), 0);
}

using IffDeathTest = IffTest;

TEST_F(IffDeathTest, FatalExitsNameTheFile) {
  EXPECT_IFF_FATAL(f.iff_open_read("nothing.iff"), "Fatal Error - Open failed on file: NOTHING.IFF\n\n");
  uint8_t buf[4];
  EXPECT_IFF_FATAL(f.iff_read(buf, 1), "Fatal Error - Attempted read from unopened file: \n");
  dir.write("a.iff", nested());
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("a.iff");
        f.iff_open_read("b.iff");
      },
      "Fatal Error - File already open: A.IFF\n");
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("a.iff");
        f.iff_read(buf, 0);
      },
      "Fatal Error - Attempt to read 0 bytes: A.IFF\n");
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("a.iff");
        f.iff_read(nullptr, 4);
      },
      "Fatal Error - Read from NULL pointer: A.IFF\n");
  // A chunk larger than the buffer given for it.
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("a.iff");
        f.iff_find_form(ID_TEST, 0);
        f.iff_find_chunk(ID_NAME, 0);
        f.iff_read_chunk(buf, sizeof buf);
      },
      "Fatal Error - Chunk NAME of 5 bytes larger than its buffer in file: A.IFF\n");
}

TEST_F(IffDeathTest, BadChunkSizesAreFatalBeforeAllocation) {
  ByteWriter neg, huge, past;
  neg.text("DATA").be32(0x80000000u).fill(8);
  huge.text("DATA").be32(1000).fill(8);
  // Smaller than the file, larger than the bytes left behind its header.
  past.text("NAME").be32(30).fill(30).text("DATA").be32(30).text("abc");
  dir.write("neg.iff", neg.take());
  dir.write("huge.iff", huge.take());
  dir.write("past.iff", past.take());
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("neg.iff");
        f.iff_find_chunk(ID_DATA, 0);
        f.iff_load_chunk();
      },
      "Fatal Error - Bad size -2147483648 of chunk DATA in file: NEG.IFF\n");
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("huge.iff");
        f.iff_find_chunk(ID_DATA, 0);
        f.iff_load_chunk();
      },
      "Fatal Error - Bad size 1000 of chunk DATA in file: HUGE.IFF\n");
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("past.iff");
        f.iff_find_chunk(ID_DATA, 0);
        f.iff_load_chunk();
      },
      "Fatal Error - Bad size 30 of chunk DATA in file: PAST.IFF\n");
}

TEST_F(IffDeathTest, ShortReadReportsBothCounts) {
  // The file shrinks after it was opened; the read lies beyond what the
  // stream may have buffered.
  dir.write("shrink.iff", ByteWriter().fill(100000, 1).take());
  EXPECT_IFF_FATAL(
      {
        f.iff_open_read("shrink.iff");
        std::filesystem::resize_file(dir.file("shrink.iff"), 50020);
        f.m_Logical = 50000;
        uint8_t buf[64];
        f.iff_read(buf, 64);
      },
      "Error - Big Time\n\nBytes wanted 64, bytes read = 20\nFatal Error - Read failed on file: SHRINK.IFF\n");
}

TEST(IffFatal, MessageIsCutTo163Characters) {
  const std::string long_text(300, 'x');
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        iff_fatal("%s", long_text.c_str());
      },
      testing::ExitedWithCode(1), "^Fatal Error - " + std::string(163, 'x') + "\n$");
}

}  // namespace
