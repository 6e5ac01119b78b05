// The DCT frame decoders: kind 3 (length-prefixed macroblocks, little-endian
// bit stream) and kind 4 (one stream of 32-bit words, the MPEG-1 intra code,
// copied macroblocks), each in a 16-bit and a 32-bit variant.
//
// Streams are not trusted: bit readers give zeros past the payload and the
// frame ends there, blocks stop at position 63, pictures whose sides are not
// multiples of 16 are skipped, and copies from outside the previous picture
// are not drawn.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/data/byte_order.h"
#include "movie/movie_dct.h"
#include "movie/movie_pictures.h"
#include "movie/movie_stream.h"

namespace {

// Stored (mirrored) position of each zigzag index: row and column swapped.
struct MIRRORED {
  uint8_t m_At[64];
  constexpr MIRRORED() : m_At{} {
    for (int z = 0; z < 64; ++z) m_At[z] = uint8_t((DCT_ZIGZAG[z] % 8) * 8 + DCT_ZIGZAG[z] / 8);
  }
};
constexpr MIRRORED MIRROR;

// The colour tables this frame converts with. Sets replaced since the last
// frame are freed first: the player holds none between frames.
const MOVIE_COLOUR_TABLES* hold_tables(MOVIE_STREAM* s) {
  {
    std::lock_guard<std::mutex> hold(s->m_RetiredLock);
    for (MOVIE_COLOUR_TABLES* t : s->m_RetiredTables) delete t;
    s->m_RetiredTables.clear();
  }
  if (!s->m_pColourTables.load()) movie_build_colour_tables(s);
  return s->m_pColourTables.load();
}

// Kind 3's bits: little-endian, first bit lowest.
class LeBits {
 public:
  LeBits(const uint8_t* data, uint32_t size, uint64_t pos) : m_pData(data), m_Size(size), m_Pos(pos) {}
  // Up to 24 bits, zeros past the end.
  uint32_t peek(int n) const {
    const uint64_t byte = m_Pos >> 3;
    uint32_t v = 0;
    if (byte + 4 <= m_Size) {
      v = ves::read_le32(m_pData + byte);
    } else {
      for (uint64_t k = 0; k < 4 && byte + k < m_Size; ++k) v |= uint32_t(m_pData[byte + k]) << (8 * k);
    }
    return (v >> (m_Pos & 7)) & ((1u << n) - 1);
  }
  void skip(int n) { m_Pos += uint64_t(n); }
  uint32_t take(int n) {
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  bool overran() const { return m_Pos > uint64_t(m_Size) * 8; }

 private:
  const uint8_t* m_pData;
  uint32_t m_Size;
  uint64_t m_Pos;
};

// Kind 4's bits: 32-bit little-endian words, each from its top bit down.
class WordBits {
 public:
  WordBits(const uint8_t* data, uint32_t size) : m_pData(data), m_Size(size) {}
  uint32_t word(uint64_t i) const {
    const uint64_t at = i * 4;
    if (at + 4 <= m_Size) return ves::read_le32(m_pData + at);
    uint32_t v = 0;
    for (uint64_t k = 0; k < 4 && at + k < m_Size; ++k) v |= uint32_t(m_pData[at + k]) << (8 * k);
    return v;
  }
  // Up to 32 bits, the first bit highest; zeros past the end.
  uint32_t peek(int n) const {
    const uint64_t w = m_Pos >> 5;
    const uint64_t both = (uint64_t(word(w)) << 32) | word(w + 1);
    return uint32_t((both << (m_Pos & 31)) >> (64 - n));
  }
  void skip(int n) { m_Pos += uint64_t(n); }
  uint32_t take(int n) {
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  bool overran() const { return m_Pos > uint64_t(m_Size) * 8; }
  bool at_end() const { return m_Pos >= uint64_t(m_Size) * 8; }

 private:
  const uint8_t* m_pData;
  uint32_t m_Size;
  uint64_t m_Pos = 0;
};

int32_t sign_extend(uint32_t v, int bits) { return int32_t(v << (32 - bits)) >> (32 - bits); }

// The six transformed blocks of a macroblock: Y top left, top right, bottom
// left, bottom right, Cb, Cr.
struct MACROBLOCK {
  int32_t m_Block[6][64];
};

// Writes pixel words at the target: 16-bit (the low half) or 32-bit.
template <typename PIXEL>
inline void put(uint8_t* at, uint32_t word) {
  const PIXEL p = PIXEL(word);
  std::memcpy(at, &p, sizeof p);
}

template <typename PIXEL, bool STUDIO>
void convert(const MOVIE_COLOUR_TABLES& t, const MACROBLOCK& mb, uint8_t* target, int32_t pitch) {
  for (int r = 0; r < 16; ++r) {
    uint8_t* row = target + int64_t(r) * pitch;
    const int32_t* cb = mb.m_Block[4] + (r / 2) * 8;
    const int32_t* cr = mb.m_Block[5] + (r / 2) * 8;
    for (int half = 0; half < 2; ++half) {
      const int32_t* y = mb.m_Block[(r / 8) * 2 + half] + (r % 8) * 8;
      for (int x = 0; x < 8; ++x) {
        const int j = half * 4 + x / 2;
        const uint32_t word = STUDIO ? studio_pixel(t, y[x], cb[j], cr[j]) : full_range_pixel(t, y[x], cb[j], cr[j]);
        put<PIXEL>(row + (half * 8 + x) * int(sizeof(PIXEL)), word);
      }
    }
  }
}

// A flat macroblock's sample from its data byte.
int32_t flat_sample(uint8_t value, int32_t q0) {
  return int32_t((int64_t(int8_t(value)) * q0 + 32768) >> 16) >> 1;
}

void fill_flat(MACROBLOCK& mb, const int32_t values[6], int32_t q0) {
  for (int b = 0; b < 6; ++b) std::fill_n(mb.m_Block[b], 64, flat_sample(uint8_t(values[b]), q0));
}

// One coded block of kind 3.
void kind3_block(LeBits& bits, const int32_t quant[64], int32_t block[64]) {
  std::fill_n(block, 64, 0);
  block[0] = sign_extend(bits.take(8), 8) * quant[0];
  int pos = 1;
  while (pos < 64) {
    const uint32_t c2 = bits.peek(2);
    if (c2 == 1) {
      pos += int(bits.take(8) >> 2);
      continue;
    }
    int32_t level = 0;
    if (c2 == 3) {
      const uint32_t code = bits.take(8) >> 2;
      level = code == 0x3F ? sign_extend(bits.take(8), 8) : sign_extend(code, 6);
    } else {
      const uint32_t c3 = bits.take(3);
      if (c3 == 0 || c3 == 4) {
        pos += c3 == 0 ? 1 : 2;
        continue;
      }
      level = c3 == 2 ? 1 : -1;
    }
    const int at = MIRROR.m_At[pos];
    block[at] = level * quant[at];
    ++pos;
  }
  movie_idct(block);
}

// Kind 4's variable-length codes --------------------------------------------

enum class VLC : uint8_t { Invalid, RunLevel, End, Escape };
struct VLC_ENTRY {
  VLC m_Kind = VLC::Invalid;
  uint8_t m_Length = 0;
  uint8_t m_Run = 0;
  uint8_t m_Level = 0;
};

constexpr int VLC_BITS = 14;

// The codes by their first 14 bits.
struct VLC_TABLE {
  VLC_ENTRY m_Entry[1 << VLC_BITS];
  VLC_TABLE() {
    auto add = [&](const char* bits, VLC kind, uint8_t run, uint8_t level) {
      const int len = int(std::strlen(bits));
      uint32_t code = 0;
      for (int i = 0; i < len; ++i) code = code * 2 + uint32_t(bits[i] - '0');
      const uint32_t first = code << (VLC_BITS - len), count = 1u << (VLC_BITS - len);
      for (uint32_t k = 0; k < count; ++k) m_Entry[first + k] = {kind, uint8_t(len), run, level};
    };
    add("10", VLC::End, 0, 0);
    add("000001", VLC::Escape, 0, 0);
    for (const MOVIE_COEFF_CODE& c : MOVIE_COEFF_CODES) add(c.m_Bits, VLC::RunLevel, c.m_Run, c.m_Level);
  }
};
const VLC_TABLE& vlc_table() {
  static const VLC_TABLE table;
  return table;
}

// The size a DC code gives, or -1 for a pattern that is none.
int dc_size(WordBits& bits, const MOVIE_DC_CODE (&codes)[9]) {
  const uint32_t next = bits.peek(8);
  for (int size = 0; size < 9; ++size)
    if ((next >> (8 - codes[size].m_Length)) == codes[size].m_Code) {
      bits.skip(codes[size].m_Length);
      return size;
    }
  return -1;
}

// One coded block of kind 4: false when its DC code is broken.
bool kind4_block(WordBits& bits, const int32_t quant[64], bool chroma, int32_t& predictor, int32_t block[64]) {
  std::fill_n(block, 64, 0);
  const int size = dc_size(bits, chroma ? MOVIE_DC_CHROMA : MOVIE_DC_LUMA);
  if (size < 0) return false;
  int32_t diff = 0;
  if (size > 0) {
    diff = int32_t(bits.take(size));
    if (!(diff >> (size - 1))) diff -= (1 << size) - 1;
  }
  predictor = int32_t(uint32_t(predictor) + uint32_t(diff));
  block[0] = int32_t(uint32_t(predictor) * uint32_t(quant[0]));
  const VLC_TABLE& table = vlc_table();
  int pos = 0;
  for (;;) {
    const VLC_ENTRY& e = table.m_Entry[bits.peek(VLC_BITS)];
    int32_t run = 0, level = 0;
    if (e.m_Kind == VLC::RunLevel) {
      bits.skip(e.m_Length);
      run = e.m_Run;
      level = bits.take(1) ? -int32_t(e.m_Level) : int32_t(e.m_Level);
    } else if (e.m_Kind == VLC::Escape) {
      bits.skip(e.m_Length);
      run = int32_t(bits.take(6));
      const uint32_t first = bits.take(8);
      if (first == 0)
        level = int32_t(bits.take(8));
      else if (first == 0x80)
        level = int32_t(bits.take(8)) - 256;
      else
        level = sign_extend(first, 8);
    } else {
      if (e.m_Kind == VLC::End) bits.skip(e.m_Length);
      break;  // the end code, or no code at all
    }
    pos += run + 1;
    if (pos > 63) break;
    const int at = MIRROR.m_At[pos];
    block[at] = int32_t(uint32_t(level) * uint32_t(quant[at]));
  }
  movie_idct(block);
  return true;
}

bool frame_size_allowed(const MOVIE_DCT_HEADER& h) {
  return h.m_Width > 0 && h.m_Height > 0 && h.m_Width % 16 == 0 && h.m_Height % 16 == 0 &&
         h.m_Width <= MOVIE_MAX_SIDE && h.m_Height <= MOVIE_MAX_SIDE;
}

template <typename PIXEL>
void decode_kind3(const MOVIE_COLOUR_TABLES& t, const MOVIE_DCT_HEADER& h, const uint8_t* data, uint32_t size,
                  uint8_t* current, int32_t pitch) {
  int32_t quant[64];
  build_dct_quant(h.m_Quality, quant);
  MACROBLOCK mb;
  uint32_t at = 0;
  for (int32_t my = 0; my < h.m_Height; my += 16)
    for (int32_t mx = 0; mx < h.m_Width; mx += 16) {
      if (at >= size) return;
      const uint32_t len = data[at++];
      if (len > size - at) return;  // a macroblock reaching past the payload
      const uint8_t* d = data + at;
      uint8_t* target = current + int64_t(my) * pitch + int64_t(mx) * int(sizeof(PIXEL));
      bool overran = false;
      if (len == 3 || len == 6 || len == 12) {
        int32_t v[6];
        for (int b = 0; b < 6; ++b) v[b] = len == 3 ? d[b < 4 ? 0 : b - 3] : len == 6 ? d[b] : d[2 * b];
        fill_flat(mb, v, quant[0]);
        convert<PIXEL, false>(t, mb, target, pitch);
      } else if (len >= 13) {
        LeBits bits(data, size, uint64_t(at) * 8);
        for (int b = 0; b < 6; ++b) kind3_block(bits, quant, mb.m_Block[b]);
        convert<PIXEL, false>(t, mb, target, pitch);
        overran = bits.overran();
      }
      at += len;
      if (overran) return;
    }
}

template <typename PIXEL>
void decode_kind4(MOVIE_STREAM* s, const MOVIE_COLOUR_TABLES& t, const MOVIE_DCT_HEADER& h, const uint8_t* data,
                  uint32_t size, uint8_t* current, const uint8_t* previous, int32_t pitch) {
  int32_t quant[64];
  build_dct2_quant(h.m_Quality, quant);
  std::fill_n(s->m_DcPredictor, 3, 0);
  int32_t& predictor = s->m_DcPredictor[0];
  const bool studio = h.m_Flags & MOVIE_DCT_STUDIO;
  const int bytes = int(sizeof(PIXEL));
  WordBits bits(data, size);
  MACROBLOCK mb;
  for (int32_t my = 0; my < h.m_Height; my += 16)
    for (int32_t mx = 0; mx < h.m_Width; mx += 16) {
      if (bits.at_end()) return;
      uint8_t* target = current + int64_t(my) * pitch + int64_t(mx) * bytes;
      if (!(h.m_Flags & MOVIE_DCT_NO_COPY) && bits.take(1)) {
        bits.skip(1);
        const int32_t dx = sign_extend(bits.take(4), 4), dy = sign_extend(bits.take(4), 4);
        const int32_t sx = mx - dx, sy = my - dy;
        if (sx >= 0 && sy >= 0 && sx + 16 <= h.m_Width && sy + 16 <= h.m_Height) {
          const uint8_t* from = previous + int64_t(sy) * pitch + int64_t(sx) * bytes;
          for (int r = 0; r < 16; ++r) std::memcpy(target + int64_t(r) * pitch, from + int64_t(r) * pitch, size_t(16 * bytes));
        }
      } else {
        for (int b = 0; b < 6; ++b)
          if (!kind4_block(bits, quant, b >= 4, predictor, mb.m_Block[b])) return;
        if (studio)
          convert<PIXEL, true>(t, mb, target, pitch);
        else
          convert<PIXEL, false>(t, mb, target, pitch);
      }
      if (bits.overran()) return;
    }
}

}  // namespace

bool decode_dct_frame(MOVIE_STREAM* s, const MOVIE_DCT_HEADER& h, const uint8_t* data, uint32_t size,
                      uint8_t* current, uint8_t*, int32_t pitch) {
  if (!frame_size_allowed(h)) return false;
  const MOVIE_COLOUR_TABLES* t = hold_tables(s);
  if (!t) return false;
  if (s->m_pControl->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH)
    decode_kind3<uint32_t>(*t, h, data, size, current, pitch);
  else
    decode_kind3<uint16_t>(*t, h, data, size, current, pitch);
  return true;
}

bool decode_dct2_frame(MOVIE_STREAM* s, const MOVIE_DCT_HEADER& h, const uint8_t* data, uint32_t size,
                       uint8_t* current, uint8_t* previous, int32_t pitch) {
  if (!frame_size_allowed(h)) return false;
  const MOVIE_COLOUR_TABLES* t = hold_tables(s);
  if (!t) return false;
  const MOVIE_CONTROL* c = s->m_pControl;
  if ((c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH) || c->m_Format.m_TotalBits == 24)
    decode_kind4<uint32_t>(s, *t, h, data, size, current, previous, pitch);
  else
    decode_kind4<uint16_t>(s, *t, h, data, size, current, previous, pitch);
  return true;
}
