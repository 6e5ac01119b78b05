/*
 * Packs bytes greedily with one byte of lookahead. Packer walks the input, looks up earlier
 * occurrences through hash chains, scores the possible commands and collects unmatched bytes as
 * literals until the next command carries them. lz_pack writes the header and runs it, and
 * lz_unpack_bytes reverses the result through the engine's decoder.
 */
#include "tools/writers/packing/lz_pack.h"

#include <algorithm>
#include <cstdlib>

#include "engine/data/lz_unpack.h"

namespace ves::tools {

namespace {

constexpr size_t WINDOW = 131072;
constexpr size_t MAX_MATCH = 1028;
constexpr int HASH_BITS = 16;
constexpr int MAX_CHAIN = 96;

struct Match {
  size_t take = 0;      // bytes the command copies
  size_t distance = 0;
  int cost = 0;         // command bytes
  // The score is the net gain in bytes. A default Match scores 0, which stands for no usable
  // match.
  long score() const { return long(take) - cost; }
};

// The cheapest command that copies as much as possible of a match of length
// len at distance d.
Match encode_choice(size_t len, size_t d) {
  // For 11 bytes at distance 100 the short command takes 10 for 2 and the medium one 11 for 3;
  // both score 8, and the tie goes to the longer copy. A 3-byte match beyond 1024 fits no command
  // and comes back with take 0.
  Match best;
  auto consider = [&](size_t cap, int cost) {
    Match m{std::min(len, cap), d, cost};
    if (m.score() > best.score() || (m.score() == best.score() && m.take > best.take)) best = m;
  };
  if (d <= 1024 && len >= 3) consider(10, 2);
  if (d <= 16384 && len >= 4) consider(67, 3);
  if (d <= WINDOW && len >= 5) consider(MAX_MATCH, 4);
  return best;
}

class Packer {
 public:
  Packer(const uint8_t* data, size_t size, LZ_PACK_STATS* stats)
      : m_pData(data), m_Size(size), m_pStats(stats), m_Head(size_t(1) << HASH_BITS, -1),
        m_Prev(WINDOW, -1) {}

  void pack(std::vector<uint8_t>& out) {
    size_t pos = 0, literal_start = 0;
    while (pos < m_Size) {
      Match m = find(pos);
      if (m.score() > 0 && pos + 1 < m_Size) {
        // The position must be inserted after its own search, which would otherwise meet itself at
        // distance 0, and before the next search, so that a match at distance 1 can be found.
        insert(pos);
        Match next = find(pos + 1);
        if (next.score() > m.score()) {
          ++pos;  // a literal now buys a better match one byte on
          m = next;
        }
      }
      if (m.score() <= 0) {
        insert(pos);
        ++pos;
        continue;
      }
      size_t literals = flush_runs(out, literal_start, pos);
      emit_match(out, pos - literals, literals, m);
      // The covered positions are inserted too, so later matches can start inside this one. The
      // one already inserted for the lookahead is skipped.
      for (size_t k = 0; k < m.take; ++k) insert(pos + k);
      pos += m.take;
      literal_start = pos;
    }
    size_t literals = flush_runs(out, literal_start, m_Size);
    // The end command is written even for empty input and carries the last 0 to 3 literals in its
    // low bits.
    out.push_back(uint8_t(0xFC | literals));
    out.insert(out.end(), m_pData + m_Size - literals, m_pData + m_Size);
    if (m_pStats) m_pStats->m_EndLiterals += literals;
  }

 private:
  // Reads three bytes, so callers must first check that pos + 3 is within the input.
  uint32_t hash(size_t pos) const {
    uint32_t v = m_pData[pos] | (m_pData[pos + 1] << 8) | (m_pData[pos + 2] << 16);
    return (v * 2654435761u) >> (32 - HASH_BITS);
  }

  void insert(size_t pos) {
    // A position inserted twice would become its own predecessor and cut off the older part of the
    // chain.
    if (pos + 3 > m_Size || long(pos) <= m_LastInserted) return;
    m_LastInserted = long(pos);
    uint32_t h = hash(pos);
    // m_Prev is a ring over the window: the slot of a position is overwritten by the one 131072
    // bytes later.
    m_Prev[pos % WINDOW] = m_Head[h];
    m_Head[h] = long(pos);
  }

  Match find(size_t pos) const {
    Match best;
    if (pos + 3 > m_Size) return best;
    const size_t limit = std::min(MAX_MATCH, m_Size - pos);
    const uint8_t* here = m_pData + pos;
    long cand = m_Head[hash(pos)];
    for (int chain = 0; cand >= 0 && chain < MAX_CHAIN; ++chain) {
      size_t d = pos - size_t(cand);
      if (d > WINDOW || d == 0) break;
      const uint8_t* there = m_pData + cand;
      // Candidates get farther along the chain and commands no cheaper, so one that differs at
      // this byte cannot beat the best so far.
      if (best.take == 0 || there[best.take] == here[best.take]) {
        size_t len = 0;
        while (len < limit && there[len] == here[len]) ++len;
        // The match may run past the current position: in a run of equal bytes, distance 1 can
        // give a length of hundreds.
        Match m = encode_choice(len, d);
        if (m.score() > best.score() || (m.score() == best.score() && m.take > best.take)) {
          best = m;
          if (len == limit) break;
        }
      }
      long older = m_Prev[size_t(cand) % WINDOW];
      if (older >= cand) break;  // the ring slot was reused
      cand = older;
    }
    return best;
  }

