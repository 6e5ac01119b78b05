/*
 * Compresses bytes with zlib, either as a bare stream or behind a chunk header that records the
 * sizes before and after. A zlib failure aborts the program, so callers get no error value.
 */
#include "tools/writers/packing/deflate_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "engine/data/byte_order.h"
#include "engine/data/inflate_chunk.h"

namespace ves::tools {

std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data, int level, int window_bits) {
  // compress2 has no window parameter and uses 15 bits; other sizes need the longer deflateInit2
  // path below.
  if (window_bits == 15) {
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), uLong(data.size()), level) != Z_OK) std::abort();
    out.resize(size);
    return out;
  }
  z_stream z{};
  // The memory level shrinks with the window, from 7 at 14 bits to 2 at 9, and never drops below
  // 1, the least zlib accepts.
  if (deflateInit2(&z, level, Z_DEFLATED, window_bits, std::max(1, window_bits - 7), Z_DEFAULT_STRATEGY) != Z_OK)
    std::abort();
  std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  // deflateBound sized the output for the worst case, so a single Z_FINISH call must reach the end
  // of the stream.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> deflate_chunk(const std::vector<uint8_t>& data, int level, int window_bits) {
  std::vector<uint8_t> stream = zlib_compress(data, level, window_bits);
  std::vector<uint8_t> out(DEFLATE_HEADER_SIZE + stream.size());
  out[0] = 'D';
  out[1] = 'e';
  out[2] = 'f';
  out[3] = '!';
  write_le32(&out[4], uint32_t(data.size()));
  // This length counts the stream alone, without the header.
  write_le32(&out[8], uint32_t(stream.size()));
  std::copy(stream.begin(), stream.end(), out.begin() + DEFLATE_HEADER_SIZE);
  return out;
}

}  // namespace ves::tools
