// The seed corpus of the IFF fuzz target is made by the IFF writer. This
// test checks that the files in the repository are what the writer makes;
// VES_WRITE_CORPUS=1 rewrites them after an intended change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/writers/containers/byte_writer.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"

using ves::tools::Bytes;
using ves::tools::ByteWriter;
using ves::tools::IffWriter;

namespace {

std::map<std::string, Bytes> seeds() {
  std::map<std::string, Bytes> out;
  {
    IffWriter w;
    w.begin_form("TEST");
    w.chunk("NAME", ByteWriter().zstring("seed").take());
    w.begin_form("SUB1");
    w.chunk("DATA", ByteWriter().le32(0x04030201).le16(7).take());
    w.chunk("DATA", Bytes{7, 8, 9});
    w.chunk("TEXT", Bytes{});
    w.end_form();
    w.begin_form("SUB2");
    w.begin_form("DEEP").chunk("DATA", Bytes{1}).end_form();
    w.end_form();
    w.end_form();
    out["nested"] = w.finish();
  }
  {
    IffWriter w;
    w.begin_form("AAAA").chunk("STRS", ByteWriter().zstring("one").zstring("two").text("cut").take()).end_form();
    w.begin_form("0042").chunk("DATA", Bytes{0xFF, 0xFE}).end_form();
    out["two_forms"] = w.finish();
  }
  {
    ByteWriter b;  // negative and huge sizes
    b.text("FORM").be32(44).text("TEST");
    b.text("DATA").be32(2).u8(1).u8(2);
    b.text("NEG!").be32(0xFFFFFFF0u).fill(4);
    b.text("HUGE").be32(0x7FFFFFF0).fill(8);
    out["bad_sizes"] = b.take();
  }
  {
    ByteWriter b;  // cut inside a header
    b.text("FORM").be32(30).text("TEST").text("DATA").be32(1).u8(9).u8(0).text("DA");
    out["cut"] = b.take();
  }
  return out;
}

TEST(IffCorpus, SeedsAreWhatTheWriterMakes) {
  const std::filesystem::path dir = std::filesystem::path(VES_SOURCE_DIR) / "tests/fuzz/corpus/iff_fuzz";
  const bool rewrite = std::getenv("VES_WRITE_CORPUS") != nullptr;
  if (rewrite) std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : seeds()) {
    const std::string path = (dir / name).string();
    if (rewrite) {
      ASSERT_TRUE(ves::tools::write_file(path, bytes));
    }
    auto on_disk = ves::tools::read_file(path);
    ASSERT_TRUE(on_disk) << path << " is missing; run with VES_WRITE_CORPUS=1";
    EXPECT_EQ(*on_disk, bytes) << path;
  }
}

}  // namespace
