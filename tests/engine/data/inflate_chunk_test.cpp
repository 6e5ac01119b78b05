/*
 * Checks that deflated chunks unpack to the bytes that were packed and that damaged ones end in
 * the expected code. A chunk from deflate_chunk goes to inflate_bytes, which parses the header,
 * gives inflate_stream a callback over the rest of the chunk and returns the result with the
 * output. The damaged cases take the same path with altered bytes or sizes. The failed-init test
 * changes an allocator setting that outlasts the call, so it has to put it back.
 */
#include "engine/data/inflate_chunk.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/engine/data/sample_data_support.h"
#include "tools/writers/packing/deflate_writer.h"

using ves::INFLATE_RESULT;
using ves::test::Bytes;

namespace {

struct Inflated {
  INFLATE_RESULT result;
  Bytes bytes;
  // The largest request, taken before it is cut to the bytes left, so an oversized one shows even
  // near the end of the chunk.
  size_t largest_read = 0;
};

// Inflates "Def!" chunk data from memory through the windowed reader.
Inflated inflate_bytes(const Bytes& chunk, int64_t unpacked = -1, int64_t packed = -1) {
  ves::DEFLATE_HEADER h;
  EXPECT_TRUE(ves::parse_deflate_header(chunk.data(), chunk.size(), &h));
  // A negative argument keeps the header's size. An override also sizes the output vector below,
  // so the size passed on matches the real room.
  if (unpacked >= 0) h.m_UnpackedSize = uint32_t(unpacked);
  if (packed >= 0) h.m_PackedSize = uint32_t(packed);
  Inflated out;
  out.bytes.resize(h.m_UnpackedSize);
  size_t pos = ves::DEFLATE_HEADER_SIZE;
  auto read = [&](uint8_t* buffer, size_t n) {
    out.largest_read = std::max(out.largest_read, n);
    // Once the chunk is used up this gives 0, and the callback reports 0 bytes instead of reading
    // past the vector.
    n = std::min(n, chunk.size() - pos);
    std::copy(chunk.begin() + long(pos), chunk.begin() + long(pos + n), buffer);
    pos += n;
    return n;
  };
  Bytes window(ves::INFLATE_WINDOW);
  out.result = ves::inflate_stream(read, h.m_PackedSize, out.bytes.data(), h.m_UnpackedSize, window.data());
  return out;
}

TEST(Inflate, RoundTripTableOfInputs) {
  std::vector<ves::test::SAMPLE> inputs = ves::test::samples();
  // Packed far beyond one window: each window is fed without a finishing flush.
  inputs.push_back({"large incompressible", ves::test::noise_bytes(100000, 9)});
  for (const auto& sample : inputs) {
    SCOPED_TRACE(sample.name);
    Bytes chunk = ves::tools::deflate_chunk(sample.bytes);
    Inflated r = inflate_bytes(chunk);
    EXPECT_EQ(r.result.m_Code, Z_OK);
    EXPECT_FALSE(r.result.m_Truncated);
    EXPECT_EQ(r.bytes, sample.bytes);
    EXPECT_LE(r.largest_read, ves::INFLATE_WINDOW);
  }
}

TEST(Inflate, EmptyDeflatedChunkIsStillDeflated) {
  Bytes chunk = ves::tools::deflate_chunk({});
  ves::DEFLATE_HEADER h;
  ASSERT_TRUE(ves::parse_deflate_header(chunk.data(), chunk.size(), &h));
  EXPECT_EQ(h.m_UnpackedSize, 0u);
  // An empty output vector may hand over a null pointer; with nothing to write, the result must
  // still be Z_OK.
  EXPECT_EQ(inflate_bytes(chunk).result.m_Code, Z_OK);
  Bytes plain{'D', 'e', 'f', '?', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ves::parse_deflate_header(plain.data(), plain.size(), &h));
  EXPECT_FALSE(ves::parse_deflate_header(chunk.data(), 11, &h));
}

TEST(Inflate, BadStreamsGiveTheirError) {
  Bytes data = ves::test::noise_bytes(30000, 4);
  Bytes chunk = ves::tools::deflate_chunk(data);
  struct Case {
    const char* name;
    Inflated r;
    int code;
    bool truncated;
  };
  Bytes corrupt = chunk;
  corrupt[ves::DEFLATE_HEADER_SIZE + 5000] ^= 0x55;
  Bytes bad_header = chunk;
  bad_header[ves::DEFLATE_HEADER_SIZE] = 0x00;  // not a zlib header
  // The inflations run while this array is built, before the loop compares them. In the cut case
  // 12 is the header size, so the packed size stops 20 bytes before the chunk does and input runs
  // out before the stream's end.
  const Case cases[] = {
      {"unpacked size one short", inflate_bytes(chunk, data.size() - 1), Z_DATA_ERROR, false},
      {"unpacked size one long", inflate_bytes(chunk, data.size() + 1), Z_DATA_ERROR, false},
      {"packed size cut", inflate_bytes(chunk, -1, chunk.size() - 20 - 12), Z_BUF_ERROR, true},
      {"flipped byte", inflate_bytes(corrupt), Z_DATA_ERROR, false},
      {"bad zlib header", inflate_bytes(bad_header), Z_DATA_ERROR, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.r.result.m_Code, c.code);
    EXPECT_EQ(c.r.result.m_Truncated, c.truncated);
  }
}

void* refuse_alloc(void*, unsigned, unsigned) { return nullptr; }

TEST(Inflate, ErrorLinesAndExitCode) {
  struct Case {
    INFLATE_RESULT r;
    const char* line;
  };
  const Case cases[] = {
      {{Z_NEED_DICT, false, false}, "Error! Need Dictionary Error inflating.\n"},
      {{Z_VERSION_ERROR, false, false}, "Error! Version Error inflating.\n"},
      {{Z_BUF_ERROR, false, false}, "Error! Buf Error inflating.\n"},
      {{Z_MEM_ERROR, false, false}, "Error! Mem Error inflating.\n"},
      {{Z_DATA_ERROR, false, false}, "Error! Data Error inflating.\n"},
      {{Z_STREAM_ERROR, false, false}, "Error! Stream Error inflating.\n"},
      {{-77, false, false}, "Error! -77 Inflating!\n"},
      {{Z_MEM_ERROR, true, false}, "Error! Initing inflation!\nCode -4\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    ves::inflate_print_error(c.r);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  }
  // The call ends its process, so it runs in a child process and only the exit status is checked.
  EXPECT_EXIT(ves::inflate_exit({Z_DATA_ERROR, false, false}), testing::ExitedWithCode(255), "");
}

TEST(Inflate, FailedInitIsReported) {
  ves::inflate_set_allocator(refuse_alloc, nullptr);
  Inflated r = inflate_bytes(ves::tools::deflate_chunk({1, 2, 3}));
  // Put back before the checks, so that later tests do not inherit the refusing allocator.
  ves::inflate_set_allocator(nullptr, nullptr);
  EXPECT_TRUE(r.result.m_InitFailed);
  EXPECT_EQ(r.result.m_Code, Z_MEM_ERROR);
}

}  // namespace
