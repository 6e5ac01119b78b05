/*
 * Reads IFF files stored as members of a BIGF archive, through the same IFF_FILE calls that serve
 * files on disk. The tests build archives with bigf_archive, write them to a scratch directory and
 * attach them with iff_open_archive; iff_open_read or iff_open then picks a member by name.
 * iff_close ends the member but keeps the archive attached until iff_close_archive. A failed
 * attach reports a status, while iff_open_read exits on a bad or missing member, so those cases
 * run in a child process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/data/bigfile.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tests/engine/data/sample_data_support.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/common/scratch_dir.h"

using ves::test::Bytes;
using ves::tools::BIGF_MEMBER;

namespace {

// Big-endian, as the IDs stand in the file: "DATA" gives 0x44415441. Needs four readable
// characters.
IFF_ID id_of(const char* s) { return ves::read_be32(reinterpret_cast<const uint8_t*>(s)); }

// An IFF file whose DATA chunk holds the bytes LZ-packed.
Bytes scene_file(const Bytes& bytes) {
  ves::tools::IffWriter w;
  w.begin_form("SCEN");
  w.chunk("NAME", "scene");
  w.chunk("DATA", ves::tools::lz_pack(bytes));
  w.end_form();
  return w.finish();
}

class IffArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mem_init(), 1); }
  void TearDown() override {
    // Must come before mem_shutdown, while the heaps still exist.
    free_inflate();
    mem_shutdown();
  }
  // The state an IFF_FILE must have both after iff_close_archive and after a failed attach.
  static void expect_detached(const IFF_FILE& f) {
    EXPECT_EQ(f.m_ArchiveMode, 0);
    EXPECT_EQ(f.m_pStream, nullptr);
    EXPECT_EQ(f.m_pDirectory, nullptr);
    EXPECT_EQ(f.m_pEntries, nullptr);
    EXPECT_EQ(f.m_fOpen, 0);
  }
  ves::tools::ScratchDir dir;
};

TEST_F(IffArchiveTest, MembersOpenLikeFiles) {
  std::vector<BIGF_MEMBER> members;
  std::vector<Bytes> contents;
  for (const auto& sample : ves::test::samples()) {
    contents.push_back(sample.bytes);
    members.push_back({"SET" + std::to_string(members.size()) + ".iff", scene_file(sample.bytes)});
  }
  dir.write("SETS.IFF", ves::tools::bigf_archive(members));
  IFF_FILE f;
  ASSERT_EQ(f.iff_open_archive("sets.iff"), 1);
  EXPECT_EQ(f.m_ArchiveStatus, BIGF_OK);
  // Every member, last first, by a name in another case.
  for (size_t k = members.size(); k-- > 0;) {
    SCOPED_TRACE(members[k].m_Name);
    std::string name = "Set" + std::to_string(k) + ".IFF";
    ASSERT_EQ(f.iff_open_read(name.c_str()), 1);
    EXPECT_EQ(f.m_Size, int64_t(members[k].m_Bytes.size()));
    ASSERT_EQ(f.iff_find_form(id_of("SCEN"), 0), 1);
    ASSERT_EQ(f.iff_find_chunk(id_of("DATA"), 0), 1);
    void* p = iff_load_lz_chunk(&f);
    EXPECT_TRUE(std::equal(contents[k].begin(), contents[k].end(), static_cast<uint8_t*>(p)));
    mem_free(p);
    // Reads stop at the member's end.
    f.m_Logical = f.m_Size - 2;
    uint8_t tail[8];
    // m_Logical counts from the member's start, not the archive's: at size - 2 a request for 8
    // bytes yields 2.
    EXPECT_EQ(f.iff_read(tail, 8), 2);
    f.iff_close();
    EXPECT_EQ(f.m_ArchiveMode, 1);
  }
  f.iff_close_archive();
  expect_detached(f);
}

TEST_F(IffArchiveTest, FirstOfTwoEqualNamesWins) {
  dir.write("DUP.BIG", ves::tools::bigf_archive({{"a.iff", {1}}, {"A.IFF", {2, 2}}}));
  IFF_FILE f;
  ASSERT_EQ(f.iff_open_archive("DUP.BIG"), 1);
  f.iff_open_read("A.iff");
  // The names differ only in case; size 1 means the first entry was taken, 2 would mean the
  // second.
  EXPECT_EQ(f.m_Size, 1);
  f.iff_close_archive();
}

TEST_F(IffArchiveTest, LongDirectoryIsReadWhole) {
  std::vector<BIGF_MEMBER> members;
  // An entry takes 8 bytes plus the name and its NUL; with names of 71 to 73 characters the 300
  // entries come to 24490 bytes.
  for (int k = 0; k < 300; ++k) members.push_back({std::string(70, 'M') + std::to_string(k), {uint8_t(k)}});
  dir.write("LONG.BIG", ves::tools::bigf_archive(members));
  IFF_FILE f;
  ASSERT_EQ(f.iff_open_archive("LONG.BIG"), 1);
  ASSERT_GT(f.m_DirectoryLength, 16384);
  f.iff_open_read(members.back().m_Name.c_str());
  // The last member's byte: 299 wraps to 43 in a uint8_t.
  EXPECT_EQ(f.iff_read_u8(), uint8_t(299));
  f.iff_close_archive();
}

TEST_F(IffArchiveTest, StatusesAndReset) {
  Bytes good = ves::tools::bigf_archive({{"A", {1}}});
  Bytes not_bigf = good;
  not_bigf[3] = 'G';
  Bytes bad_dir = good;
  ves::write_be32(&bad_dir[12], uint32_t(good.size() + 1));  // directory past the end of the file
  dir.write("NOT.BIG", not_bigf);
  dir.write("BADDIR.BIG", bad_dir);
  const std::pair<const char*, int32_t> cases[] = {
      {"MISSING.BIG", BIGF_CANNOT_OPEN}, {"NOT.BIG", BIGF_NOT_BIGF}, {"BADDIR.BIG", BIGF_BAD_DIRECTORY}};
  for (const auto& [name, status] : cases) {
    SCOPED_TRACE(name);
    IFF_FILE f;
    EXPECT_EQ(f.iff_open_archive(name), 0);
    EXPECT_EQ(f.m_ArchiveStatus, status);
    expect_detached(f);
  }
}

// The count field is not trusted: every entry of the directory block is
// found, whatever it says. A member that runs past the end of the archive
// is refused as it opens, with a message naming it; the others open.
TEST_F(IffArchiveTest, WrongCountAndAMemberPastTheEnd) {
  Bytes archive = ves::tools::bigf_archive({{"A.IFF", {1}}, {"B.IFF", {2, 2}}, {"C.IFF", {3, 3, 3}}});
  ves::write_be32(&archive[8], 1);
  // Entries begin at byte 16 and take 8 bytes plus a 6-byte name with its NUL, so the third starts
  // at 16 + 28 = 44 and its size field is at 48.
  ves::write_be32(&archive[16 + 2 * (8 + 6) + 4], 4);  // C.IFF one byte past the end
  dir.write("SETS.BIG", archive);
  IFF_FILE f;
  ASSERT_EQ(f.iff_open_archive("SETS.BIG"), 1);
  EXPECT_EQ(f.m_nEntries, 3);
  for (const char* name : {"a.iff", "B.IFF"}) {
    ASSERT_EQ(f.iff_open_read(name), 1) << name;
    EXPECT_EQ(f.iff_read_u8(), name[0] == 'a' ? 1 : 2);
    f.iff_close();
  }
  // iff_open answers 0 for the refused member and the archive stays usable; iff_open_read on the
  // same member exits, as the child below shows.
  EXPECT_EQ(f.iff_open("C.IFF", "rb", 0), 0);
  EXPECT_EQ(f.iff_open("B.IFF", "rb", 0), 1);
  EXPECT_EQ(f.m_Size, 2);
  f.iff_close_archive();
  // gtest matches only the child's error output, so dup2 sends the standard output there. The
  // message carries the upper-cased name, though c.iff was asked for.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        IFF_FILE g;
        g.iff_open_archive("SETS.BIG");
        g.iff_open_read("c.iff");
      },
      testing::ExitedWithCode(1), "Fatal Error - Member runs past the end of its archive: C.IFF");
}

TEST_F(IffArchiveTest, MissingMemberIsFatal) {
  dir.write("SETS.IFF", ves::tools::bigf_archive({{"A.IFF", {1}}}));
  EXPECT_EXIT(
      {
        dup2(2, 1);
        IFF_FILE f;
        f.iff_open_archive("SETS.IFF");
        f.iff_open_read("nope.iff");
      },
      testing::ExitedWithCode(1), "Fatal Error - Open failed on file: NOPE.IFF");
}

}  // namespace
