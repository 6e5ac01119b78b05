/*
 * Loads packed chunks from IFF files and compares them with the bytes they were made from:
 * deflated data, LZ data and Huffman string tables. Chunks are packed by the tools' writers,
 * wrapped in one FORM TEST by iff_with and written to a scratch directory; open_at then makes a
 * chunk current. The loaders work on the current chunk, so a search has to come before a load, and
 * the buffers they return go back through mem_free. Damaged chunks end the program, so they are
 * loaded in child processes that are checked for exit code and message.
 */
#include "engine/data/iff_packed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include "engine/core/display.h"
#include "engine/memory/memory.h"
#include "tests/engine/data/sample_data_support.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/packing/huffman_writer.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/common/scratch_dir.h"

using ves::test::Bytes;

namespace {

IFF_ID id_of(const std::string& s) { return ves::read_be32(reinterpret_cast<const uint8_t*>(s.data())); }

// Takes a list of pairs, not a map, so the chunks lie in the file in the order given; some tests
// depend on their places.
Bytes iff_with(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  ves::tools::IffWriter w;
  w.begin_form("TEST");
  for (const auto& [id, data] : chunks) w.chunk(id, data);
  w.end_form();
  return w.finish();
}

class IffPackedTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mem_init(), 1); }
  void TearDown() override {
    free_inflate();
    mem_shutdown();
  }

  // Opens name and stands at the data of chunk id inside FORM TEST.
  static void open_at(IFF_FILE& f, const char* name, const std::string& id) {
    f.iff_open_read(name);
    // iff_open_read exits by itself on failure, so its result is not checked. A failed ASSERT here
    // leaves only this helper; the caller's body goes on.
    ASSERT_EQ(f.iff_find_form(id_of("TEST"), 0), 1);
    ASSERT_EQ(f.iff_find_chunk(id_of(id), 0), 1) << id;
  }

  // Copies n bytes out and frees p. The loaders return no length, so the caller must know n.
  static Bytes take(void* p, size_t n) {
    Bytes b(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    mem_free(p);
    return b;
  }

  ves::tools::ScratchDir dir;
};

TEST_F(IffPackedTest, DeflatedAndLzChunksRoundTrip) {
  init_inflate();
  for (const auto& sample : ves::test::samples()) {
    SCOPED_TRACE(sample.name);
    dir.write("PACKED.IFF", iff_with({{"PLAN", sample.bytes},
                                      {"DEFL", ves::tools::deflate_chunk(sample.bytes)},
                                      {"LZPK", ves::tools::lz_pack(sample.bytes)},
                                      {"LZLH", ves::tools::lz_pack(sample.bytes, true)}}));
    IFF_FILE f;
    open_at(f, "packed.iff", "DEFL");
    EXPECT_EQ(take(iff_load_inflated_chunk(&f), sample.bytes.size()), sample.bytes);
    // PLAN lies before DEFL; the 0 makes the search start again at the first chunk of the FORM.
    ASSERT_EQ(f.iff_find_chunk(id_of("PLAN"), 0), 1);
    // A raw chunk is told from a deflated one by a four-byte marker; ShortAndEmptyChunks covers
    // data shorter than that.
    if (sample.bytes.size() >= 4) {
      EXPECT_EQ(take(iff_load_inflated_chunk(&f), sample.bytes.size()), sample.bytes);
    }
    for (const char* id : {"LZPK", "LZLH"}) {
      ASSERT_EQ(f.iff_find_chunk(id_of(id), 0), 1);
      EXPECT_EQ(take(iff_load_lz_chunk(&f), sample.bytes.size()), sample.bytes) << id;
    }
    f.iff_close();
  }
}

