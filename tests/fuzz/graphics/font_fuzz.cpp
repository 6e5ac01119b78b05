// A font from arbitrary bytes: made into a handle, then text drawn and wrapped
// with it. The first two bytes choose the wrap width and the line limit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/gfx/text/text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t width = int32_t(data[0]) - 8;
  const int32_t limit = int32_t(data[1] % 8) - 1;
  data += 2;
  size -= 2;

  auto* bytes = static_cast<uint8_t*>(mem_alloc(size ? size : 1));
  if (size) std::memcpy(bytes, data, size);
  TEXT_FONT* font = make_text_font(FONT_DATA{bytes, uint32_t(size)});
  if (font == nullptr) {
    mem_free(bytes);
    return 0;
  }

  std::vector<uint8_t> pixels(64 * 48);
  GFX_BITMAP bitmap{pixels.data(), 63, 47};
  CANVAS canvas{&bitmap, -5, -3, 70, 40};
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(255 - i);

  // Every character code, then a text with spaces, hyphens and breaks.
  char all[256];
  for (int i = 0; i < 255; ++i) all[i] = char(i + 1);
  all[255] = '\0';
  const char text[] = "Dock at Ost-Vira \xFE\xFE pay 1,200 credits-or-else and go";
  draw_text(&canvas, 10, 2, font, all, map, ALIGN_CENTRE);
  draw_number(&canvas, 60, 20, font, -2147483647 - 1, nullptr, ALIGN_RIGHT);
  draw_wrapped_text(&canvas, -2, 0, font, text, map, width, 3, limit);
  draw_wrapped_text(&canvas, 0, 0, font, all, nullptr, width, 1, limit);
  draw_log.m_Count = 0;
  free_text_font(font);
  return 0;
}
