/*
 * Turns a run of pictures and a sound track into the bytes of one movie. encode_movie walks the
 * frames once, gets each payload from the DCT encoder or from the palette encoders here, and hands
 * it to a MovieWriter, followed by the sound for that frame's time. DeltaEncoder keeps the last
 * picture and its block vectors between calls, so key must run before the first delta and again
 * whenever a delta gives nothing and a key frame is written instead. Within a delta, blocks are
 * first sorted into three lists and numbered only afterwards, because the lists share one index
 * space.
 */
#include "tools/writers/movie/movie_frames.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/writers/packing/lz_pack.h"
#include "tools/writers/movie/movie_writer.h"

namespace ves::tools {

namespace {

// With 4096 entries the highest index is 4095, the last that fits 12 bits.
constexpr int32_t MAX_TABLE = 4096;  // 12-bit block vectors
// Each component is stored as 10 bits of two's complement, which reach 511 upwards; a larger one
// would wrap to another offset under the 0x3FF mask.
constexpr int32_t MOTION_LIMIT = 511;

using Block = std::array<uint8_t, 16>;

// The rows are packed back to back, so a pixel sits at row * 4 + column. The caller keeps x + 4
// and y + 4 inside the picture; nothing is checked here.
Block block_at(const IndexedImage& p, int32_t x, int32_t y) {
  Block b;
  for (int row = 0; row < 4; ++row) std::memcpy(&b[size_t(row) * 4], &p.pixels[size_t(y + row) * p.width + x], 4);
  return b;
}

bool same_block(const IndexedImage& a, int32_t ax, int32_t ay, const Block& b) {
  for (int row = 0; row < 4; ++row)
    if (std::memcmp(&a.pixels[size_t(ay + row) * a.width + ax], &b[size_t(row) * 4], 4) != 0) return false;
  return true;
}

// Little-endian bit stream, first bit lowest.
class BitWriter {
 public:
  // A new byte is started whenever m_Bit is back at 0. Putting 5 in 3 bits into an empty stream
  // gives the byte 0x05, and a 1 in 1 bit after it makes that 0x0D.
  void put(uint32_t value, int32_t bits) {
    for (int32_t i = 0; i < bits; ++i) {
      if (m_Bit == 0) m_Bytes.push_back(0);
      m_Bytes.back() |= uint8_t(((value >> i) & 1) << m_Bit);
      m_Bit = (m_Bit + 1) & 7;
    }
  }
  // Zero bytes fill the stream up to a multiple of pad_to: one motion vector is 20 bits, so 3
  // bytes, and becomes 4 with pad_to 4.
  Bytes take(size_t pad_to) {
    while (m_Bytes.size() % pad_to) m_Bytes.push_back(0);
    return std::move(m_Bytes);
  }

