// The buffered file calls: reads across the buffer, seeks, the end of the
// file and the resolver's names.
#include "platform/mmio/mmio.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tools/common/scratch_dir.h"

namespace {

// The byte at offset n is n modulo 256, so slice(9000, 100) starts with 40 and a read that lands a
// few bytes off shows as a mismatch.
std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), uint8_t(0));
  return v;
}

class Mmio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("Data/File.bin", data);
    // The case and the separator differ from the name written above, so the open succeeds only if
    // the resolver matches names the Windows way.
    file = mmioOpenA("DATA\\file.BIN", nullptr, MMIO_READ);
    ASSERT_TRUE(file);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp fails, and then there is no handle to close.
    if (file) {
      EXPECT_EQ(mmioClose(file, 0), MMSYSERR_NOERROR);
    }
  }
  // Gives back only the bytes mmioRead reports: the vector is cut to its return value, and a
  // negative result gives an empty one. The raw value goes to got, which tells a failure from a
  // plain end of file.
  std::vector<uint8_t> read(int32_t n, int32_t* got = nullptr) {
    std::vector<uint8_t> out(size_t(std::max(n, 0)));
    const int32_t r = mmioRead(file, reinterpret_cast<char*>(out.data()), n);
    if (got) *got = r;
    out.resize(size_t(std::max(r, 0)));
    return out;
  }
  std::vector<uint8_t> slice(size_t at, size_t n) const { return {data.begin() + long(at), data.begin() + long(at + n)}; }

  ves::tools::ScratchDir dir;
  std::vector<uint8_t> data = counting(10000);
  HMMIO file = nullptr;
};

TEST_F(Mmio, BufferedReadsAndSeeksGiveTheFileBytes) {
  ASSERT_EQ(mmioSetBuffer(file, nullptr, 1024, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(read(8), slice(0, 8));
  EXPECT_EQ(read(2000), slice(8, 2000));    // through the buffer and past it
  // The two reads left the position at 8 + 2000 = 2008, so four back is 2004.
  EXPECT_EQ(mmioSeek(file, -4, MMIO_SEEK_CUR), 2004);
  EXPECT_EQ(read(4), slice(2004, 4));
  EXPECT_EQ(mmioSeek(file, 9000, MMIO_SEEK_SET), 9000);
  EXPECT_EQ(read(100), slice(9000, 100));
  EXPECT_EQ(mmioSeek(file, -10, MMIO_SEEK_END), 9990);
  int32_t got = 0;
  EXPECT_EQ(read(50, &got), slice(9990, 10));  // a short read at the end
  EXPECT_EQ(got, 10);
  read(50, &got);
  EXPECT_EQ(got, 0);                           // then nothing
  EXPECT_EQ(mmioSeek(file, -1, MMIO_SEEK_SET), -1);
  EXPECT_EQ(mmioSeek(file, 0, 7), -1);
  EXPECT_EQ(mmioSeek(file, 12000, MMIO_SEEK_SET), 12000);  // past the end: reads give nothing
  read(4, &got);
  EXPECT_EQ(got, 0);
}

TEST_F(Mmio, UnbufferedAndCallerBufferReadsAgree) {
  EXPECT_EQ(read(300), slice(0, 300));  // no buffer set: straight reads
  char own[64];
  ASSERT_EQ(mmioSetBuffer(file, own, sizeof own, 0), MMSYSERR_NOERROR);
  // 64 is not a multiple of 7, so reads keep straddling the end of the caller's buffer at changing
  // offsets.
  for (size_t at = 300; at < 1000; at += 7) EXPECT_EQ(read(7), slice(at, 7)) << at;
}

TEST_F(Mmio, RefusedOpensAndTheFailingBufferHook) {
  EXPECT_EQ(mmioOpenA("missing.bin", nullptr, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpenA("../outside.bin", nullptr, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpenA("Data/File.bin", nullptr, 1), nullptr);  // only reading
  // The hook stays on until it is switched off. The handle must survive the failed call: the same
  // request then succeeds and reading starts at byte 0.
  ves::mmio::fail_set_buffer(true);
  EXPECT_NE(mmioSetBuffer(file, nullptr, 16384, 0), MMSYSERR_NOERROR);
  ves::mmio::fail_set_buffer(false);
  EXPECT_EQ(mmioSetBuffer(file, nullptr, 16384, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(read(16), slice(0, 16));
}

}  // namespace
