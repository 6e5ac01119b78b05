// Palette video: key frames (a palette and an LZ-packed index picture) and
// delta frames (4x4 blocks copied from the previous picture or taken from a
// table of raw and packed blocks), converted into screen pixels.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/data/byte_order.h"
#include "engine/data/lz_unpack.h"
#include "movie/movie_pictures.h"
#include "movie/movie_stream.h"

namespace {

constexpr int32_t MAX_VECTOR_BITS = 12;
// One signed vector component, so dx and dy each run from -512 to 511.
constexpr int32_t MOTION_FIELD_BITS = 10;

// A little-endian bit stream over [data, data + size): bit k is bit k % 8 of
// byte k / 8; a field's first bit is its lowest. Bits past the end read 0.
class BitReader {
 public:
  BitReader(const uint8_t* data, uint32_t size) : m_pData(data), m_Size(size) {}
  // Gathers the field byte by byte, lowest part first, so it may start at any bit: a 10-bit field
  // at bit 6 takes 2 bits from one byte and 8 from the next. A width of 0 gives 0 and moves
  // nothing.
  uint32_t bits(int32_t n) {
    uint32_t v = 0;
    for (int32_t got = 0; got < n;) {
      const uint64_t byte = m_Pos >> 3;
      const int32_t shift = int32_t(m_Pos & 7);
      const int32_t take = std::min(8 - shift, n - got);
      const uint32_t b = byte < m_Size ? m_pData[byte] : 0;
      v |= ((b >> shift) & ((1u << take) - 1)) << got;
      got += take;
      m_Pos += uint64_t(take);
    }
    return v;
  }
  int32_t signed_bits(int32_t n) {
    const uint32_t v = bits(n);
    // Two's complement by hand, for n of at least 1: with n = 10, 1023 has its top bit set and
    // becomes 1023 - 1024 = -1.
    return (v >> (n - 1)) & 1 ? int32_t(v) - (1 << n) : int32_t(v);
  }

 private:
  const uint8_t* m_pData;
  uint64_t m_Size;
  uint64_t m_Pos = 0;
};

// Grows the motion vector table with its offsets, and the block table, to
// the counts of a delta header. False when memory runs out.
bool grow_tables(MOVIE_STREAM* s, int32_t vectors, int32_t blocks) {
  // Old contents can be dropped because decode_delta_frame refills the entries it uses. A failed
  // allocation sets the capacity to 0, so the next frame with entries allocates again instead of
  // writing through a null table.
  if (vectors > s->m_VectorCapacity) {
    s->m_pMotionVectors.reset(new (std::nothrow) int32_t[size_t(vectors) * 2]());
    s->m_pMotionOffsets.reset(new (std::nothrow) int32_t[size_t(vectors)]());
    s->m_VectorCapacity = s->m_pMotionVectors && s->m_pMotionOffsets ? vectors : 0;
    if (!s->m_VectorCapacity) return false;
  }
  if (blocks > s->m_BlockCapacity) {
    s->m_pBlockTable.reset(new (std::nothrow) uint8_t[size_t(blocks) * 16]());
    s->m_BlockCapacity = s->m_pBlockTable ? blocks : 0;
    if (!s->m_BlockCapacity) return false;
  }
  return true;
}

void copy_block(uint8_t* to, const uint8_t* from, int32_t to_stride, int32_t from_stride) {
  for (int row = 0; row < 4; ++row) std::memcpy(to + row * to_stride, from + row * from_stride, 4);
}

}  // namespace

bool movie_lz_unpack(const uint8_t* lz, uint32_t lz_bytes, uint8_t* out, uint32_t capacity) {
  return ves::lz_unpack(lz, lz_bytes, out, capacity, 1).m_Status == ves::LZ_STATUS::OK;
}

