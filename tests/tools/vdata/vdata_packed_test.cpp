// vdata big, unpack and strings on archives and chunks the writers built.
#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/packing/huffman_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/common/scratch_dir.h"

using ves::test::run_vdata;
using ves::tools::Bytes;

namespace {

// Built from the range and not from a C string, so zero bytes in the data survive the comparison
// with the tool's output.
std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

class VdataPacked : public testing::Test {
 protected:
  // Builds one IFF file with a chunk of each kind, stores it alone and as a member of an archive,
  // and so lets the tests reach the same chunks by both routes.
  void SetUp() override {
    // Squares modulo 251 repeat every 251 bytes, which gives the packers something to shorten. The
    // largest square, 2999 * 2999 = 8994001, fits an int.
    for (int i = 0; i < 3000; ++i) data.push_back(uint8_t(i * i % 251));
    ves::tools::IffWriter w;
    w.begin_form("TEST");
    // Each offset is taken just before its chunk is written, so it points at the chunk's header,
    // which is what FILE@OFFSET needs. It has to come after begin_form, whose header precedes the
    // first chunk.
    plain_at = w.size();
    w.chunk("PLAN", Bytes{'a', 'b', 'c'});
    def_at = w.size();
    w.chunk("DEFL", ves::tools::deflate_chunk(data));
    lz_at = w.size();
    w.chunk("LZPK", ves::tools::lz_pack(data));
    strings_at = w.size();
    // The byte e9 is an accented e in Latin-1. StringsListed expects it back as the UTF-8 pair c3
    // a9.
    w.chunk("STRS", *ves::tools::huffman_table({"first", "caf\xe9", ""}));
    bad_at = w.size();
    Bytes bad = ves::tools::deflate_chunk(data);
    // Flips bits behind the "Def!" mark, so the chunk is still recognised as deflated and fails
    // only while inflating.
    bad[30] ^= 0x21;
    w.chunk("BADD", bad);
    w.end_form();
    iff = w.finish();
    file = dir.write("packed.iff", iff);
    // The mixed case of the first name lets the tests ask for it in other spellings.
    archive = dir.write("SETS.BIG", ves::tools::bigf_archive({{"Packed.IFF", iff},
                                                               {"raw.lz", ves::tools::lz_pack(data)},
                                                               {"tiny", Bytes{7}}}));
  }
  // Names a chunk of the loose file. The same offsets also hold inside the archive, because they
  // count from the start of the member.
  std::string at(size_t offset) const { return file + "@" + std::to_string(offset); }

  ves::tools::ScratchDir dir{false};
  Bytes data, iff;
  size_t plain_at = 0, def_at = 0, lz_at = 0, strings_at = 0, bad_at = 0;
  std::string file, archive;
};

TEST_F(VdataPacked, BigListsAndExtracts) {
  auto r = run_vdata("big " + archive);
  EXPECT_EQ(r.code, 0);
  // The first member follows the directory directly: 16 bytes of header, 8 for each of the three
  // entries, and the names with their terminating zeros, 11 + 7 + 5. That makes 63.
  const uint32_t first = 16 + 3 * 8 + 11 + 7 + 5;
  const size_t lz = ves::tools::lz_pack(data).size();
  char want[512];
  std::snprintf(want, sizeof want,
                " index     offset       size  name\n"
                "     0 %10u %10zu  Packed.IFF\n"
                "     1 %10zu %10zu  raw.lz\n"
                "     2 %10zu %10d  tiny\n",
                first, iff.size(), first + iff.size(), lz, first + iff.size() + lz, 1);
  EXPECT_EQ(r.out, want);
  r = run_vdata("big --json " + archive);
  EXPECT_EQ(r.code, 0);
  // The directory length equals the offset of the first member, as no gap lies between them.
  EXPECT_NE(r.out.find("\"count\": 3, \"directory_length\": " + std::to_string(first) + ", \"members\": [{\"index\": 0, "
                       "\"name\": \"Packed.IFF\", \"offset\": " + std::to_string(first)),
            std::string::npos)
      << r.out;
  // Members are found whatever the case of the name, or by index. The bytes come out alone,
  // without a line end, so they can be compared whole.
  EXPECT_EQ(run_vdata("big " + archive + " packed.iff").out, str(iff));
  EXPECT_EQ(run_vdata("big " + archive + " 2").out, "\x07");
  r = run_vdata("big " + archive + " nope.iff");
  EXPECT_EQ(r.code, 1);
  // The message gives the name in capitals however it was typed, and ends with an empty line.
  EXPECT_EQ(r.out, "Fatal Error - Open failed on file: NOPE.IFF\n\n");
  r = run_vdata("big " + dir.file("none.big"));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Fatal Error - Open failed on file: NONE.BIG\n\n");
  // The plain IFF file serves as an archive with the wrong mark.
  r = run_vdata("big " + file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("does not start with BIGF"), std::string::npos);
}

// A count that disagrees with the directory hides nothing; a member past
// the end of the archive is listed as such and refused alone.
TEST_F(VdataPacked, BigListsEveryEntryOfTheBlock) {
  Bytes bytes = ves::tools::bigf_archive({{"a", {1}}, {"b", {2, 2}}});
  // Offset 8 holds the member count. The archive has two entries, so 7 is a lie the listing has to
  // survive.
  ves::write_be32(&bytes[8], 7);
  // An entry is 8 bytes and a two-byte name, so the second starts at 26 and its size lies 4 bytes
  // in. With data from 36, b starts at 37 and 3 bytes would end at 40, while the archive is 39
  // long.
  ves::write_be32(&bytes[16 + 10 + 4], 3);  // b one byte past the end
  const std::string big = dir.write("COUNT.BIG", bytes);
  const uint32_t first = 16 + 2 * 10;
  auto r = run_vdata("big " + big);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, " index     offset       size  name\n"
                   "     0 " + std::string(10 - std::to_string(first).size(), ' ') + std::to_string(first) +
                   "          1  a\n"
                   "     1 " + std::string(10 - std::to_string(first + 1).size(), ' ') + std::to_string(first + 1) +
                   "          3  b  (runs past the end of the archive)\n");
  r = run_vdata("big --json " + big);
  // The count comes from the entries found, not from the 7 in the header.
  EXPECT_NE(r.out.find("\"count\": 2,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"size\": 3, \"past_end\": true}"), std::string::npos) << r.out;
  EXPECT_EQ(run_vdata("big " + big + " a").out, "\x01");
  r = run_vdata("big " + big + " b");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("member 1: runs past the end of the archive"), std::string::npos) << r.out;
}

