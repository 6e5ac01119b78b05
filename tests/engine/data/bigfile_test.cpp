/*
 * Checks the BIGF archive reader against archives built in memory, written to a scratch directory
 * and opened by name. Opening reads the directory block into a table of entries, and members are
 * then fetched by index, either into a new block that the caller frees or into the caller's
 * buffer. Both ways leave their outcome in m_Status. Faults in the header or directory length make
 * the open fail, while a bad member is found when it is read. The damaged archives rely on the
 * header's big-endian layout: count at byte 8, directory length at 12, entries from 16.
 */
#include "engine/data/bigfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/byte_order.h"
#include "engine/memory/memory.h"
#include "tests/engine/data/sample_data_support.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/common/scratch_dir.h"

using ves::test::Bytes;
using ves::tools::BIGF_MEMBER;

namespace {

class BigFileTest : public ::testing::Test {
 protected:
  // Loaded members are given back with mem_free, so the memory system has to be up before a load.
  // Archives are local to the test bodies and are gone by the time TearDown shuts it down.
  void SetUp() override { ASSERT_EQ(mem_init(), 1); }
  void TearDown() override { mem_shutdown(); }

  // Members of every shape, one at each index.
  static std::vector<BIGF_MEMBER> members() {
    return {{"EMPTY.RAW", {}},
            {"one.raw", {0x42}},
            {"Run.raw", Bytes(5000, 7)},
            {"NOISE.RAW", ves::test::noise_bytes(3000, 1)},
            {"PICTURE.RAW", ves::test::screen_picture()}};
  }

  // The state after a close and after a failed open. m_Status is left out, because after a failure
  // it still has to tell the reason.
  static void expect_reset(const BigFile& b) {
    EXPECT_EQ(b.m_pStream, nullptr);
    EXPECT_EQ(b.m_pDirectory, nullptr);
    EXPECT_EQ(b.m_pEntries, nullptr);
    EXPECT_EQ(b.m_nEntries, 0);
    EXPECT_EQ(b.m_DirectoryLength, 0);
  }

