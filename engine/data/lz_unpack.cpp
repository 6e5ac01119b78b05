#include "engine/data/lz_unpack.h"

#include <cstring>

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
  const size_t stride = 16 - 16 % distance;
  for (size_t k = 0; k < match; k += stride) std::memcpy(d + k, pattern, 16);
}

// The most output one command makes: 112 literals and a match of 1028, with
// the blocks' overrun.
constexpr size_t FAR_FROM_INPUT = 112 + 1028 + 64;

// What run does with a stream that lies at out + input_offset, in the same
// buffer as the output.
enum class PLACE {
  APART,     // the output lies elsewhere
  FAR,       // runs as APART while no command can reach the unread input,
             // and returns at the first that might (*near set)
  IN_PLACE,  // every write is kept behind the next unread input byte
};

// Runs the command stream from input position i and output position o,
// leaving both where it stopped.
//
// Copies are made in whole blocks where the room allows, writing up to 15
// bytes past a run's end: only into the output still to be produced (which
// later commands overwrite) and, in place, never up to the unread input.
// The checks, and so the results, are those of a byte-exact copy.
template <PLACE place>
LZ_STATUS run(const uint8_t* in, size_t length, size_t& i, uint8_t* out, size_t limit, size_t input_offset,
              size_t& o, bool* near_input = nullptr) {
  constexpr bool in_place = place == PLACE::IN_PLACE;
  for (;;) {
    if constexpr (place == PLACE::FAR) {
      if (o + FAR_FROM_INPUT > input_offset + i) [[unlikely]] {
        *near_input = true;
        return LZ_STATUS::OK;
      }
    }
    if (i >= length) [[unlikely]] return LZ_STATUS::NO_END;
    const uint32_t b0 = in[i];
    size_t literals, match = 0, distance = 0, command;
    if (b0 < 0x80) {
      command = 2;
      if (length - i < command) [[unlikely]] return LZ_STATUS::SHORT_INPUT;
      literals = b0 & 3;
      match = ((b0 >> 2) & 7) + 3;
      distance = (((b0 & 0x60) << 3) | in[i + 1]) + 1;
    } else if (b0 < 0xC0) {
      command = 3;
      if (length - i < command) [[unlikely]] return LZ_STATUS::SHORT_INPUT;
      const uint32_t b1 = in[i + 1], b2 = in[i + 2];
      literals = b1 >> 6;
      match = (b0 & 0x3F) + 4;
      distance = (((b1 & 0x3F) << 8) | b2) + 1;
    } else if (b0 < 0xE0) {
      command = 4;
      if (length - i < command) [[unlikely]] return LZ_STATUS::SHORT_INPUT;
      const uint32_t b1 = in[i + 1], b2 = in[i + 2], b3 = in[i + 3];
      literals = b0 & 3;
      match = (((b0 & 0x0C) << 6) | b3) + 5;
      distance = (((b0 & 0x10) << 12) | (b1 << 8) | b2) + 1;
    } else if (b0 < 0xFC) {
      command = 1;
      literals = ((b0 & 0x1F) + 1) * 4;
    } else {
      command = 1;
      literals = b0 & 3;
    }
    i += command;
    // In place, a command far enough behind the unread input cannot reach
    // it: it runs as an ordinary one.
    const bool near = in_place && o + FAR_FROM_INPUT > input_offset + i;

    if (length - i < literals) [[unlikely]] return LZ_STATUS::SHORT_INPUT;
    if (limit - o < literals) [[unlikely]] return LZ_STATUS::TOO_LONG;
    if (near && literals && o > input_offset + i) [[unlikely]] return LZ_STATUS::OVERTAKES_INPUT;
    // Most commands carry 0-3 literals: one block copies them, with no test
    // of the count.
    if (literals <= 16 && limit - o >= 16 && length - i >= 16 && (!near || o + 32 <= input_offset + i)) {
      copy_blocks16(out + o, in + i, 16);
    } else if (literals) {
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
    if (b0 >= 0xFC) return o == limit ? LZ_STATUS::OK : LZ_STATUS::TOO_SHORT;
    if (!match) continue;

    if (distance > o) [[unlikely]] return LZ_STATUS::BAD_DISTANCE;
    if (limit - o < match) [[unlikely]] return LZ_STATUS::TOO_LONG;
    if (near && i < length && o + match > input_offset + i) [[unlikely]] return LZ_STATUS::OVERTAKES_INPUT;
    uint8_t* dst = out + o;
    const uint8_t* src = dst - distance;
    // With room for a block past the match's end, it is copied in whole
    // blocks whatever its length.
    if (match + 16 <= limit - o && (!near || o + match + 16 <= input_offset + i)) [[likely]] {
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
  result.m_Status = run<PLACE::APART>(stream, length, i, output, header.m_UnpackedSize, 0, o);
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
  // The commands far behind the unread input run as if apart; from the
  // first that might reach it on, every write is held behind it.
  size_t i = header.m_HeaderSize, o = 0;
  bool near_input = false;
  result.m_Status =
      run<PLACE::FAR>(stream, length, i, buffer, header.m_UnpackedSize, input_offset, o, &near_input);
  if (near_input)
    result.m_Status = run<PLACE::IN_PLACE>(stream, length, i, buffer, header.m_UnpackedSize, input_offset, o);
  return result;
}

}  // namespace ves