 private:
  Bytes m_Bytes;
  int32_t m_Bit = 0;
};

struct Vector {
  int32_t dx, dy;
  // A strict order over both components, needed for use as a map key.
  bool operator<(const Vector& o) const { return dx != o.dx ? dx < o.dx : dy < o.dy; }
  bool operator==(const Vector&) const = default;
};

// Distinct colours of a block, counted up to 5.
int distinct_colours(const Block& block) {
  uint8_t seen[4];
  int n = 0;
  for (uint8_t c : block) {
    if (std::find(seen, seen + std::min(n, 4), c) != seen + std::min(n, 4)) continue;
    // A fifth colour already rules out packing, so the rest of the block need not be looked at.
    // This also keeps n within the four places of seen.
    if (n == 4) return 5;
    seen[n++] = c;
  }
  return n;
}

}  // namespace

Bytes encode_key_frame(const IndexedImage& picture, const MoviePalette& palette) {
  // These sizes also let the 4x4 blocks of the delta frames cover the picture with nothing left
  // over.
  if (picture.width % 8 || picture.height % 4 || palette.size() > 256) std::abort();  // programming errors
  ByteWriter out;
  out.le16(uint32_t(picture.width)).le16(uint32_t(picture.height)).le16(0).le16(uint32_t(palette.size())).le32(0);
  for (size_t i = 0; i < palette.size(); ++i) {
    if (i == 0)
      out.fill(3, 0);
    else
      out.bytes(palette[i].data(), 3);
  }
  out.bytes(lz_pack(picture.pixels));
  return out.take();
}

// A search of 8 gives 17 * 17 - 1 = 288 offsets. (0, 0) is left out because delta tries it ahead
// of all others.
DeltaEncoder::DeltaEncoder(int32_t search) {
  for (int32_t dy = -search; dy <= search; ++dy)
    for (int32_t dx = -search; dx <= search; ++dx)
      if (dx || dy) m_Offsets.emplace_back(dx, dy);
  // Nearest first; of equal distance, the smaller vertical move.
  std::sort(m_Offsets.begin(), m_Offsets.end(), [](const auto& a, const auto& b) {
    const int32_t da = a.first * a.first + a.second * a.second, db = b.first * b.first + b.second * b.second;
    if (da != db) return da < db;
    if (std::abs(a.second) != std::abs(b.second)) return std::abs(a.second) < std::abs(b.second);
    // Mirrored offsets such as (-1, 0) and (1, 0) tie on both tests above. This last one makes the
    // order total, so the choice of vectors does not depend on how std::sort treats equals.
    return a < b;
  });
}

void DeltaEncoder::key(const IndexedImage& picture) {
  m_Previous = picture;
  // One entry a block. An unchanged picture after the key frame gives index 0 everywhere, equals
  // this list and so needs no block vectors in its delta.
  m_Vectors.assign(size_t(picture.width / 4) * size_t(picture.height / 4), 0);
}

std::optional<Bytes> DeltaEncoder::delta(const IndexedImage& next, DELTA_STATS* stats) {
  const IndexedImage& prev = m_Previous;
  if (next.width != prev.width || next.height != prev.height) std::abort();  // a programming error
  const int32_t across = next.width / 4, down = next.height / 4;

  std::vector<Vector> motion;                 // in table order
  std::map<Vector, int32_t> motion_index;
  std::vector<Vector> recent;                 // vectors met lately, newest first
  // Keyed by content, so equal blocks share one stored entry.
  std::map<Block, int32_t> raw_index, packed_index;
  std::vector<Block> raw, packed;
  // Per block: 0 motion, 1 raw, 2 packed, with the index in its list.
  std::vector<std::pair<int, int32_t>> choice(size_t(across) * size_t(down));

  // The whole 4x4 source must lie inside the previous picture, since same_block reads it without a
  // check.
  auto fits = [&](int32_t x, int32_t y, const Vector& v) {
    const int32_t sx = x + v.dx, sy = y + v.dy;
    return sx >= 0 && sy >= 0 && sx + 4 <= prev.width && sy + 4 <= prev.height;
  };
  auto use_motion = [&](const Vector& v) {
    auto [it, added] = motion_index.emplace(v, int32_t(motion.size()));
    if (added) motion.push_back(v);
    // The vector moves to the front instead of being listed twice, so the eight places hold
    // different vectors.
    recent.erase(std::remove(recent.begin(), recent.end(), v), recent.end());
    recent.insert(recent.begin(), v);
    if (recent.size() > 8) recent.pop_back();
    return it->second;
  };

  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      const int32_t x = bx * 4, y = by * 4;
      const Block want = block_at(next, x, y);
      auto& pick = choice[size_t(by) * across + bx];
      std::optional<Vector> found;
      auto try_vector = [&](const Vector& v) {
        if (!found && fits(x, y, v) && same_block(prev, x + v.dx, y + v.dy, want)) found = v;
      };
      try_vector({0, 0});
      // These vectors are already in the motion table, so a match here adds no entry, while the
      // full search might find a new vector. The list is changed only by use_motion, after this
      // loop has ended.
      for (const Vector& v : recent) try_vector(v);
      for (size_t k = 0; k < m_Offsets.size() && !found; ++k) try_vector({m_Offsets[k].first, m_Offsets[k].second});
      // A search wider than the limit can find vectors that do not fit their fields; such a block
      // is stored instead.
      if (found && std::abs(found->dx) <= MOTION_LIMIT && std::abs(found->dy) <= MOTION_LIMIT) {
        pick = {0, use_motion(*found)};
        continue;
      }
      // Up to four colours fit a packed block of 8 bytes (four colours and sixteen 2-bit
      // selectors); a raw block takes 16.
      const int n = distinct_colours(want);
      auto& index = n <= 4 ? packed_index : raw_index;
      auto& list = n <= 4 ? packed : raw;
      auto [it, added] = index.emplace(want, int32_t(list.size()));
      if (added) list.push_back(want);
      pick = {n <= 4 ? 2 : 1, it->second};
    }

  const int32_t m = int32_t(motion.size()), r = int32_t(raw.size()), p = int32_t(packed.size());
  // Neither m_Vectors nor m_Previous has changed yet, so the encoder still matches the last frame
  // it gave.
  if (m + r + p > MAX_TABLE) return std::nullopt;
  std::vector<int32_t> vectors(choice.size());
  // Motion entries come first, then raw, then packed. With m = 3 and r = 2, the first packed block
  // is number 5.
  for (size_t i = 0; i < choice.size(); ++i)
    vectors[i] = choice[i].first == 0 ? choice[i].second : choice[i].first == 1 ? m + choice[i].second : m + r + choice[i].second;
  int32_t b = 0;
  if (vectors != m_Vectors) {
    const int32_t top = *std::max_element(vectors.begin(), vectors.end());
    // The width follows the highest index in use: 5 takes 3 bits. If every index is 0 the bit
    // width would be 0, which in the header means that the old vectors stay, so at least 1 is
    // written.
    b = std::max<int32_t>(1, int32_t(std::bit_width(uint32_t(top))));
    m_Vectors = vectors;
  }