  ves::tools::ScratchDir dir;
};

TEST_F(BigFileTest, EveryMemberByIndex) {
  auto list = members();
  dir.write("SPEECH.BIG", ves::tools::bigf_archive(list));
  BigFile b;
  // The file was written as SPEECH.BIG, so the open has to find it whatever the case of its name.
  ASSERT_EQ(b.bigfile_open("speech.big"), 1);
  EXPECT_EQ(b.m_Status, BIGF_OK);
  ASSERT_EQ(b.m_nEntries, int32_t(list.size()));
  for (size_t k = 0; k < list.size(); ++k) {
    SCOPED_TRACE(list[k].m_Name);
    auto* p = static_cast<uint8_t*>(b.bigfile_load_entry(int32_t(k)));
    // This holds for the empty member too: size 0 gives a block to free, not null, so null can
    // stand for failure.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(b.m_Status, BIGF_OK);
    EXPECT_EQ(Bytes(p, p + b.m_CurrentSize), list[k].m_Bytes);
    mem_free(p);

    // The extra byte is a guard: it must still be 0xCD after the read. It also gives the empty
    // member a real buffer address.
    Bytes buffer(list[k].m_Bytes.size() + 1, 0xCD);
    const int32_t size = int32_t(list[k].m_Bytes.size());
    EXPECT_EQ(b.bigfile_read_entry(int32_t(k), buffer.data(), size), buffer.data());
    EXPECT_TRUE(std::equal(list[k].m_Bytes.begin(), list[k].m_Bytes.end(), buffer.begin()));
    EXPECT_EQ(buffer.back(), 0xCD);
    // For the empty member, size - 1 would be -1, so it is left out.
    if (size > 0) {
      // A buffer one byte short is refused, not overrun.
      EXPECT_EQ(b.bigfile_read_entry(int32_t(k), buffer.data(), size - 1), nullptr);
      EXPECT_EQ(b.m_Status, BIGF_TOO_LARGE);
    }
  }
  // Valid indexes here are 0 to 4, so 5 and -1 are the nearest ones outside.
  EXPECT_EQ(b.bigfile_load_entry(int32_t(list.size())), nullptr);
  EXPECT_EQ(b.m_Status, BIGF_NO_MEMBER);
  EXPECT_EQ(b.bigfile_load_entry(-1), nullptr);
  EXPECT_EQ(b.m_Status, BIGF_NO_MEMBER);
  b.bigfile_close();
  expect_reset(b);
}

TEST_F(BigFileTest, EmptyDirectoryOpens) {
  dir.write("E.BIG", ves::tools::bigf_archive({}));
  BigFile b;
  ASSERT_EQ(b.bigfile_open("E.BIG"), 1);
  // The 16 bytes are the header alone, so the directory length includes it.
  EXPECT_EQ(b.m_DirectoryLength, 16);
  EXPECT_EQ(b.bigfile_load_entry(0), nullptr);
  EXPECT_EQ(b.m_Status, BIGF_NO_MEMBER);
}

TEST_F(BigFileTest, DirectoryLongerThan16KIsReadWhole) {
  std::vector<BIGF_MEMBER> list;
  // Each entry takes two 4-byte numbers, a name of at least 61 characters and its closing zero, 70
  // bytes or more, so 400 entries need at least 28000 bytes. The last member lies well past the
  // first 16384.
  for (int k = 0; k < 400; ++k) list.push_back({std::string(60, char('A' + k % 26)) + std::to_string(k), {uint8_t(k)}});
  Bytes archive = ves::tools::bigf_archive(list);
  ASSERT_GT(ves::read_be32(&archive[12]), 16384u);
  dir.write("LONG.BIG", archive);
  BigFile b;
  ASSERT_EQ(b.bigfile_open("LONG.BIG"), 1);
  auto* p = static_cast<uint8_t*>(b.bigfile_load_entry(399));
  ASSERT_NE(p, nullptr);
  // One byte holds 399 - 256 = 143.
  EXPECT_EQ(*p, uint8_t(399));
  mem_free(p);
  EXPECT_EQ(bigf_find(b.m_pDirectory, b.m_pEntries, 400, list[399].m_Name.c_str()), 399);
}

TEST_F(BigFileTest, NamesMatchWithoutCaseAndTheFirstWins) {
  Bytes archive = ves::tools::bigf_archive({{"Scene.IFF", {1}}, {"other", {2}}, {"SCENE.iff", {3}}});
  // The walk is passed no capacity, so the vector must have room for each entry in the block
  // beforehand.
  std::vector<BIGF_ENTRY> entries(3);
  ASSERT_EQ(bigf_walk_directory(archive.data(), ves::read_be32(&archive[12]), entries.data()), 3u);
  // Entries 0 and 2 are the same name once case is ignored; the search returns the lower index.
  EXPECT_EQ(bigf_find(archive.data(), entries.data(), 3, "scene.iff"), 0);
  EXPECT_EQ(bigf_find(archive.data(), entries.data(), 3, "OTHER"), 1);
  EXPECT_EQ(bigf_find(archive.data(), entries.data(), 3, "missing"), -1);
}

// One fixture per fault the reader refuses; each failure leaves it reset.
TEST_F(BigFileTest, RefusesBadArchives) {
  // Each damaged archive starts from a fresh copy of this one, so a case carries a single fault.
  const Bytes good = ves::tools::bigf_archive({{"A", {1, 2, 3}}, {"B", {4}}});
  struct Case {
    const char* name;
    Bytes bytes;
    int32_t status;
  };
  std::vector<Case> cases;
  Bytes b = good;
  b[0] = 'P';
  cases.push_back({"not BIGF", b, BIGF_NOT_BIGF});
  cases.push_back({"shorter than the magic", Bytes{'B', 'I'}, BIGF_NOT_BIGF});
  // Ten bytes hold the magic but end inside the count field, so the fault is the directory's and
  // no longer the magic's.
  cases.push_back({"header cut", Bytes(good.begin(), good.begin() + 10), BIGF_BAD_DIRECTORY});
  b = good;
  // One byte more than the file has, the smallest length that reaches past its end.
  ves::write_be32(&b[12], uint32_t(good.size() + 1));
  cases.push_back({"directory beyond the file", b, BIGF_BAD_DIRECTORY});
  b = good;
  ves::write_be32(&b[12], 8);
  cases.push_back({"directory shorter than the header", b, BIGF_BAD_DIRECTORY});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("BAD.BIG", c.bytes);
    BigFile r;
    EXPECT_EQ(r.bigfile_open("BAD.BIG"), 0);
    EXPECT_EQ(r.m_Status, c.status);
    expect_reset(r);
  }
  BigFile r;
  EXPECT_EQ(r.bigfile_open("MISSING.BIG"), 0);
  EXPECT_EQ(r.m_Status, BIGF_CANNOT_OPEN);
  expect_reset(r);
}

