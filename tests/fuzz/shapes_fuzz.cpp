// Arbitrary bytes as a shape set: a set that passes the load check is drawn
// whole, clipped and unclipped, by every drawer.
#include <cstdint>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes.h"

namespace {

constexpr int32_t WIDTH = 64, HEIGHT = 48;
constexpr uint32_t MAX_DRAWN = 64;
constexpr size_t SCRATCH = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!shape_set_problem(data, size).empty()) return 0;
  static std::vector<uint8_t> pixels(WIDTH * HEIGHT);
  static std::vector<uint8_t> scratch(SCRATCH);
  for (int i = 0; i < 256; ++i) remap_table[i] = uint8_t(255 - i);
  GFX_BITMAP bitmap{pixels.data(), WIDTH - 1, HEIGHT - 1};
  const CANVAS whole{&bitmap, 0, 0, WIDTH - 1, HEIGHT - 1};
  const CANVAS part{&bitmap, 10, 7, 40, 30};
  const SHAPE_FILE* set = as_shape_file(data);
  const uint32_t count = ves::read_le32(data + 4);
  for (uint32_t n = 0; n < count && n < MAX_DRAWN; ++n) {
    const int32_t i = int32_t(n);
    if (!shape_entry_is_shape(data, size, i)) continue;
    // At the draw point that puts the box's top left corner at the origin
    // (wholly inside when it fits), and across every edge of a clip.
    const uint32_t offset = shape_offset(set, i);
    const int32_t left = int16_t(offset >> 16), top = int16_t(offset & 0xFFFF);
    const int32_t xs[] = {-left, -5, 30, -left - 3};
    const int32_t ys[] = {-top, -4, 20, -top + 2};
    for (int k = 0; k < 4; ++k) {
      for (const CANVAS* c : {&whole, &part}) {
        draw_shape(c, set, i, xs[k], ys[k]);
        draw_shape_remapped(c, set, i, xs[k], ys[k]);
        draw_shape_tinted(c, set, i, xs[k], ys[k]);
        draw_shape_shaded(c, set, i, xs[k], ys[k]);
      }
    }
    // Turned and stretched, with angles and scales taken from the data.
    const uint8_t* shape = shape_data(set, i);
    const int32_t angle = int32_t(ves::read_le32(shape)) % 7200;
    const int32_t scale = int32_t(ves::read_le32(shape + 4) % (4 << 16)) - (2 << 16);
    draw_shape_rotated(&part, set, i, 15, 12, scratch.data(), scratch.size(), angle, scale, 65536, n & 1);
    draw_shape_rotated(&whole, set, i, 20, 20, scratch.data(), scratch.size(), 450, 65536, -scale, 0);
  }
  draw_log.m_Count = 0;
  return 0;
}