bool decode_key_frame(MOVIE_STREAM* s, int32_t width, int32_t height, const uint8_t* lz, uint32_t lz_bytes) {
  // Old buffers go before new ones are made. If memory runs out the current picture stays null,
  // which makes decode_delta_frame refuse to build on it.
  s->m_pCurrentIndex.reset();
  s->m_pPreviousIndex.reset();
  s->m_pRowOffsets.reset();
  s->m_pBlockVectors.reset();
  s->m_IndexWidth = s->m_IndexHeight = 0;
  const size_t pixels = size_t(width) * size_t(height);
  const size_t picture = (pixels + 15) / 16 * 16;
  s->m_pCurrentIndex.reset(new (std::nothrow) uint8_t[picture]());
  s->m_pPreviousIndex.reset(new (std::nothrow) uint8_t[picture]());
  s->m_pRowOffsets.reset(new (std::nothrow) int32_t[size_t(height) * 2]);
  // One code per 4x4 block, zeroed because a delta frame with 0-bit codes uses them without
  // writing them first.
  s->m_pBlockVectors.reset(new (std::nothrow) int32_t[pixels / 16]());
  if (!s->m_pCurrentIndex || !s->m_pPreviousIndex || !s->m_pRowOffsets || !s->m_pBlockVectors) {
    s->m_pCurrentIndex.reset();
    s->m_pPreviousIndex.reset();
    return false;
  }
  s->m_IndexWidth = width;
  s->m_IndexHeight = height;
  // Entry height + dy holds dy * width: at width 320 and height 200, entry 199 is -320, one row
  // up.
  for (int32_t k = 0; k < 2 * height; ++k) s->m_pRowOffsets[k] = (k - height) * width;
  return movie_lz_unpack(lz, lz_bytes, s->m_pCurrentIndex.get(), uint32_t(pixels));
}

bool decode_delta_frame(MOVIE_STREAM* s, const uint8_t* data, uint32_t size) {
  const int32_t width = s->m_IndexWidth, height = s->m_IndexHeight;
  if (!s->m_pCurrentIndex || size < 12) return false;
  const int32_t m = ves::read_le16(data), r = ves::read_le16(data + 2), p = ves::read_le16(data + 4);
  const int32_t b = ves::read_le16(data + 6);
  if (b > MAX_VECTOR_BITS) return false;
  const int32_t across = width / 4, blocks = across * (height / 4);
  // Two 10-bit fields per vector, rounded up to whole 32-bit words: 3 vectors are 60 bits and take
  // 8 bytes.
  const uint64_t motion_bytes = (uint64_t(m) * 2 * MOTION_FIELD_BITS + 31) / 32 * 4;
  const uint64_t raw_at = 12 + motion_bytes, packed_at = raw_at + 16ull * uint64_t(r);
  const uint64_t vectors_at = packed_at + 8ull * uint64_t(p);
  // The whole layout is measured in 64 bits before any of it is read, so large counts cannot wrap
  // the sum and a short payload changes nothing.
  if (vectors_at + (uint64_t(blocks) * uint64_t(b) + 7) / 8 > size) return false;
  if (!grow_tables(s, m, r + p)) return false;
  s->m_DeltaCounts[0] = m;
  s->m_DeltaCounts[1] = r;
  s->m_DeltaCounts[2] = p;
  s->m_DeltaCounts[3] = b;

  BitReader motion(data + 12, uint32_t(motion_bytes));
  // An unusable vector is no error yet: INT32_MIN marks it, and the frame fails only if a block
  // picks it.
  for (int32_t i = 0; i < m; ++i) {
    const int32_t dx = motion.signed_bits(MOTION_FIELD_BITS), dy = motion.signed_bits(MOTION_FIELD_BITS);
    s->m_pMotionVectors[2 * i] = dx;
    s->m_pMotionVectors[2 * i + 1] = dy;
    // A vector reaching further than the picture is tall cannot be used.
    s->m_pMotionOffsets[i] = dy >= -height && dy < height ? s->m_pRowOffsets[height + dy] + dx : INT32_MIN;
  }
  uint8_t* table = s->m_pBlockTable.get();
  if (r > 0) std::memcpy(table, data + raw_at, size_t(r) * 16);
  // A packed block is four colours and a selector with two bits per pixel, the first pixel in the
  // top pair. Selector 0x40000000 gives pixel 0 the second colour and the other 15 the first.
  for (int32_t i = 0; i < p; ++i) {
    const uint8_t* packed = data + packed_at + 8 * size_t(i);
    const uint32_t selector = ves::read_le32(packed + 4);
    uint8_t* out = table + size_t(r + i) * 16;
    for (int k = 0; k < 16; ++k) out[k] = packed[(selector >> (30 - 2 * k)) & 3];
  }
  // With 0-bit codes the codes already in the table are used again.
  if (blocks * b != 0) {
    BitReader vectors(data + vectors_at, uint32_t(size - vectors_at));
    for (int32_t i = 0; i < blocks; ++i) s->m_pBlockVectors[i] = int32_t(vectors.bits(b));
  }

  // The last picture becomes the source and the older buffer the target. A finished frame has
  // written every block, so the target's old contents do not matter. The failures below swap back,
  // which keeps the last good picture current.
  std::swap(s->m_pCurrentIndex, s->m_pPreviousIndex);
  const uint8_t* previous = s->m_pPreviousIndex.get();
  uint8_t* current = s->m_pCurrentIndex.get();
  const int64_t picture = int64_t(width) * height;
  for (int32_t i = 0; i < blocks; ++i) {
    const int32_t v = s->m_pBlockVectors[i];
    const int64_t at = int64_t(i / across) * 4 * width + int64_t(i % across) * 4;
    // Codes count through the vectors, then the raw blocks, then the packed ones. With m = 10, r =
    // 4 and p = 6, code 12 is raw block 2, code 15 is packed block 1 and code 20 fails the frame.
    if (v < m) {
      const int32_t offset = s->m_pMotionOffsets[v];
      const int64_t from = at + offset;
      if (offset == INT32_MIN || from < 0 || from + 3 * int64_t(width) + 4 > picture) {
        std::swap(s->m_pCurrentIndex, s->m_pPreviousIndex);
        return false;
      }
      copy_block(current + at, previous + from, width, width);
    } else if (v - m < r + p) {
      copy_block(current + at, table + size_t(v - m) * 16, width, 4);
    } else {
      std::swap(s->m_pCurrentIndex, s->m_pPreviousIndex);
      return false;
    }
  }
  return true;
}