// Packed bytes that the heaps cannot hold are fed to zlib in windows from
// the file; the output is the same.
TEST_F(IffPackedTest, PackedBytesTheHeapsCannotHoldAreInflatedInWindows) {
  // The data must stay larger than the 128 KB hole once packed, or the windows would not be
  // needed.
  const Bytes data = ves::test::noise_bytes(300000, 5);
  dir.write("BIG.IFF", iff_with({{"DEFL", ves::tools::deflate_chunk(data)}}));
  init_inflate();
  IFF_FILE f;
  open_at(f, "BIG.IFF", "DEFL");
  uint32_t size = 0;
  // Done before the heaps are filled. It leaves the position behind the header, where
  // inflate_chunk goes on.
  ASSERT_EQ(read_deflate_header(&f, &size), 1);
  ASSERT_EQ(size, data.size());
  // Every heap filled but for a hole of 128 KB: room for zlib's state, not
  // for the packed bytes.
  struct HELD : std::vector<std::pair<void*, size_t>> {
    // Gives the blocks back even when an ASSERT leaves the test early, and before TearDown closes
    // the heaps.
    ~HELD() {
      for (const auto& h : *this) mem_free(h.first);
    }
  } held;
  // Takes blocks of one size until none fits, then halves the size, from 8 MB down to 1 byte, so
  // that smaller blocks fill the gaps left by larger ones. 128 KB is the size after six halvings,
  // so the search below can look for exactly that.
  for (size_t n = size_t(8) << 20; n >= 1; n /= 2)
    while (void* p = mem_try_alloc(n)) held.push_back({p, n});
  ASSERT_EQ(mem_try_alloc(1), nullptr);
  auto hole = std::find_if(held.begin(), held.end(), [](const auto& h) { return h.second == 128 * 1024; });
  ASSERT_NE(hole, held.end());
  mem_free(hole->first);
  // Dropped from the list, or the destructor would free it a second time.
  held.erase(hole);
  ASSERT_EQ(mem_try_alloc(200000), nullptr);
  Bytes out(size);
  EXPECT_EQ(inflate_chunk(&f, out.data(), size), 0);
  EXPECT_EQ(out, data);
  f.iff_close();
}

TEST_F(IffPackedTest, ShortAndEmptyChunks) {
  dir.write("SHORT.IFF", iff_with({{"TINY", {0xDE, 0xAD}}, {"NONE", {}}, {"EMPT", ves::tools::deflate_chunk({})}}));
  IFF_FILE f;
  open_at(f, "SHORT.IFF", "TINY");
  // Shorter than the marker: its own two bytes, in a buffer of two.
  EXPECT_EQ(take(iff_load_inflated_chunk(&f), 2), (Bytes{0xDE, 0xAD}));
  ASSERT_EQ(f.iff_find_chunk(id_of("NONE"), 0), 1);
  mem_free(iff_load_inflated_chunk(&f));
  // An empty deflated chunk is deflated, not raw.
  ASSERT_EQ(f.iff_find_chunk(id_of("EMPT"), 0), 1);
  // Starts at 99 so that the 0 below must have been written by the call.
  uint32_t size = 99;
  const int64_t at = f.m_Logical;
  EXPECT_EQ(read_deflate_header(&f, &size), 1);
  EXPECT_EQ(size, 0u);
  // The loader reads the header itself, so it must start at the chunk's first byte again.
  f.m_Logical = at;
  mem_free(iff_load_inflated_chunk(&f));
}

TEST_F(IffPackedTest, FullScreenPictureUnpacksInPlace) {
  const Bytes picture = ves::test::screen_picture();
  dir.write("SCENE.IFF", iff_with({{"PICT", ves::tools::lz_pack(picture)}}));
  // The frame buffer's layout: the picture and the spare bytes behind it.
  Bytes frame(picture.size() + LZ_SPARE_BYTES, 0x11);
  IFF_FILE f;
  open_at(f, "SCENE.IFF", "PICT");
  EXPECT_EQ(iff_unpack_lz_chunk(&f, frame.data(), frame.size()), picture.size());
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), frame.begin()));

  // The same into the frame buffer itself.
  std::vector<uint8_t> screen(FRAME_BUFFER_SIZE);
  // iff_unpack_lz_screen takes no buffer and writes to the global FRAME_BUFFER, which points at
  // the local one for this call.
  uint8_t* saved = FRAME_BUFFER;
  FRAME_BUFFER = screen.data();
  ASSERT_EQ(f.iff_find_chunk(id_of("PICT"), 0), 1);
  EXPECT_EQ(iff_unpack_lz_screen(&f), uint32_t(FRAME_PIXELS));
  FRAME_BUFFER = saved;
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), screen.begin()));
}