TEST_F(VdataPacked, UnpackEachKind) {
  EXPECT_EQ(run_vdata("unpack " + at(plain_at)).out, "abc");
  EXPECT_EQ(run_vdata("unpack " + at(def_at)).out, str(data));  // recognised by "Def!"
  EXPECT_EQ(run_vdata("unpack --as def " + at(def_at)).out, str(data));
  // Naming the kind overrides the recognition, so the packed bytes come out as stored.
  EXPECT_EQ(run_vdata("unpack --as plain " + at(def_at)).out, str(ves::tools::deflate_chunk(data)));
  EXPECT_EQ(run_vdata("unpack --as lz " + at(lz_at)).out, str(data));
  // A raw LZ stream inside an archive, and a chunk of an archive member.
  EXPECT_EQ(run_vdata("unpack --as lz " + archive + ":RAW.LZ").out, str(data));
  // The offset counts within the member, after the archive name and member name have been
  // resolved.
  EXPECT_EQ(run_vdata("unpack " + archive + ":packed.iff@" + std::to_string(def_at)).out, str(data));

  // Asking for the wrong kind exits with 1, while damaged deflate data exits with 255 and a
  // message of its own.
  auto r = run_vdata("unpack --as def " + at(plain_at));
  EXPECT_EQ(r.code, 1);
  r = run_vdata("unpack " + at(bad_at));
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, "Error! Data Error inflating.\n");
  r = run_vdata("unpack --as lz " + at(plain_at));
  EXPECT_EQ(r.code, 1);
  // rfind from position 0 matches only at the start, so this is a prefix test and the text after
  // it is free.
  EXPECT_EQ(r.out.rfind("Fatal Error - Bad packed chunk PLAN in file: PACKED.IFF", 0), 0u) << r.out;
  EXPECT_EQ(run_vdata("unpack --as zip " + file).code, 2);
}

TEST_F(VdataPacked, StringsListed) {
  auto r = run_vdata("strings " + at(strings_at));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "0: first\n1: caf\xc3\xa9\n2: \n");
  // The member is reached through the archive here, and the JSON carries the same UTF-8 text as
  // the plain listing.
  r = run_vdata("strings --json " + archive + ":packed.iff@" + std::to_string(strings_at));
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"count\": 3, \"strings\": [\"first\", \"caf\xc3\xa9\", \"\"]}"), std::string::npos) << r.out;
  r = run_vdata("strings " + at(plain_at));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Bad packed chunk PLAN"), std::string::npos) << r.out;
}

TEST_F(VdataPacked, ArchiveMembersInOtherCommands) {
  // The archive:member form is not special to big and unpack: iff opens a member the same way and
  // reports a missing one with the same message.
  auto r = run_vdata("iff " + archive + ":PACKED.IFF");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("FORM TEST"), std::string::npos) << r.out;
  r = run_vdata("iff " + archive + ":missing.iff");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Fatal Error - Open failed on file: MISSING.IFF\n\n");
}

}  // namespace
