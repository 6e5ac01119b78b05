// Font handles: checking a font chunk, the cached widths, measuring text.
#include <new>

#include "engine/data/byte_order.h"
#include "engine/memory/memory.h"
#include "engine/gfx/text/text.h"

namespace {

// Checks a font chunk in full once, then wraps it in a handle that owns the bytes and caches the
// glyph widths for measuring strings. glyph_width and font_height read the chunk directly and rely
// on font_data_valid having passed, which make_text_font sees to before it fills the cache.
constexpr uint32_t HEADER_SIZE = 16;

uint32_t glyph_count(const uint8_t* bytes) { return bytes[4]; }

}  // namespace

bool font_data_valid(const uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < HEADER_SIZE) return false;
  const uint32_t count = glyph_count(bytes);
  const int32_t height = ves::read_le32s(bytes + 8);
  if (height < 0) return false;
  if (uint64_t(HEADER_SIZE) + 4u * uint64_t(count) > size) return false;
  for (uint32_t n = 0; n < count; ++n) {
    const uint64_t offset = ves::read_le32(bytes + HEADER_SIZE + 4 * n);
    // The width word must lie inside the chunk before it is read. The 64-bit sum keeps an offset
    // near 2^32 from wrapping past the test.
    if (offset + 4 > size) return false;
    const uint32_t width = ves::read_le32(bytes + offset);
    // A larger width would be cut off in the uint16_t cache of TEXT_FONT.
    if (width > 0xFFFF) return false;
    if (offset + 4 + uint64_t(width) * uint64_t(height) > size) return false;
  }
  return true;
}

TEXT_FONT* make_text_font(const FONT_DATA& font) {
  if (!font_data_valid(font.m_pBytes, font.m_Size)) return nullptr;
  void* memory = mem_try_alloc(sizeof(TEXT_FONT));
  if (memory == nullptr) return nullptr;
  TEXT_FONT* handle = new (memory) TEXT_FONT;
  handle->m_Font = font;
  for (uint32_t c = 0; c < 256; ++c) handle->m_Widths[c] = uint16_t(glyph_width(&font, c));
  return handle;
}

void free_text_font(TEXT_FONT* font) {
  if (font == nullptr) return;
  // The pointer to the bytes lives in the handle, so they are freed before it.
  mem_free(font->m_Font.m_pBytes);
  font->~TEXT_FONT();
  mem_free(font);
}

uint32_t glyph_width(const FONT_DATA* font, uint32_t n) {
  if (n >= glyph_count(font->m_pBytes)) return 0;
  return ves::read_le32(font->m_pBytes + ves::read_le32(font->m_pBytes + HEADER_SIZE + 4 * n));
}

int32_t font_height(const FONT_DATA* font) { return ves::read_le32s(font->m_pBytes + 8); }

int32_t text_width(const TEXT_FONT* font, const char* text) {
  int64_t width = 0;
  // char may be signed; the cast keeps bytes above 127 from giving a negative index.
  for (const char* p = text; *p != '\0'; ++p) width += font->m_Widths[uint8_t(*p)];
  return width > INT32_MAX ? INT32_MAX : int32_t(width);
}