TEST_F(IffPackedTest, HuffmanStringsThroughTheFile) {
  std::vector<std::string> strings;
  // Between 0 and 16 exclamation marks vary the lengths: i = 33 gives 33 % 17 = 16 of them. The
  // last byte is above 0x7F, so it is negative where char is signed.
  for (int i = 0; i < 300; ++i) strings.push_back("Mail " + std::to_string(i) + std::string(i % 17, '!') + "\xe9");
  strings.push_back("");
  // The chunk in front moves the table away from the start of the FORM, so its offsets must be
  // taken from the chunk's own data.
  dir.write("TEXT.IFF", iff_with({{"PAD0", {1, 2, 3}}, {"STRS", *ves::tools::huffman_table(strings)}}));
  IFF_FILE f;
  open_at(f, "TEXT.IFF", "STRS");
  const int64_t at = f.m_Logical;
  // There are 301 strings, so n = 301 is one past the last and must read as an empty string.
  for (uint32_t n = 0; n <= strings.size(); ++n) {
    char* s = iff_read_huffman_string(&f, n);
    EXPECT_EQ(std::string(s), n < strings.size() ? strings[n] : "") << n;
    mem_free(s);
    ASSERT_EQ(f.m_Logical, at);
  }
}

// The checked node table is kept while its chunk stays current: strings
// read in turn from two tables, and from another file whose table stands at
// the same place, each come from their own tree.
TEST_F(IffPackedTest, TheKeptTableFollowsTheCurrentChunk) {
  const std::vector<std::string> a = {"alpha", "beta", "gamma"}, b = {"zz", "yyy", "xxxx", "w"};
  const std::vector<std::string> c = {"QQQQQ", "@@"};
  dir.write("ONE.IFF", iff_with({{"STRA", *ves::tools::huffman_table(a)}, {"STRB", *ves::tools::huffman_table(b)}}));
  // STRA is the first chunk in both files, so its data begins at byte 20 in each. A table kept by
  // position alone would decode these strings with the tree from ONE.IFF.
  dir.write("TWO.IFF", iff_with({{"STRA", *ves::tools::huffman_table(c)}}));
  auto read = [](IFF_FILE& f, const char* id, uint32_t n) {
    EXPECT_EQ(f.iff_find_chunk(id_of(id), 0), 1);
    char* text = iff_read_huffman_string(&f, n);
    std::string out(text);
    mem_free(text);
    return out;
  };
  IFF_FILE f;
  open_at(f, "ONE.IFF", "STRA");
  for (uint32_t n = 0; n < 3; ++n) {
    EXPECT_EQ(read(f, "STRA", n), a[n]);
    EXPECT_EQ(read(f, "STRB", n + 1), b[n + 1]);
  }
  f.iff_close();
  EXPECT_EQ(f.m_pHuffNodes, nullptr);  // closing gives the table back
  open_at(f, "TWO.IFF", "STRA");
  EXPECT_EQ(read(f, "STRA", 0), c[0]);
  EXPECT_EQ(read(f, "STRA", 1), c[1]);
  f.iff_close();
}

// Runs body in a child with the standard output joined to the error output,
// so that the exit message can be matched.
#define EXPECT_FATAL(body, code, text)                                         \
  EXPECT_EXIT(                                                                 \
      {                                                                        \
        dup2(2, 1);                                                            \
        body;                                                                  \
      },                                                                       \
      testing::ExitedWithCode(code), text)

