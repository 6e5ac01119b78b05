// The game's LZ coding: a short header with the unpacked size, then a stream
// of commands that copy literal bytes from the stream and matches from the
// output already produced.
//
// Header: two signature bytes (bit 0 of the first set: a 3-byte field follows
// and is skipped), then the unpacked size, 24-bit big-endian.
//
// Commands (b0 the first byte):
//   0x00-0x7F  2 bytes   literals b0&3, match 3-10 at distance 1-1024
//   0x80-0xBF  3 bytes   literals b1>>6, match 4-67 at distance 1-16384
//   0xC0-0xDF  4 bytes   literals b0&3, match 5-1028 at distance 1-131072
//   0xE0-0xFB  1 byte    ((b0&0x1F)+1)*4 literals, no match
//   0xFC-0xFF  1 byte    b0&3 literals, then the stream ends
//
// The unpacker trusts nothing: every literal run and match is checked against
// the input left, the output capacity and the output produced, and when
// unpacking in place, the write position never overtakes unread input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ves {

constexpr uint32_t LZ_SHORT_HEADER_SIZE = 5;
constexpr uint32_t LZ_LONG_HEADER_SIZE = 8;
constexpr uint32_t LZ_MAX_UNPACKED_SIZE = 0xFFFFFF;

struct LZ_HEADER {
  uint32_t m_UnpackedSize = 0;
  uint32_t m_HeaderSize = 0;  // 5, or 8 with the extra field
};

enum class LZ_STATUS {
  OK,
  SHORT_HEADER,     // fewer bytes than the header needs
  SHORT_INPUT,      // a command or its literals run past the end of the stream
  NO_END,           // the stream ends without an end command
  BAD_DISTANCE,     // a match reaches back before the start of the output
  TOO_LONG,         // the output would pass the header's size or the capacity
  TOO_SHORT,        // the stream ends before producing the header's size
  OVERTAKES_INPUT,  // in place: the output would overwrite unread input
};

// Text for a status, for messages.
const char* lz_status_text(LZ_STATUS status);

// The one header parser. False when the bytes cannot hold the header.
bool lz_read_header(const uint8_t* stream, size_t length, LZ_HEADER* header);

struct LZ_RESULT {
  LZ_STATUS m_Status = LZ_STATUS::OK;
  uint32_t m_Size = 0;  // the header's unpacked size
};

// With unpack 0 only reads the header and reports its size. Otherwise
// unpacks the whole stream into output, which holds capacity bytes and must
// not overlap the stream. A null stream gives size 0.
LZ_RESULT lz_unpack(const uint8_t* stream, size_t length, uint8_t* output, size_t capacity,
                    int unpack);

// Unpacks in place: the stream lies at buffer + input_offset (length bytes,
// inside buffer_size), the output starts at buffer. The output is refused
// where it would overwrite stream bytes not yet read.
LZ_RESULT lz_unpack_in_place(uint8_t* buffer, size_t buffer_size, size_t input_offset,
                             size_t length);

}  // namespace ves