// The entries are those that lie inside the directory block: a count field
// that says otherwise neither refuses the archive nor hides a member, and
// an entry cut by the end of the block ends the walk.
TEST_F(BigFileTest, TheDirectoryBlockDecidesTheEntries) {
  const std::vector<BIGF_MEMBER> list = {{"A", {1, 2, 3}}, {"B", {4}}, {"C", {5, 6}}};
  const Bytes good = ves::tools::bigf_archive(list);
  // Entry C takes the last ten bytes: offset, size, one letter and the closing zero. One byte less
  // loses the zero, and three less cut into the size; either way A and B remain.
  const uint32_t length = ves::read_be32(&good[12]);
  struct Case {
    const char* name;
    uint32_t count;   // the header's count field
    uint32_t length;  // the header's directory length
    int32_t entries;  // found in the block
  } cases[] = {
      {"count too small", 1, length, 3},
      {"count zero", 0, length, 3},
      {"count too large", 1000, length, 3},
      {"count beyond any file", 0xFFFFFFFF, length, 3},
      {"block ends inside the last name", 3, length - 1, 2},
      {"block ends inside the last numbers", 3, length - 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    ves::write_be32(&b[8], c.count);
    ves::write_be32(&b[12], c.length);
    dir.write("COUNT.BIG", b);
    BigFile r;
    ASSERT_EQ(r.bigfile_open("COUNT.BIG"), 1);
    ASSERT_EQ(r.m_nEntries, c.entries);
    for (int32_t k = 0; k < c.entries; ++k) {
      auto* p = static_cast<uint8_t*>(r.bigfile_load_entry(k));
      ASSERT_NE(p, nullptr) << k;
      EXPECT_EQ(Bytes(p, p + r.m_CurrentSize), list[size_t(k)].m_Bytes);
      mem_free(p);
    }
    // The first index past the entries found is refused, even where the count field promises more.
    EXPECT_EQ(r.bigfile_load_entry(c.entries), nullptr);
    EXPECT_EQ(r.m_Status, BIGF_NO_MEMBER);
  }
}

// A member that runs past the end of the file is refused when it is read,
// before any memory is taken for it; the others still load.
TEST_F(BigFileTest, AMemberPastTheEndIsRefusedAlone) {
  const Bytes good = ves::tools::bigf_archive({{"A", {1, 2, 3}}, {"B", {4}}});
  // The first entry begins at byte 16 with its offset, and its size follows at byte 20.
  const uint32_t first = ves::read_be32(&good[16]);
  // In the third pair 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut to 0x10, a position
  // inside the file. The check must therefore not compare a wrapped sum.
  const std::pair<uint32_t, uint32_t> bad[] = {
      {first, uint32_t(good.size()) - first + 1},  // one byte too long
      {uint32_t(good.size()), 1},                  // starts at the end
      {0xFFFFFFF0, 0x20},                          // offset and size wrap
      {first, 0x7FFFFFF0},                         // more than memory holds
  };
  for (const auto& [offset, size] : bad) {
    SCOPED_TRACE(offset);
    Bytes b = good;
    ves::write_be32(&b[16], offset);
    ves::write_be32(&b[20], size);
    dir.write("PAST.BIG", b);
    BigFile r;
    ASSERT_EQ(r.bigfile_open("PAST.BIG"), 1);
    EXPECT_EQ(r.bigfile_load_entry(0), nullptr);
    EXPECT_EQ(r.m_Status, BIGF_BAD_DIRECTORY);
    uint8_t buffer[8];
    // Some of these sizes exceed the 8-byte buffer, yet the status is not BIGF_TOO_LARGE: the
    // range within the file is judged before the buffer's size.
    EXPECT_EQ(r.bigfile_read_entry(0, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(r.m_Status, BIGF_BAD_DIRECTORY);
    auto* p = static_cast<uint8_t*>(r.bigfile_load_entry(1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 4);
    // A successful load replaces the status left by the failures before it.
    EXPECT_EQ(r.m_Status, BIGF_OK);
    mem_free(p);
  }
}

TEST_F(BigFileTest, ShortReadIsReported) {
  dir.write("CUT.BIG", ves::tools::bigf_archive({{"A", Bytes(100, 1)}, {"B", Bytes(60000, 2)}}));
  BigFile b;
  ASSERT_EQ(b.bigfile_open("CUT.BIG"), 1);
  // The file shrinks under the open archive: member B is cut (it lies
  // beyond what the stream has buffered).
  std::filesystem::resize_file(dir.file("CUT.BIG"), std::filesystem::file_size(dir.file("CUT.BIG")) - 10);
  EXPECT_EQ(b.bigfile_load_entry(1), nullptr);
  // Not BIGF_BAD_DIRECTORY: the entry lay within the file when it was opened, and the read itself
  // comes up ten bytes short.
  EXPECT_EQ(b.m_Status, BIGF_READ_FAILED);
  Bytes buffer(60000);
  EXPECT_EQ(b.bigfile_read_entry(1, buffer.data(), 60000), nullptr);
  EXPECT_EQ(b.m_Status, BIGF_READ_FAILED);
  // Member A lies before the cut, so the stream must still be usable after two failed reads.
  void* a = b.bigfile_load_entry(0);
  EXPECT_NE(a, nullptr);
  mem_free(a);
}

}  // namespace
