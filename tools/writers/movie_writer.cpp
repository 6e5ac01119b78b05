/*
 * Builds a movie as a run of chunks in memory: a four-character tag, a little-endian size, then
 * the payload. The calls append to one buffer in the order they are made and return the writer, so
 * they can be chained. Sound headers and packed samples are built as byte vectors first and go out
 * through chunk().
 */
#include "tools/writers/movie_writer.h"

#include <cstdlib>

#include "tools/writers/adpcm_encoder.h"

namespace ves::tools {

namespace {

// The value goes out high byte first in exactly m_Bytes bytes. Widths above 4 get leading zeros,
// since shifting a 32-bit value by 32 or more is undefined.
void put_records(ByteWriter& out, const std::vector<MOVIE_HEADER_RECORD>& records) {
  for (const MOVIE_HEADER_RECORD& r : records) {
    out.u8(r.m_Tag).u8(r.m_Bytes);
    for (int i = r.m_Bytes - 1; i >= 0; --i) out.u8(i < 4 ? (r.m_Value >> (8 * i)) & 0xFF : 0);
  }
}

void put_tag(ByteWriter& out, std::string_view tag) {
  if (tag.size() != 4) std::abort();  // a programming error
  out.text(tag);
}

}  // namespace

// The limits keep the top bit of a 1- to 3-byte value clear: 22050 (0x5622) fits 2 bytes, but
// 44100 (0xAC44) takes 3, as 00 AC 44.
uint8_t movie_record_bytes(uint32_t value) {
  if (value < 0x80) return 1;
  if (value < 0x8000) return 2;
  if (value < 0x800000) return 3;
  return 4;
}

Bytes movie_sound_header(const std::vector<MOVIE_HEADER_RECORD>& format,
                         const std::vector<MOVIE_HEADER_RECORD>& first_part, bool end_marks) {
  ByteWriter out;
  out.le32(0);
  put_records(out, first_part);
  if (end_marks) out.u8(0xFD);
  put_records(out, format);
  if (end_marks) out.u8(0x8A);
  return out.take();
}

std::vector<MOVIE_HEADER_RECORD> movie_ima_format(int32_t rate) {
  return {{MOVIE_RECORD_BITS, 16, 1},
          {MOVIE_RECORD_CHANNELS, 2, 1},
          {MOVIE_RECORD_CODEC, 10, 1},
          {MOVIE_RECORD_RATE, uint32_t(rate), movie_record_bytes(uint32_t(rate))}};
}

MovieWriter& MovieWriter::chunk(std::string_view tag, const Bytes& payload) {
  // The size counts the 8 bytes of tag and size field too, so 10 payload bytes give 18.
  return chunk_with_size(tag, uint32_t(payload.size() + 8), payload);
}

MovieWriter& MovieWriter::chunk_with_size(std::string_view tag, uint32_t size, const Bytes& payload) {
  put_tag(m_Out, tag);
  m_Out.le32(size).bytes(payload);
  return *this;
}

MovieWriter& MovieWriter::raw(const Bytes& bytes) {
  m_Out.bytes(bytes);
  return *this;
}

MovieWriter& MovieWriter::sound_header(const std::vector<MOVIE_HEADER_RECORD>& format, std::string_view tag) {
  return chunk(tag, movie_sound_header(format));
}

MovieWriter& MovieWriter::fixed_sound(const Bytes& payload) { return chunk("SEAD", payload); }

// Samples are interleaved left, right, so 2 * frame_count of them are read and a frame packs into
// one byte. The coder states are members and carry over between calls, so blocks must come in
// playing order.
MovieWriter& MovieWriter::ima_sound(const int16_t* frames, size_t frame_count, std::string_view tag) {
  Bytes packed(frame_count);
  for (size_t i = 0; i < frame_count; ++i) {
    const unsigned hi = encode_ima_nibble(m_Left, frames[2 * i]);
    const unsigned lo = encode_ima_nibble(m_Right, frames[2 * i + 1]);
    packed[i] = uint8_t((hi << 4) | lo);
  }
  return chunk(tag, packed);
}

}  // namespace ves::tools
