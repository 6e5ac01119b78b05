#include "engine/data/lz_unpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/engine/data/sample_data_support.h"
#include "tools/writers/packing/lz_pack.h"

using ves::LZ_RESULT;
using ves::LZ_STATUS;
using ves::test::Bytes;

namespace {

// A short header for size n followed by the commands.
Bytes stream(uint32_t n, std::initializer_list<uint8_t> commands) {
  Bytes s{'L', 'Z', uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  s.insert(s.end(), commands);
  return s;
}

LZ_RESULT unpack(const Bytes& s, Bytes& out) { return ves::lz_unpack(s.data(), s.size(), out.data(), out.size(), 1); }

// The in-place layout of the chunk loader: the stream at the end of a buffer
// of its unpacked size plus the spare bytes.
LZ_RESULT unpack_in_place(const Bytes& s, uint32_t size, size_t spare, Bytes& buffer) {
  buffer.assign(size + spare, 0xEE);
  size_t at = buffer.size() - s.size();
  std::copy(s.begin(), s.end(), buffer.begin() + long(at));
  return ves::lz_unpack_in_place(buffer.data(), buffer.size(), at, s.size());
}

TEST(LzUnpack, FlagZeroReadsOnlyTheHeader) {
  Bytes s = stream(300000, {0xFC});
  LZ_RESULT r = ves::lz_unpack(s.data(), s.size(), nullptr, 0, 0);
  EXPECT_EQ(r.m_Status, LZ_STATUS::OK);
  EXPECT_EQ(r.m_Size, 300000u);
  EXPECT_EQ(ves::lz_unpack(nullptr, 0, nullptr, 0, 1).m_Size, 0u);
}

TEST(LzUnpack, EachCommandKind) {
  struct Case {
    const char* name;
    Bytes stream;
    Bytes want;
  };
  const Case cases[] = {
      {"end without literals", stream(0, {0xFC}), {}},
      {"end with three literals", stream(3, {0xFF, 'a', 'b', 'c'}), {'a', 'b', 'c'}},
      {"distance 1 length 10", stream(11, {0x1D, 0x00, 'x', 0xFC}), Bytes(11, 'x')},
      {"literal run of 4", stream(4, {0xE0, 1, 2, 3, 4, 0xFC}), {1, 2, 3, 4}},
      {"2-byte match with literals",
       stream(5, {0x02, 0x01, 'a', 'b', 0xFC}),  // 2 literals, length 3, distance 2
       {'a', 'b', 'a', 'b', 'a'}},
      {"3-byte match", stream(6, {0x80, 0x80, 0x01, 'p', 'q', 0xFC}),  // 2 literals, length 4, distance 2
       {'p', 'q', 'p', 'q', 'p', 'q'}},
      {"4-byte match", stream(8, {0xC3, 0x00, 0x02, 0x00, 'u', 'v', 'w', 0xFC}),  // 3 literals, length 5, distance 3
       {'u', 'v', 'w', 'u', 'v', 'w', 'u', 'v'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.want.size());
    LZ_RESULT r = unpack(c.stream, out);
    EXPECT_EQ(r.m_Status, LZ_STATUS::OK) << ves::lz_status_text(r.m_Status);
    EXPECT_EQ(out, c.want);
  }
}

TEST(LzUnpack, LongHeaderPutsTheSizeAtByteFive) {
  Bytes s{'M', 'Z', 9, 9, 9, 0, 0, 2, 0xFE, 'h', 'i'};
  ves::LZ_HEADER h;
  ASSERT_TRUE(ves::lz_read_header(s.data(), s.size(), &h));
  EXPECT_EQ(h.m_HeaderSize, 8u);
  EXPECT_EQ(h.m_UnpackedSize, 2u);
  Bytes out(2);
  EXPECT_EQ(unpack(s, out).m_Status, LZ_STATUS::OK);
  EXPECT_EQ(out, (Bytes{'h', 'i'}));
  EXPECT_FALSE(ves::lz_read_header(s.data(), 7, &h));
}

// One fixture per check the unpacker makes. The checks of a failing command
// hold wherever it stands: those marked padded are tried again with plenty of
// stream after them, where the unpacker takes commands in its fast loop.
TEST(LzUnpack, RefusesCorruptStreams) {
  struct Case {
    const char* name;
    Bytes stream;
    size_t capacity;
    LZ_STATUS want;
    bool padded;
  };
  Bytes long_run = stream(10, {0xE3});
  for (uint8_t k = 0; k < 16; ++k) long_run.push_back(k);
  const Case cases[] = {
      {"header cut", {'L', 'Z', 0, 0}, 0, LZ_STATUS::SHORT_HEADER, false},
      {"command cut", stream(4, {0xC0, 0x00}), 4, LZ_STATUS::SHORT_INPUT, false},
      {"literals cut", stream(8, {0xE1, 1, 2, 3}), 8, LZ_STATUS::SHORT_INPUT, false},
      {"no end command", stream(4, {0xE0, 1, 2, 3, 4}), 4, LZ_STATUS::NO_END, false},
      {"match before the output", stream(64, {0x01, 0x01, 'a'}), 64, LZ_STATUS::BAD_DISTANCE, true},
      {"match one byte before the output", stream(64, {0xE0, 1, 2, 3, 4, 0x81, 0x00, 0x04}), 64,
       LZ_STATUS::BAD_DISTANCE, true},
      {"match past the size", stream(3, {0x01, 0x00, 'a', 0xFC}), 64, LZ_STATUS::TOO_LONG, true},
      {"literals past the size", stream(2, {0xFF, 1, 2, 3}), 64, LZ_STATUS::TOO_LONG, true},
      {"literal run past the size", long_run, 64, LZ_STATUS::TOO_LONG, true},
      {"size past the capacity", stream(100, {0xFC}), 99, LZ_STATUS::TOO_LONG, true},
      {"stream ends early", stream(5, {0xFE, 1, 2}), 5, LZ_STATUS::TOO_SHORT, false},
  };
  for (const Case& c : cases) {
    for (bool pad : {false, true}) {
      if (pad && !c.padded) continue;
      SCOPED_TRACE(std::string(c.name) + (pad ? " (padded)" : ""));
      Bytes s = c.stream;
      if (pad) s.insert(s.end(), 40, 0xE0);
      Bytes out(c.capacity + 16, 0xAB);
      LZ_RESULT r = ves::lz_unpack(s.data(), s.size(), out.data(), c.capacity, 1);
      EXPECT_EQ(r.m_Status, c.want) << ves::lz_status_text(r.m_Status);
      for (size_t k = c.capacity; k < out.size(); ++k) ASSERT_EQ(out[k], 0xAB) << "wrote past capacity";
    }
  }
}

TEST(LzUnpack, InPlaceNeverOvertakesUnreadInput) {
  // 'z' and a match of 3, then 40 matches of 10 at distance 1: each command
  // writes 8 bytes more than it reads, so the output catches up with the
  // stream's unread tail when there is no spare room behind it.
  Bytes s = stream(404, {0x01, 0x00, 'z'});
  for (int k = 0; k < 40; ++k) s.insert(s.end(), {0x1C, 0x00});
  s.push_back(0xFC);
  Bytes buffer;
  EXPECT_EQ(unpack_in_place(s, 404, 0, buffer).m_Status, LZ_STATUS::OVERTAKES_INPUT);
  LZ_RESULT r = unpack_in_place(s, 404, 10240, buffer);
  ASSERT_EQ(r.m_Status, LZ_STATUS::OK);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 404), Bytes(404, 'z'));
}

// Random streams of every command kind, with matches at every distance
// (short ones repeating patterns, long ones near the end of the output and
// of the stream), decoded against the commands' meaning taken one byte at a
// time: the decoder's block copies must write exactly those bytes, and
// nothing past the unpacked size.
TEST(LzUnpack, BlockCopiesGiveTheBytesOfAByteByByteCopy) {
  uint32_t seed = 7;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Bytes commands, want;
    auto literals = [&](size_t n) {
      for (size_t k = 0; k < n; ++k) {
        const uint8_t b = uint8_t(next(256));
        commands.push_back(b);
        want.push_back(b);
      }
    };
    auto match = [&](size_t length, size_t distance) {
      for (size_t k = 0; k < length; ++k) want.push_back(want[want.size() - distance]);
    };
    const int count = 1 + int(next(60));
    for (int c = 0; c < count; ++c) {
      const uint32_t kind = want.size() < 8 ? 3 : next(4);
      const size_t max_distance = want.size();
      const size_t short_distance = 1 + next(uint32_t(std::clamp<size_t>(max_distance, 1, 9)));
      if (kind == 0) {  // 2 bytes: literals 0-3, match 3-10 at 1-1024
        const size_t lit = next(4), len = 3 + next(8);
        const size_t d = next(2) ? short_distance : 1 + next(uint32_t(std::min<size_t>(max_distance, 1024)));
        commands.insert(commands.end(), {uint8_t(((d - 1) >> 3 & 0x60) | ((len - 3) << 2) | lit), uint8_t(d - 1)});
        literals(lit);
        match(len, d);
      } else if (kind == 1) {  // 3 bytes: literals 0-3, match 4-67 at 1-16384
        const size_t lit = next(4), len = 4 + next(64);
        const size_t d = next(2) ? short_distance : 1 + next(uint32_t(std::min<size_t>(max_distance, 16384)));
        commands.insert(commands.end(), {uint8_t(0x80 | (len - 4)), uint8_t(lit << 6 | (d - 1) >> 8), uint8_t(d - 1)});
        literals(lit);
        match(len, d);
      } else if (kind == 2) {  // 4 bytes: literals 0-3, match 5-1028 at 1-131072
        const size_t lit = next(4), len = 5 + next(1024);
        const size_t d = next(2) ? short_distance : 1 + next(uint32_t(std::min<size_t>(max_distance, 131072)));
        commands.insert(commands.end(), {uint8_t(0xC0 | ((d - 1) >> 12 & 0x10) | ((len - 5) >> 6 & 0x0C) | lit),
                                         uint8_t((d - 1) >> 8), uint8_t(d - 1), uint8_t(len - 5)});
        literals(lit);
        match(len, d);
      } else {  // 1 byte: 4-112 literals
        const size_t n = 1 + next(28);
        commands.push_back(uint8_t(0xE0 | (n - 1)));
        literals(n * 4);
      }
    }
    // A tail of short literal runs: much stream for little output, so the
    // last matches stand close to the end of the output with stream left.
    for (uint32_t k = next(5); k > 0; --k) {
      commands.push_back(0xE0);
      literals(4);
    }
    const size_t end = next(4);
    commands.push_back(uint8_t(0xFC | end));
    literals(end);
    const Bytes s = stream(uint32_t(want.size()), {});
    Bytes packed = s;
    packed.insert(packed.end(), commands.begin(), commands.end());

    // The stream in a block of exactly its size, so that the address
    // sanitizer sees any read past its end.
    const auto exact = std::make_unique<uint8_t[]>(packed.size());
    std::copy(packed.begin(), packed.end(), exact.get());
    Bytes out(want.size() + 32, 0xAB);
    LZ_RESULT r = ves::lz_unpack(exact.get(), packed.size(), out.data(), want.size(), 1);
    ASSERT_EQ(r.m_Status, LZ_STATUS::OK) << ves::lz_status_text(r.m_Status);
    ASSERT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
    for (size_t k = want.size(); k < out.size(); ++k) ASSERT_EQ(out[k], 0xAB) << "wrote past the unpacked size";
    // In place, with room behind the stream from none to plenty: whenever
    // the output does not overtake the stream, it is the same.
    for (size_t spare : {size_t(0), size_t(8), size_t(40), size_t(2000), size_t(10240)}) {
      if (want.size() + spare < packed.size()) continue;  // the stream itself does not fit
      Bytes buffer;
      r = unpack_in_place(packed, uint32_t(want.size()), spare, buffer);
      if (r.m_Status == LZ_STATUS::OVERTAKES_INPUT) continue;
      ASSERT_EQ(r.m_Status, LZ_STATUS::OK) << spare;
      ASSERT_TRUE(std::equal(want.begin(), want.end(), buffer.begin())) << spare;
    }
  }
}