  ByteWriter out;
  out.le16(uint32_t(m)).le16(uint32_t(r)).le16(uint32_t(p)).le16(uint32_t(b)).le32(0);
  BitWriter fields;
  for (const Vector& v : motion) {
    // The mask keeps the low ten bits of the two's complement: -3 becomes 0x3FD.
    fields.put(uint32_t(v.dx) & 0x3FF, 10);
    fields.put(uint32_t(v.dy) & 0x3FF, 10);
  }
  if (m) out.bytes(fields.take(4));
  for (const Block& block : raw) out.bytes(block.data(), 16);
  for (const Block& block : packed) {
    uint8_t c[4] = {};
    int n = 0;
    uint32_t selector = 0;
    // Colours are numbered as they first appear, and pixel 0 takes the top two bits. A block that
    // starts A, B and is A from there on gives the selector 0x10000000. Only blocks of at most
    // four colours reach this list, so c cannot overflow; places without a colour stay 0.
    for (int k = 0; k < 16; ++k) {
      int at = int(std::find(c, c + n, block[size_t(k)]) - c);
      if (at == n) c[n++] = block[size_t(k)];
      selector |= uint32_t(at) << (30 - 2 * k);
    }
    out.bytes(c, 4).le32(selector);
  }
  if (b) {
    BitWriter bits;
    for (int32_t v : vectors) bits.put(uint32_t(v), b);
    out.bytes(bits.take(1));
  }
  if (stats) {
    int32_t moved = 0;
    // Blocks that stand still count too, as they use the vector (0, 0).
    for (const auto& c : choice) moved += c.first == 0;
    *stats = DELTA_STATS{m, r, p, b, moved};
  }
  // prev refers to m_Previous, so this has to wait until nothing reads the old picture any more.
  m_Previous = next;
  return out.take();
}

Bytes encode_movie(const MOVIE_SOURCE& source, MOVIE_STATS* stats) {
  MOVIE_STATS st;
  MovieWriter w;
  const bool sound = !source.m_Sound.empty();
  // ima_sound packs both channels into each byte, so codec 10 is declared stereo whatever
  // m_Channels says.
  const int32_t channels = source.m_Codec == 10 ? 2 : source.m_Channels;
  if (sound) {
    if (source.m_FixedHeader)
      w.fixed_sound();
    else
      w.sound_header(movie_sound_format(source.m_Rate, channels, source.m_Codec));
  }
  const bool dct = source.m_Video == 3 || source.m_Video == 4;
  DeltaEncoder delta;
  DctEncoder dct_encoder({source.m_Video, source.m_Quality, source.m_Studio});
  const int64_t sound_frames = int64_t(source.m_Sound.size() / 2);
  const size_t frames = dct ? source.m_Pictures.size() : source.m_Frames.size();
  std::vector<int16_t> chunk;
  int64_t sound_at = 0;  // frames of sound written
  for (size_t f = 0; f < frames; ++f) {
    const size_t before = w.bytes().size();
    // The test for a positive m_KeyEvery also guards the remainder against a division by zero.
    const bool key_due = f == 0 || (source.m_KeyEvery > 0 && f % size_t(source.m_KeyEvery) == 0);
    if (dct) {
      if (key_due) dct_encoder.key();
      w.dct_frame(source.m_Video, dct_encoder.frame(source.m_Pictures[f]));
      ++st.m_DctFrames;
    } else {
      const IndexedImage& picture = source.m_Frames[f];
      std::optional<Bytes> d;
      // Left empty on a due key frame, and also when the delta's table would be too large; both
      // lead to the key frame below.
      if (!key_due) d = delta.delta(picture);
      if (d) {
        w.delta_frame(*d);
        ++st.m_DeltaFrames;
      } else {
        w.key_frame(encode_key_frame(picture, source.m_Palette));
        // Without this the next delta would be searched in a picture older than the key frame just
        // written.
        delta.key(picture);
        ++st.m_KeyFrames;
      }
    }
    st.m_VideoBytes += w.bytes().size() - before;
    if (!sound) continue;
    // Counted from the start of the movie, so rounding does not add up: 22050 Hz at 12 frames a
    // second ends the first chunks at 1837 and 3675.
    int64_t to = int64_t(f + 1) * source.m_Rate / source.m_Fps;
    // Predictive blocks hold 28 frames: chunks end on whole blocks.
    if (source.m_Codec == 7) to -= to % 28;
    const int64_t from = sound_at;
    sound_at = std::max(to, from);
    // Starts as silence, so chunks keep their length after the sound has run out. Sound that lasts
    // beyond the last picture is not written.
    chunk.assign(size_t(sound_at - from) * 2, 0);
    for (int64_t i = from; i < sound_at && i < sound_frames; ++i) {
      chunk[size_t(i - from) * 2] = source.m_Sound[size_t(i) * 2];
      chunk[size_t(i - from) * 2 + 1] = source.m_Sound[size_t(i) * 2 + 1];
    }
    const size_t at = w.bytes().size();
    const size_t n = chunk.size() / 2;
    if (source.m_Codec == 0)
      w.pcm_sound(chunk.data(), n, channels);
    else if (source.m_Codec == 7)
      w.predictive_sound(chunk.data(), n, channels);
    else
      w.ima_sound(chunk.data(), n);
    st.m_SoundBytes += w.bytes().size() - at;
  }
  w.end();
  if (stats) *stats = st;
  return w.take();
}

}  // namespace ves::tools
