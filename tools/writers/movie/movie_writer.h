// Writes movie files (movie/movie_stream.h): chunks of any tag and size,
// the two sound headers ("SCHl" with its records, "SEAD"), IMA ADPCM sound
// chunks, video frames and the end chunk. Malformed chunks (a size that
// does not match the payload, bytes cut short) are written as asked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sound/adpcm.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// A record of a sound header: {tag, n, n bytes of value, big-endian}.
struct MOVIE_HEADER_RECORD {
  uint8_t m_Tag = 0;
  uint32_t m_Value = 0;
  uint8_t m_Bytes = 1;  // n, 0-255; bytes above the value's four are 0
};

// Record tags of the header's second part.
constexpr uint8_t MOVIE_RECORD_BITS = 0x81;
constexpr uint8_t MOVIE_RECORD_CHANNELS = 0x82;
constexpr uint8_t MOVIE_RECORD_CODEC = 0x83;
constexpr uint8_t MOVIE_RECORD_RATE = 0x84;

// The fewest bytes that hold a value without its top bit reading as a sign
// (a rate of 44100 takes 3).
uint8_t movie_record_bytes(uint32_t value);

// A sound header payload: 4 bytes, the first part's records, 0xFD, the
// second part's records, 0x8A. With end_marks false the two marks are left
// out (a malformed header).
Bytes movie_sound_header(const std::vector<MOVIE_HEADER_RECORD>& format,
                         const std::vector<MOVIE_HEADER_RECORD>& first_part = {}, bool end_marks = true);

// The usual header of IMA ADPCM sound: 16-bit stereo at the rate, codec 10.
std::vector<MOVIE_HEADER_RECORD> movie_ima_format(int32_t rate);
// 16-bit sound of a codec (0 PCM, 7 predictive ADPCM, 10 IMA ADPCM) in one or
// two channels at the rate.
std::vector<MOVIE_HEADER_RECORD> movie_sound_format(int32_t rate, int32_t channels, int32_t codec);

class MovieWriter {
 public:
  // A chunk: the tag's four bytes, the size (payload + 8) and the payload.
  MovieWriter& chunk(std::string_view tag, const Bytes& payload);
  // A chunk whose size field says what is given, whatever the payload.
  MovieWriter& chunk_with_size(std::string_view tag, uint32_t size, const Bytes& payload);
  // Bytes as they are (a chunk cut short, say).
  MovieWriter& raw(const Bytes& bytes);

  MovieWriter& sound_header(const std::vector<MOVIE_HEADER_RECORD>& format, std::string_view tag = "SCHl");
  // "SEAD": the format is fixed; the payload is not read.
  MovieWriter& fixed_sound(const Bytes& payload = {0, 0, 0, 0});
  // Stereo frames (interleaved L, R) as one IMA ADPCM chunk, a byte a frame;
  // the encoder's state runs on from chunk to chunk as the player's does.
  MovieWriter& ima_sound(const int16_t* frames, size_t frame_count, std::string_view tag = "SCDl");
  // Stereo frames as one PCM chunk (a count, then the frames; one channel:
  // the left samples).
  MovieWriter& pcm_sound(const int16_t* frames, size_t frame_count, int32_t channels, std::string_view tag = "SCDl");
  // Stereo frames as one predictive ADPCM chunk: the state, then blocks of 28
  // frames (the last one padded with its last frame), each block's
  // coefficient pair and shift chosen by decoding every choice. The state
  // runs on from chunk to chunk.
  MovieWriter& predictive_sound(const int16_t* frames, size_t frame_count, int32_t channels,
                                std::string_view tag = "SCDl");
  MovieWriter& key_frame(const Bytes& payload, std::string_view tag = "TGVk") { return chunk(tag, payload); }
  MovieWriter& delta_frame(const Bytes& payload, std::string_view tag = "TGVf") { return chunk(tag, payload); }
  // Kind 3 ("DCTf") and kind 4 ("DC2f") frames.
  MovieWriter& dct_frame(int32_t kind, const Bytes& payload) { return chunk(kind == 4 ? "DC2f" : "DCTf", payload); }
  MovieWriter& end(std::string_view tag = "SCEl") { return chunk(tag, {}); }

  const Bytes& bytes() const { return m_Out.data(); }
  Bytes take() { return m_Out.take(); }

 private:
  ByteWriter m_Out;
  IMA_STATE m_Left, m_Right;
  int32_t m_Predictive[4] = {};  // left current, right current, left previous, right previous
};

}  // namespace ves::tools
