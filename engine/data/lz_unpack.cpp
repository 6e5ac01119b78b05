#include "engine/data/lz_unpack.h"

#include <cstring>

#include "engine/data/byte_order.h"

namespace ves {

const char* lz_status_text(LZ_STATUS status) {
  switch (status) {
    case LZ_STATUS::OK: return "ok";
    case LZ_STATUS::SHORT_HEADER: return "stream shorter than its header";
    case LZ_STATUS::SHORT_INPUT: return "command runs past the end of the stream";
    case LZ_STATUS::NO_END: return "stream has no end command";
    case LZ_STATUS::BAD_DISTANCE: return "match reaches before the start of the output";
    case LZ_STATUS::TOO_LONG: return "output longer than the unpacked size";
    case LZ_STATUS::TOO_SHORT: return "output shorter than the unpacked size";
    case LZ_STATUS::OVERTAKES_INPUT: return "output overtakes unread input";
  }
  return "unknown";
}

bool lz_read_header(const uint8_t* stream, size_t length, LZ_HEADER* header) {
  if (!stream || length < LZ_SHORT_HEADER_SIZE) return false;
  uint32_t at = (stream[0] & 1) ? 5 : 2;
  if (length < at + 3) return false;
  header->m_HeaderSize = at + 3;
  header->m_UnpackedSize = (uint32_t(stream[at]) << 16) | (uint32_t(stream[at + 1]) << 8) | stream[at + 2];
  return true;
}

namespace {

// Copies whole blocks of 16 or 8 bytes, each loaded before it is stored, so
// that a forward copy whose source lies at least a block behind (or ahead)
// of its destination gives the bytes a byte-by-byte copy would.
inline void copy_blocks16(uint8_t* d, const uint8_t* s, size_t span) {
  for (size_t k = 0; k < span; k += 16) {
    uint8_t t[16];
    std::memcpy(t, s + k, 16);
    std::memcpy(d + k, t, 16);
  }
}

inline void copy_blocks8(uint8_t* d, const uint8_t* s, size_t span) {
  for (size_t k = 0; k < span; k += 8) {
    uint64_t t;
    std::memcpy(&t, s + k, 8);
    std::memcpy(d + k, &t, 8);
  }
}

// A match at a distance of 1 to 7 repeats the pattern of its first
// `distance` bytes: the pattern is spread over a block of 16, and the
// blocks are written a whole number of patterns apart, up to 15 bytes past
// the match's end.
constexpr uint8_t PATTERN_INDEX[8][16] = {
    {},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
    {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
    {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3},
    {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0},
    {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3},
    {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1},
};

inline void repeat_pattern(uint8_t* d, const uint8_t* s, size_t distance, size_t match) {
  uint8_t pattern[16];
  for (size_t k = 0; k < 16; ++k) pattern[k] = s[PATTERN_INDEX[distance][k]];
  // The largest whole number of patterns in a block.
  constexpr uint8_t STRIDE[8] = {0, 16, 16, 15, 16, 15, 12, 14};
  const size_t stride = STRIDE[distance];
  for (size_t k = 0; k < match; k += stride) std::memcpy(d + k, pattern, 16);
}

// The most output one command makes: 112 literals and a match of 1028, with
// the blocks' overrun.
constexpr size_t FAR_FROM_INPUT = 112 + 1028 + 64;

// Takes one command with the checks of a byte-exact reading, copying in
// whole blocks only where the room allows. True while the stream goes on;
// otherwise status holds the result.
//
// Blocks write up to 15 bytes past a run's end: only into the output still
// to be produced (which later commands overwrite) and, in place, never up to
// the unread input.
template <bool in_place>
bool careful_command(const uint8_t* in, size_t length, size_t& i, uint8_t* out, size_t limit, size_t input_offset,
                     size_t& o, LZ_STATUS& status) {
  if (i >= length) {
    status = LZ_STATUS::NO_END;
    return false;
  }
  const uint32_t b0 = in[i];
  size_t literals, match = 0, distance = 0, command;
  if (b0 < 0x80) {
    command = 2;
  } else if (b0 < 0xC0) {
    command = 3;
  } else if (b0 < 0xE0) {
    command = 4;
  } else {
    command = 1;
  }
  if (length - i < command) {
    status = LZ_STATUS::SHORT_INPUT;
    return false;
  }
  if (b0 < 0x80) {
    literals = b0 & 3;
    match = ((b0 >> 2) & 7) + 3;
    distance = (((b0 & 0x60) << 3) | in[i + 1]) + 1;
  } else if (b0 < 0xC0) {
    const uint32_t b1 = in[i + 1], b2 = in[i + 2];
    literals = b1 >> 6;
    match = (b0 & 0x3F) + 4;
    distance = (((b1 & 0x3F) << 8) | b2) + 1;
  } else if (b0 < 0xE0) {
    const uint32_t b1 = in[i + 1], b2 = in[i + 2], b3 = in[i + 3];
    literals = b0 & 3;
    match = (((b0 & 0x0C) << 6) | b3) + 5;
    distance = (((b0 & 0x10) << 12) | (b1 << 8) | b2) + 1;
  } else if (b0 < 0xFC) {
    literals = ((b0 & 0x1F) + 1) * 4;
  } else {
    literals = b0 & 3;
  }
  i += command;
  // In place, a command far enough behind the unread input cannot reach it:
  // it runs as an ordinary one.
  const bool near = in_place && o + FAR_FROM_INPUT > input_offset + i;

  status = LZ_STATUS::SHORT_INPUT;
  if (length - i < literals) return false;
  status = LZ_STATUS::TOO_LONG;
  if (limit - o < literals) return false;
  status = LZ_STATUS::OVERTAKES_INPUT;
  if (near && literals && o > input_offset + i) return false;
  if (literals) {
    const size_t span = (literals + 15) & ~size_t(15);
    if (span <= limit - o && span <= length - i && (!near || o + span + 16 <= input_offset + i))
      copy_blocks16(out + o, in + i, span);
    else if (near)
      std::memmove(out + o, in + i, literals);
    else
      std::memcpy(out + o, in + i, literals);
  }
  i += literals;
  o += literals;
  if (b0 >= 0xFC) {
    status = o == limit ? LZ_STATUS::OK : LZ_STATUS::TOO_SHORT;
    return false;
  }
  if (!match) return true;

  status = LZ_STATUS::BAD_DISTANCE;
  if (distance > o) return false;
  status = LZ_STATUS::TOO_LONG;
  if (limit - o < match) return false;
  status = LZ_STATUS::OVERTAKES_INPUT;
  if (near && i < length && o + match > input_offset + i) return false;
  uint8_t* dst = out + o;
  const uint8_t* src = dst - distance;
  if (match + 16 <= limit - o && (!near || o + match + 16 <= input_offset + i)) {
    if (distance >= 16)
      copy_blocks16(dst, src, match);
    else if (distance >= 8)
      copy_blocks8(dst, src, match);
    else
      repeat_pattern(dst, src, distance, match);
  } else if (distance >= match) {
    std::memcpy(dst, src, match);
  } else {
    for (size_t k = 0; k < match; ++k) dst[k] = src[k];
  }
  o += match;
  return true;
}

// The input the fast loop needs left: a command of up to 4 bytes and a block
// of 16 literal bytes.
constexpr size_t FAST_INPUT = 4 + 16;

// Runs the command stream from input position i and output position o,
// leaving both where it stopped.
//
// The commands well inside the output and the stream (and, in place, behind
// the unread input) take one check each and are copied without a test of
// their lengths: a match command's literals (at most 3) as one 4-byte word,
// its match's first 16 bytes as two words of 8, a literal run in blocks. The 2-
// and 3-byte match commands, most of a picture's stream, are told apart
// without a branch, so that their mix costs no mispredictions. Every other
// command, and one that fails the check, is taken carefully, so the results
// are those of a byte-exact reading.
template <bool in_place>
LZ_STATUS run(const uint8_t* in, size_t length, size_t& i, uint8_t* out, size_t limit, size_t input_offset,
              size_t& o) {
  LZ_STATUS status = LZ_STATUS::OK;
  for (;;) {
    while (length - i >= FAST_INPUT) {
      const uint32_t w = read_le32(in + i);
      const uint32_t b0 = w & 0xFF;
      size_t literals, match, distance, command;
      if (b0 < 0xC0) [[likely]] {
        // The 2- and 3-byte commands, chosen without a branch.
        const uint32_t two = 0u - uint32_t(b0 < 0x80), three = ~two;
        command = 3 + two;
        literals = (w >> (14 & three)) & 3;
        match = ((((w >> 2) & 7) + 3) & two) | (((w & 0x3F) + 4) & three);
        const uint32_t distance2 = ((w & 0x60) << 3) | ((w >> 8) & 0xFF);
        const uint32_t distance3 = (w & 0x3F00) | ((w >> 16) & 0xFF);
        distance = ((distance2 & two) | (distance3 & three)) + 1;
      } else if (b0 >= 0xE0) {
        // A run of 4-112 literals, copied in blocks; the end command is
        // taken carefully.
        const size_t run = ((b0 & 0x1F) + 1) * 4;
        bool refuse = b0 >= 0xFC || length - i - 1 < run + 16 || o + run + 16 > limit;
        if constexpr (in_place) refuse = refuse || o + 16 > input_offset + i + 1;
        if (refuse) break;
        copy_blocks16(out + o, in + i + 1, run);
        i += 1 + run;
        o += run;
        continue;
      } else {
        command = 4;
        literals = w & 3;
        match = (((w & 0x0C) << 6) | (w >> 24)) + 5;
        distance = (((w & 0x10) << 12) | (w & 0xFF00) | ((w >> 16) & 0xFF)) + 1;
      }
      const size_t next_i = i + command + literals;
      const size_t end = o + literals + match;
      bool refuse = end + 16 > limit || distance > o + literals;
      if constexpr (in_place) refuse = refuse || end + 16 > input_offset + next_i;
      if (refuse) [[unlikely]] break;
      {
        uint32_t t;
        std::memcpy(&t, in + i + command, 4);
        std::memcpy(out + o, &t, 4);
      }
      o += literals;
      i = next_i;
      uint8_t* dst = out + o;
      const uint8_t* src = dst - distance;
      if (distance >= 8) [[likely]] {
        // Two words of 8, right for any distance of 8 or more.
        copy_blocks8(dst, src, 16);
        if (match > 16) [[unlikely]] {
          if (distance >= 16)
            copy_blocks16(dst + 16, src + 16, match - 16);
          else
            copy_blocks8(dst + 16, src + 16, match - 16);
        }
      } else {
        repeat_pattern(dst, src, distance, match);
      }
      o = end;
    }
    if (!careful_command<in_place>(in, length, i, out, limit, input_offset, o, status)) return status;
  }
}

}  // namespace

LZ_RESULT lz_unpack(const uint8_t* stream, size_t length, uint8_t* output, size_t capacity,
                    int unpack) {
  LZ_RESULT result;
  if (!stream) return result;
  LZ_HEADER header;
  if (!lz_read_header(stream, length, &header)) {
    result.m_Status = LZ_STATUS::SHORT_HEADER;
    return result;
  }
  result.m_Size = header.m_UnpackedSize;
  if (!unpack) return result;
  if (header.m_UnpackedSize > capacity || (header.m_UnpackedSize && !output)) {
    result.m_Status = LZ_STATUS::TOO_LONG;
    return result;
  }
  size_t i = header.m_HeaderSize, o = 0;
  result.m_Status = run<false>(stream, length, i, output, header.m_UnpackedSize, 0, o);
  return result;
}

LZ_RESULT lz_unpack_in_place(uint8_t* buffer, size_t buffer_size, size_t input_offset,
                             size_t length) {
  LZ_RESULT result;
  if (input_offset > buffer_size || length > buffer_size - input_offset) {
    result.m_Status = LZ_STATUS::SHORT_INPUT;
    return result;
  }
  const uint8_t* stream = buffer + input_offset;
  LZ_HEADER header;
  if (!lz_read_header(stream, length, &header)) {
    result.m_Status = LZ_STATUS::SHORT_HEADER;
    return result;
  }
  result.m_Size = header.m_UnpackedSize;
  if (header.m_UnpackedSize > buffer_size) {
    result.m_Status = LZ_STATUS::TOO_LONG;
    return result;
  }
  // Every write is held behind the unread input.
  size_t i = header.m_HeaderSize, o = 0;
  result.m_Status = run<true>(stream, length, i, buffer, header.m_UnpackedSize, input_offset, o);
  return result;
}

}  // namespace ves