TEST_F(IffPackedTest, BadChunksEndWithANamedMessage) {
  const Bytes data = ves::test::noise_bytes(30000, 8);
  Bytes lz = ves::tools::lz_pack(Bytes(3000, 'a'));
  Bytes lz_far = lz;
  lz_far[6] = 0x80;  // the first match reaches before the output
  Bytes lz_short{'L', 'Z', 0};
  Bytes deflated = ves::tools::deflate_chunk(data);
  Bytes flipped = deflated;
  flipped[400] ^= 0x40;
  Bytes size_off = deflated;
  // One byte more than the stream unpacks to.
  ves::write_le32(&size_off[4], uint32_t(data.size() + 1));
  Bytes packed_past = deflated;
  // The length of the whole chunk, which counts the header too and so exceeds the bytes left
  // behind it.
  ves::write_le32(&packed_past[8], uint32_t(deflated.size()));
  Bytes packed_short = deflated;
  // Cuts the stream after 100 packed bytes. The inflater then wants more input where none is left,
  // and the read of 0 bytes is what ends the program.
  ves::write_le32(&packed_short[8], 100);
  Bytes huge = deflated;
  ves::write_le32(&huge[4], 0xFFFFFFF0);
  // A claim the packed bytes could make, but more than any heap holds.
  Bytes heaps = ves::tools::deflate_chunk(ves::test::noise_bytes(20000, 3));
  // Deflate expands by at most about 1032 to 1, so some 20000 packed bytes could give 20 million
  // and 12000000 is possible. The 4294967280 claimed by HUGE is not, and it ends as a data error
  // instead.
  ves::write_le32(&heaps[4], 12000000);
  Bytes lz_heaps = lz;
  // Bytes 2 to 4 hold the unpacked size, now 16777215. The 16787455 in the expected message is
  // that plus 10240 spare bytes.
  lz_heaps[2] = lz_heaps[3] = lz_heaps[4] = 0xFF;
  Bytes strings = *ves::tools::huffman_table({"one", "two"});
  Bytes loop = strings;
  // The table's first word is the offset of its tree, and the root's index stands 8 bytes into
  // that.
  ves::write_le32(&loop[ves::read_le32(&loop[0]) + 8], 300);  // root outside the nodes
  dir.write("BAD.IFF", iff_with({{"LZFR", lz_far},
                                 {"LZSH", lz_short},
                                 {"LZBG", Bytes(lz.begin(), lz.end()) },
                                 {"FLIP", flipped},
                                 {"SIZE", size_off},
                                 {"PAST", packed_past},
                                 {"CUTS", packed_short},
                                 {"HUGE", huge},
                                 {"HEAP", heaps},
                                 {"LZHP", lz_heaps},
                                 {"HUFF", loop}}));
  auto load_lz = [](const char* id) {
    IFF_FILE f;
    open_at(f, "BAD.IFF", id);
    iff_load_lz_chunk(&f);
  };
  auto load_def = [](const char* id) {
    IFF_FILE f;
    open_at(f, "BAD.IFF", id);
    iff_load_inflated_chunk(&f);
  };
  EXPECT_FATAL(load_lz("LZFR"), 1, "Fatal Error - Bad packed chunk LZFR in file: BAD.IFF \\(match reaches");
  EXPECT_FATAL(load_lz("LZSH"), 1, "Fatal Error - Bad packed chunk LZSH in file: BAD.IFF \\(LZ stream shorter");
  EXPECT_FATAL(load_def("FLIP"), 255, "Error! Data Error inflating.");
  EXPECT_FATAL(load_def("SIZE"), 255, "Error! Data Error inflating.");
  EXPECT_FATAL(load_def("PAST"), 1, "Fatal Error - Bad packed chunk PAST in file: BAD.IFF \\(packed size");
  EXPECT_FATAL(load_def("CUTS"), 1, "Fatal Error - Attempt to read 0 bytes: BAD.IFF");
  EXPECT_FATAL(load_def("HUGE"), 255, "Error! Data Error inflating.");
  EXPECT_FATAL(load_def("HEAP"), 1,
               "Fatal Error - Chunk HEAP needs 12000000 bytes, more than memory holds, in file: BAD.IFF");
  EXPECT_FATAL(load_lz("LZHP"), 1,
               "Fatal Error - Chunk LZHP needs 16787455 bytes, more than memory holds, in file: BAD.IFF");
  EXPECT_FATAL(
      {
        IFF_FILE f;
        open_at(f, "BAD.IFF", "HUFF");
        iff_read_huffman_string(&f, 0);
      },
      1, "Fatal Error - Bad packed chunk HUFF in file: BAD.IFF \\(tree node out of range\\)");

  // An LZ chunk longer than its unpacked size and the spare bytes.
  Bytes big = ves::tools::lz_pack(ves::test::noise_bytes(12000, 2));
  // Sets the unpacked size, high byte first, to 10. With 10240 spare bytes the buffer would be
  // 10250 bytes, too small for the packed chunk of 12000 bytes of noise.
  big[2] = 0;
  big[3] = 0;
  big[4] = 10;
  dir.write("BIG.IFF", iff_with({{"LZBG", big}}));
  EXPECT_FATAL(
      {
        IFF_FILE f;
        open_at(f, "BIG.IFF", "LZBG");
        iff_load_lz_chunk(&f);
      },
      1, "Fatal Error - Bad packed chunk LZBG in file: BIG.IFF \\(LZ chunk larger than its size and the spare");
}

}  // namespace
