/*
 * Builds a movie in memory by appending tagged chunks to one ByteWriter. The sound, video and end
 * calls prepare a payload and pass it to chunk, which puts the tag and a little-endian size in
 * front. Both ADPCM encoders keep their state in the writer from call to call, so sound has to be
 * given in playing order. Predictive sound is found by trial: each setting is run through the
 * decoder's own step, and the one with the least squared error is kept.
 */
#include "tools/writers/movie/movie_writer.h"

#include <cstdlib>

#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "tools/writers/sound/adpcm_encoder.h"

namespace ves::tools {

namespace {

void put_records(ByteWriter& out, const std::vector<MOVIE_HEADER_RECORD>& records) {
  for (const MOVIE_HEADER_RECORD& r : records) {
    out.u8(r.m_Tag).u8(r.m_Bytes);
    // The test on i keeps the shift below 32 bits. A value of 0x1234 in 5 bytes is written as 00
    // 00 00 12 34.
    for (int i = r.m_Bytes - 1; i >= 0; --i) out.u8(i < 4 ? (r.m_Value >> (8 * i)) & 0xFF : 0);
  }
}

// One channel of a predictive block: the nibbles and their error for
// coefficient pair k and shift, starting from the channel's state.
struct PREDICTIVE_TRY {
  uint8_t m_Nibbles[28];
  int64_t m_Error = 0;
  // The channel's state after the last sample, from which the next block starts.
  int32_t m_Current, m_Previous;
};

// Picks nibbles greedily, each the closest for its own sample given the state left by the ones
// before. Samples are read two apart, as the input interleaves left and right.
PREDICTIVE_TRY try_predictive(const int16_t* samples, int32_t k, int32_t shift, int32_t current, int32_t previous) {
  PREDICTIVE_TRY t;
  for (int i = 0; i < 28; ++i) {
    int best = 0;
    int64_t best_error = INT64_MAX;
    for (int v = 0; v < 16; ++v) {
      // Copies, so that all 16 trials start from the same state.
      int32_t c = current, p = previous;
      const int64_t e = int64_t(predictive_sample(v, k, shift, c, p)) - samples[2 * i];
      if (e * e < best_error) best_error = e * e, best = v;
    }
    t.m_Nibbles[i] = uint8_t(best);
    t.m_Error += best_error;
    // Runs the chosen nibble once more, now on the real state, from which the next sample is
    // predicted.
    predictive_sample(best, k, shift, current, previous);
  }
  t.m_Current = current;
  t.m_Previous = previous;
  return t;
}

// The best coefficient pair and shift for one channel of a block.
PREDICTIVE_TRY best_predictive(const int16_t* samples, int32_t& k_out, int32_t& shift_out, int32_t current,
                               int32_t previous) {
  PREDICTIVE_TRY best;
  // Any real error is smaller, so the first try is always taken and k_out and shift_out are set.
  // The 4 * 13 = 52 settings make 23296 trial steps a block and channel.
  best.m_Error = INT64_MAX;
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t shift = 0; shift < 13; ++shift) {
      PREDICTIVE_TRY t = try_predictive(samples, k, shift, current, previous);
      if (t.m_Error < best.m_Error) best = t, k_out = k, shift_out = shift;
    }
  return best;
}

void put_tag(ByteWriter& out, std::string_view tag) {
  if (tag.size() != 4) std::abort();  // a programming error
  out.text(tag);
}

}  // namespace

uint8_t movie_record_bytes(uint32_t value) {
  // The limits leave the top bit clear: 127 takes one byte, 128 takes two (00 80).
  if (value < 0x80) return 1;
  if (value < 0x8000) return 2;
  if (value < 0x800000) return 3;
  return 4;
}