// Round trips through the packer, both with separate buffers and in place
// with the loader's spare bytes; together they use every kind of command.
TEST(LzRoundTrip, TableOfInputs) {
  ves::tools::LZ_PACK_STATS total;
  bool end_literals[4] = {};
  for (const auto& sample : ves::test::samples()) {
    for (bool long_header : {false, true}) {
      SCOPED_TRACE(sample.name + (long_header ? " (long header)" : ""));
      ves::tools::LZ_PACK_STATS stats;
      Bytes packed = ves::tools::lz_pack(sample.bytes, long_header, &stats);
      Bytes out(sample.bytes.size());
      LZ_RESULT r = unpack(packed, out);
      ASSERT_EQ(r.m_Status, LZ_STATUS::OK) << ves::lz_status_text(r.m_Status);
      EXPECT_EQ(r.m_Size, sample.bytes.size());
      EXPECT_EQ(out, sample.bytes);

      Bytes buffer;
      r = unpack_in_place(packed, uint32_t(sample.bytes.size()), 10240, buffer);
      ASSERT_EQ(r.m_Status, LZ_STATUS::OK) << ves::lz_status_text(r.m_Status);
      EXPECT_TRUE(std::equal(sample.bytes.begin(), sample.bytes.end(), buffer.begin()));

      total.m_Short += stats.m_Short;
      total.m_Medium += stats.m_Medium;
      total.m_Long += stats.m_Long;
      total.m_LiteralRuns += stats.m_LiteralRuns;
      end_literals[stats.m_EndLiterals] = true;
    }
  }
  EXPECT_GT(total.m_Short, 0u);
  EXPECT_GT(total.m_Medium, 0u);
  EXPECT_GT(total.m_Long, 0u);
  EXPECT_GT(total.m_LiteralRuns, 0u);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(end_literals[k]) << "end command with " << k << " literals";
}

TEST(LzRoundTrip, PackerFindsMatches) {
  Bytes picture = ves::test::screen_picture();
  Bytes packed = ves::tools::lz_pack(picture);
  EXPECT_LT(packed.size(), picture.size() / 5);
  Bytes noise = ves::test::noise_bytes(100000, 5);
  EXPECT_LT(ves::tools::lz_pack(noise).size(), noise.size() + noise.size() / 100);
}

}  // namespace
