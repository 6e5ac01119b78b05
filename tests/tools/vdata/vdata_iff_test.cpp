// vdata iff lists the tree of a file the writer built, in both forms.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/common/scratch_dir.h"

using ves::tools::Bytes;

namespace {

// The built vdata, run with these arguments.
ves::test::VDATA_RUN vdata(const std::string& args) { return ves::test::run_vdata(args); }

// A small tree with an odd-sized chunk, a nested form, an empty form and a chunk after both. The
// tests spell out its offsets, so a change to SetUp moves the numbers in all of them.
class VdataIff : public testing::Test {
 protected:
  void SetUp() override {
    ves::tools::IffWriter w;
    w.begin_form("TEST");
    // Five bytes with no terminator. The odd size needs a pad byte that the size does not count:
    // the chunk starts at 12, its data ends at 25, and the next chunk starts at 26.
    w.chunk("NAME", std::string_view("h\xE9llo"));
    w.begin_form("SUB1");
    w.chunk("DATA", Bytes{1, 2, 3, 4});
    w.end_form();
    w.begin_form("EMPT");
    w.end_form();
    w.chunk("DATA", Bytes{5, 6});
    w.end_form();
    path = dir.write("demo.iff", w.finish());
  }
  ves::tools::ScratchDir dir{false};
  std::string path;
};

// A form's size counts its four-byte type but not its own eight-byte header. SUB1 is 4 + 8 + 4 =
// 16, and an empty form is still 4.
TEST_F(VdataIff, ListsTheTree) {
  const auto r = vdata("iff " + path);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "    offset       size  chunk\n"
            "         0         64  FORM TEST\n"
            "        12          5    NAME\n"
            "        26         16    FORM SUB1\n"
            "        38          4      DATA\n"
            "        50          4    FORM EMPT\n"
            "        62          2    DATA\n");
}

// The outer size of 72 is that of the whole file, eight more than the FORM's 64. An empty form
// keeps an empty "chunks" array, while plain chunks have no such key.
TEST_F(VdataIff, ListsTheTreeAsJson) {
  const auto r = vdata("iff --json " + path);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "{\"name\": \"" + path + "\", \"size\": 72, \"chunks\": ["
            "{\"id\": \"FORM\", \"offset\": 0, \"size\": 64, \"cut\": false, \"type\": \"TEST\", \"chunks\": ["
            "{\"id\": \"NAME\", \"offset\": 12, \"size\": 5, \"cut\": false}, "
            "{\"id\": \"FORM\", \"offset\": 26, \"size\": 16, \"cut\": false, \"type\": \"SUB1\", \"chunks\": ["
            "{\"id\": \"DATA\", \"offset\": 38, \"size\": 4, \"cut\": false}]}, "
            "{\"id\": \"FORM\", \"offset\": 50, \"size\": 4, \"cut\": false, \"type\": \"EMPT\", \"chunks\": []}, "
            "{\"id\": \"DATA\", \"offset\": 62, \"size\": 2, \"cut\": false}]}]}\n");
}

// The chosen chunk is listed at the outermost depth, but offsets still count from the start of the
// file.
TEST_F(VdataIff, ListsOneChunkByOffset) {
  const auto r = vdata("iff " + path + "@26");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "    offset       size  chunk\n"
            "        26         16  FORM SUB1\n"
            "        38          4    DATA\n");
  // 27 is a valid number but no chunk starts there, so this fails with 1. The unreadable offset
  // "@x" in the last test is a usage error, 2.
  EXPECT_EQ(vdata("iff " + path + "@27").code, 1);
}

TEST_F(VdataIff, MarksChunksCutShort) {
  ves::tools::ByteWriter b;
  // The sizes promise more than is there: the file is 24 bytes, with 16 after the FORM header
  // where 40 are claimed, and 4 in DATA where 30 are claimed.
  b.text("FORM").be32(40).text("TEST").text("DATA").be32(30).fill(4);
  const std::string cut = dir.write("cut.iff", b.take());
  const auto r = vdata("iff " + cut);
  // A cut file is still a successful listing. The sizes shown are the claimed ones, with the mark
  // beside them.
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("         0         40  FORM TEST  (cut short)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("        12         30    DATA  (cut short)\n"), std::string::npos) << r.out;
}

TEST_F(VdataIff, FailsLikeTheGame) {
  const auto missing = vdata("iff " + dir.file("none.iff"));
  EXPECT_EQ(missing.code, 1);
  // The message gives the file name in capitals and without its directory, and ends with a blank
  // line.
  EXPECT_EQ(missing.out, "Fatal Error - Open failed on file: NONE.IFF\n\n");
  EXPECT_EQ(vdata("iff").code, 2);
  EXPECT_EQ(vdata("iff " + path + "@x").code, 2);
}

}  // namespace
