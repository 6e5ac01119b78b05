/*
 * Turns pixels into a stream of variable-width codes, and reorders rows for interlaced images. The
 * encoder extends the current string while the table knows it, then writes its code and starts
 * again at the pixel that did not fit.
 */
#include "tools/writers/packing/lzw_writer.h"

#include <cstddef>
#include <unordered_map>

namespace ves::tools {

namespace {

struct BIT_WRITER {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  void put(int code, int width) {
    // Fewer than 8 bits stay pending between calls, so a 12-bit code brings the count to 19 at
    // most.
    bits |= uint32_t(code) << count;
    count += width;
    while (count >= 8) {
      out.push_back(uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  void flush() {
    if (count > 0) out.push_back(uint8_t(bits));
    count = 0;
  }
};

}  // namespace

std::vector<uint8_t> lzw_encode(const std::vector<uint8_t>& pixels, int min_code_size) {
  const int clear = 1 << min_code_size, end = clear + 1;
  BIT_WRITER w;
  std::unordered_map<uint32_t, int> table;  // (prefix code << 8 | byte) -> code
  int width = min_code_size + 1, next = clear + 2;
  w.put(clear, width);
  int current = -1;
  for (uint8_t p : pixels) {
    if (current < 0) {
      current = p;
      continue;
    }
    uint32_t key = uint32_t(current) << 8 | p;
    auto found = table.find(key);
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    // With min_code_size 2, pixels 1 1 1 give the 3-bit codes 4, 1, 6, 5, which pack into bytes
    // 0x8C 0x0B.
    w.put(current, width);
    if (next < 4096) {
      table[key] = next++;
      // At width 3, handing out code 8 makes next 9, and the width becomes 4 before code 8 can be
      // written.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      // The clear code still has the old width; the reset applies from the following code.
      w.put(clear, width);
      table.clear();
      width = min_code_size + 1;
      next = clear + 2;
    }
    current = p;
  }
  if (current >= 0) {
    w.put(current, width);
    // The decoder adds an entry for this code too, which may widen the end code.
    if (next < 4096 && ++next > (1 << width) && width < 12) ++width;
  }
  w.put(end, width);
  w.flush();
  return w.out;
}

std::vector<uint8_t> interlace_rows(const std::vector<uint8_t>& image, int width, int height) {
  std::vector<uint8_t> out;
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass])
      out.insert(out.end(), image.begin() + size_t(y) * width, image.begin() + size_t(y + 1) * width);
  return out;
}

}  // namespace ves::tools