void build_palette_pixels(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  const MOVIE_PIXEL_FORMAT& f = c->m_Format;
  // Keeps the top bits of a colour part and moves them into place: 200 with 5 bits and shift 11
  // becomes 25, then 0xC800. The clamps keep both shift counts in the range C++ defines.
  auto part = [](uint8_t v, int32_t bits, int32_t shift) {
    return (uint32_t(v) >> (8 - std::clamp(bits, 0, 8))) << std::clamp(shift, 0, 31);
  };
  const bool wide = c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = c->m_Palette[i];
    const uint32_t pixel = part(rgb[0], f.m_RedBits, f.m_RedShift) | part(rgb[1], f.m_GreenBits, f.m_GreenShift) |
                           part(rgb[2], f.m_BlueBits, f.m_BlueShift);
    // Double width puts the 16-bit pixel in both halves, 0xC800 becoming 0xC800C800, so one 32-bit
    // store draws two pixels.
    c->m_PackedPixels[i] = wide ? pixel + pixel * 65536 : pixel;
  }
}

void put_index_picture(MOVIE_STREAM* s, uint8_t* target, int32_t pitch) {
  const MOVIE_CONTROL* c = s->m_pControl;
  const uint8_t* index = s->m_pCurrentIndex.get();
  const int32_t width = s->m_IndexWidth, height = s->m_IndexHeight;
  if (!index) return;
  const bool wide = c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH;
  const uint32_t* packed = c->m_PackedPixels;
  if (c->m_Format.m_TotalBits == 8) {
    if (wide) {
      // Every index twice; the rows follow each other without a gap.
      const size_t pixels = size_t(width) * size_t(height);
      for (size_t i = 0; i < pixels; ++i) target[2 * i] = target[2 * i + 1] = index[i];
      return;
    }
    for (int32_t y = 0; y < height; ++y) std::memcpy(target + size_t(y) * (pitch & ~3), index + size_t(y) * width, size_t(width));
    return;
  }
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = index + size_t(y) * width;
    uint8_t* row = target + size_t(y) * pitch;
    if (wide) {
      auto* out = reinterpret_cast<uint32_t*>(row);
      // Steps of eight need a width divisible by 8, which key_size_allowed demands; a width of 12
      // would write 16 pixels.
      for (int32_t x = 0; x < width; x += 8)
        for (int k = 0; k < 8; ++k) out[x + k] = packed[in[x + k]];
    } else {
      auto* out = reinterpret_cast<uint16_t*>(row);
      for (int32_t x = 0; x < width; x += 8)
        for (int k = 0; k < 8; ++k) out[x + k] = uint16_t(packed[in[x + k]]);
    }
  }
}