Bytes movie_sound_header(const std::vector<MOVIE_HEADER_RECORD>& format,
                         const std::vector<MOVIE_HEADER_RECORD>& first_part, bool end_marks) {
  ByteWriter out;
  out.le32(0);
  // The stream has the first part ahead of the format, the reverse of the parameter order.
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

std::vector<MOVIE_HEADER_RECORD> movie_sound_format(int32_t rate, int32_t channels, int32_t codec) {
  return {{MOVIE_RECORD_BITS, 16, 1},
          {MOVIE_RECORD_CHANNELS, uint32_t(channels), 1},
          {MOVIE_RECORD_CODEC, uint32_t(codec), 1},
          {MOVIE_RECORD_RATE, uint32_t(rate), movie_record_bytes(uint32_t(rate))}};
}

MovieWriter& MovieWriter::chunk(std::string_view tag, const Bytes& payload) {
  // The 8 covers the tag and the size field themselves, so an empty chunk has size 8.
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

MovieWriter& MovieWriter::ima_sound(const int16_t* frames, size_t frame_count, std::string_view tag) {
  Bytes packed(frame_count);
  for (size_t i = 0; i < frame_count; ++i) {
    const unsigned hi = encode_ima_nibble(m_Left, frames[2 * i]);
    const unsigned lo = encode_ima_nibble(m_Right, frames[2 * i + 1]);
    // Left goes in the high nibble: 3 and 10 give 0x3A.
    packed[i] = uint8_t((hi << 4) | lo);
  }
  return chunk(tag, packed);
}

MovieWriter& MovieWriter::pcm_sound(const int16_t* frames, size_t frame_count, int32_t channels,
                                    std::string_view tag) {
  ByteWriter p;
  // Counts frames, not samples, so it is the same for one channel and two.
  p.le32(uint32_t(frame_count));
  for (size_t i = 0; i < frame_count; ++i) {
    p.le16(uint16_t(frames[2 * i]));
    if (channels == 2) p.le16(uint16_t(frames[2 * i + 1]));
  }
  return chunk(tag, p.take());
}

MovieWriter& MovieWriter::predictive_sound(const int16_t* frames, size_t frame_count, int32_t channels,
                                           std::string_view tag) {
  int32_t* st = m_Predictive;
  ByteWriter p;
  // Written before any block is encoded, so it is the state at the chunk's start. The file wants
  // each channel's current and previous together, hence the order 0, 2, 1, 3.
  p.le32(uint32_t(frame_count)).le16(uint16_t(st[0])).le16(uint16_t(st[2])).le16(uint16_t(st[1])).le16(uint16_t(st[3]));
  for (size_t at = 0; at < frame_count; at += 28) {
    int16_t block[56];
    for (size_t i = 0; i < 28; ++i) {
      // Thirty frames make two blocks, the second with frames 28 and 29 and then 26 more copies of
      // frame 29. With no frames the outer loop does not run, so the subtraction cannot wrap.
      const size_t from = std::min(at + i, frame_count - 1);
      block[2 * i] = frames[2 * from];
      block[2 * i + 1] = frames[2 * from + 1];
    }
    int32_t kl = 0, sl = 0, kr = 0, sr = 0;
    const PREDICTIVE_TRY left = best_predictive(block, kl, sl, st[0], st[2]);
    st[0] = left.m_Current;
    st[2] = left.m_Previous;
    // A block of one channel is 15 bytes: the pair and shift in one, then two nibbles a byte with
    // the earlier sample high. The right channel's state stays as it was.
    if (channels != 2) {
      p.u8(uint32_t(kl << 4 | sl));
      for (int i = 0; i < 28; i += 2) p.u8(uint32_t(left.m_Nibbles[i] << 4 | left.m_Nibbles[i + 1]));
      continue;
    }
    const PREDICTIVE_TRY right = best_predictive(block + 1, kr, sr, st[1], st[3]);
    st[1] = right.m_Current;
    st[3] = right.m_Previous;
    // A stereo block is 30 bytes: both pairs, both shifts, then a byte a frame, with left in the
    // high nibble throughout.
    p.u8(uint32_t(kl << 4 | kr)).u8(uint32_t(sl << 4 | sr));
    for (int i = 0; i < 28; ++i) p.u8(uint32_t(left.m_Nibbles[i] << 4 | right.m_Nibbles[i]));
  }
  return chunk(tag, p.take());
}

}  // namespace ves::tools