  // Writes literal-only commands for [start, end) until at most 3 are left;
  // returns how many are left for the next command.
  size_t flush_runs(std::vector<uint8_t>& out, size_t start, size_t end) {
    size_t count = end - start;
    while (count >= 4) {
      // The cap of 112 gives codes 0xE0 to 0xFB, clear of the end command at 0xFC. With 118
      // pending bytes, runs of 112 and 4 go out and 2 are left.
      size_t n = std::min<size_t>(112, count & ~size_t(3));
      out.push_back(uint8_t(0xE0 | (n / 4 - 1)));
      out.insert(out.end(), m_pData + start, m_pData + start + n);
      start += n;
      count -= n;
      if (m_pStats) ++m_pStats->m_LiteralRuns;
    }
    return count;
  }

  void emit_match(std::vector<uint8_t>& out, size_t literal_at, size_t literals, const Match& m) {
    // Distances are stored less one. Taking 5 bytes from distance 300 with 1 literal gives d = 299
    // (0x12B) and the short command 0x29 0x2B.
    const size_t d = m.distance - 1;
    if (m.cost == 2) {
      out.push_back(uint8_t(((d >> 3) & 0x60) | ((m.take - 3) << 2) | literals));
      out.push_back(uint8_t(d));
      if (m_pStats) ++m_pStats->m_Short;
    } else if (m.cost == 3) {
      out.push_back(uint8_t(0x80 | (m.take - 4)));
      out.push_back(uint8_t((literals << 6) | (d >> 8)));
      out.push_back(uint8_t(d));
      if (m_pStats) ++m_pStats->m_Medium;
    } else {
      const size_t len = m.take - 5;
      // The first byte stays within 0xC0 to 0xDF: bit 4 is the top bit of the distance, bits 2-3
      // are the top of the 10-bit length, bits 0-1 the literal count.
      out.push_back(uint8_t(0xC0 | ((d >> 16) << 4) | ((len >> 8) << 2) | literals));
      out.push_back(uint8_t(d >> 8));
      out.push_back(uint8_t(d));
      out.push_back(uint8_t(len));
      if (m_pStats) ++m_pStats->m_Long;
    }
    out.insert(out.end(), m_pData + literal_at, m_pData + literal_at + literals);
  }

  const uint8_t* m_pData;
  size_t m_Size;
  LZ_PACK_STATS* m_pStats;
  std::vector<long> m_Head;
  std::vector<long> m_Prev;
  long m_LastInserted = -1;
};

}  // namespace

std::vector<uint8_t> lz_pack(const uint8_t* data, size_t size, bool long_header,
                             LZ_PACK_STATS* stats) {
  if (size > LZ_MAX_UNPACKED_SIZE) std::abort();
  std::vector<uint8_t> out;
  out.reserve(size + size / 64 + 16);
  out.push_back(long_header ? 'M' : 'L');
  out.push_back('Z');
  if (long_header) out.insert(out.end(), 3, 0);
  out.push_back(uint8_t(size >> 16));
  out.push_back(uint8_t(size >> 8));
  out.push_back(uint8_t(size));
  Packer(data, size, stats).pack(out);
  if (long_header) {
    // The packed length includes the header and is known only now; a value too large for three
    // bytes is stored as the maximum.
    const size_t n = std::min<size_t>(out.size(), LZ_MAX_UNPACKED_SIZE);
    out[2] = uint8_t(n >> 16);
    out[3] = uint8_t(n >> 8);
    out[4] = uint8_t(n);
  }
  return out;
}

std::optional<std::vector<uint8_t>> lz_unpack_bytes(const std::vector<uint8_t>& packed) {
  // The first call has no output buffer and serves to read the unpacked size.
  const LZ_RESULT head = lz_unpack(packed.data(), packed.size(), nullptr, 0, 0);
  if (head.m_Status != LZ_STATUS::OK) return std::nullopt;
  // At least one byte is allocated, so the decoder gets a real pointer even when the unpacked size
  // is 0.
  std::vector<uint8_t> out(std::max<size_t>(head.m_Size, 1));
  if (lz_unpack(packed.data(), packed.size(), out.data(), out.size(), 1).m_Status != LZ_STATUS::OK) return std::nullopt;
  out.resize(head.m_Size);
  return out;
}

}  // namespace ves::tools
