// Arbitrary bytes as a shape set: a set that passes the check (keeping raw
// data entries, the looser one) is drawn by
// every drawer, every entry of it (palettes, out-of-range indices and all),
// clipped and unclipped. Only the entries the check found to be shapes may
// write anything, and nothing may be written outside the canvas.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/common/shape_set_memory.h"

namespace {

constexpr int32_t WIDTH = 64, HEIGHT = 48;
// Wide enough for the plain drawer's copies without branches (buffered or
// straight).
constexpr int32_t WIDE_WIDTH = 400, WIDE_HEIGHT = 40;
constexpr int32_t MAX_DRAWN = 64;
constexpr size_t SCRATCH = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ves::tools::ShapeSetMemory memory(data, size, SHAPE_SET_CHECK::KEEP_DATA);
  const SHAPE_FILE* set = memory.set();
  if (set == nullptr) return 0;
  static std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  static std::vector<uint8_t> scratch(SCRATCH);
  static std::vector<uint8_t> wide_pixels(WIDE_WIDTH * WIDE_HEIGHT);
  GFX_BITMAP wide_bitmap{wide_pixels.data(), WIDE_WIDTH - 1, WIDE_HEIGHT - 1};
  const CANVAS wide{&wide_bitmap, 0, 0, WIDE_WIDTH - 1, WIDE_HEIGHT - 1};
  for (int i = 0; i < 256; ++i) remap_table[i] = uint8_t(255 - i);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  const CANVAS whole{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  const CANVAS part{&bitmap, 10, 7, 40, 30};
  const int32_t count = int32_t(ves::read_le32(data + 4));
  for (int32_t n = -1; n <= count && n < MAX_DRAWN; ++n) {
    const bool drawable = shape_entry_is_shape(data, size, n);
    // At the draw point that puts the box's top left corner at the origin
    // (wholly inside when it fits), and across every edge of a clip.
    const uint32_t offset = drawable ? shape_offset(set, n) : 0;
    const int32_t left = int16_t(offset >> 16), top = int16_t(offset & 0xFFFF);
    const int32_t xs[] = {-left, -5, 30, -left - 3};
    const int32_t ys[] = {-top, -4, 20, -top + 2};
    for (int k = 0; k < 4; ++k) {
      for (const CANVAS* c : {&whole, &part}) {
        const int32_t rc[] = {draw_shape(c, set, n, xs[k], ys[k]), draw_shape_remapped(c, set, n, xs[k], ys[k]),
                              draw_shape_tinted(c, set, n, xs[k], ys[k]), draw_shape_shaded(c, set, n, xs[k], ys[k])};
        for (int32_t r : rc)
          if (!drawable && r != GFX_EMPTY_BITMAP) std::abort();
      }
    }
    if (draw_shape(&wide, set, n, -left, -top) != GFX_EMPTY_BITMAP && !drawable) std::abort();
    // Turned and stretched, with angles and scales taken from the data.
    // A raw data entry may be shorter than the 8 bytes read here.
    const uint8_t* entry = shape_entry_extent(data, size, n) >= 8 ? shape_data(set, n) : nullptr;
    const int32_t angle = entry ? int32_t(ves::read_le32(entry) % 7200) : 450;
    const int32_t scale = entry ? int32_t(ves::read_le32(entry + 4) % (4 << 16)) - (2 << 16) : 65536;
    draw_shape_rotated(&part, set, n, 15, 12, scratch.data(), scratch.size(), angle, scale, 65536, uint32_t(n) & 1);
    draw_shape_rotated(&whole, set, n, 20, 20, scratch.data(), scratch.size(), 450, 65536, -scale, 0);
  }
  draw_log.m_Count = 0;
  return 0;
}
