// vdata text NAME TEXT FILE.png: draws a text with a font chunk into a PNG.
// Glyph values are shown as greys from black (0) to white (the font's
// highest value); lines of TEXT are split at newlines and at the two
// characters \n.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/memory/memory.h"
#include "engine/gfx/text/text.h"
#include "tools/vdata/data_names.h"
#include "tools/common/png_image.h"
#include "tools/vdata/vdata_command.h"

namespace {

constexpr int32_t MARGIN = 2;

// UTF-8 (as a shell passes it) to the fonts' Latin-1; other bytes as they are.
std::string to_latin1(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const uint8_t c = uint8_t(in[i]);
    // The lead bytes C2 and C3 cover exactly U+0080 to U+00FF. For C3 A9 the low two bits of the
    // lead give C0 and the low six of the next byte give 29, together E9. The length test keeps a
    // lead byte at the very end from reading past the string.
    if ((c == 0xC2 || c == 0xC3) && i + 1 < in.size() && (uint8_t(in[i + 1]) & 0xC0) == 0x80) {
      out += char(((c & 0x03) << 6) | (uint8_t(in[i + 1]) & 0x3F));
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

int run_text(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vdata text NAME TEXT FILE.png\n");
    return 2;
  }
  std::string error;
  auto bytes = ves::tools::load_data(argv[1], &error);
  if (!bytes) {
    std::fprintf(stderr, "vdata text: %s\n", error.c_str());
    return 1;
  }
  if (!font_data_valid(bytes->data(), uint32_t(bytes->size()))) {
    std::fprintf(stderr, "vdata text: %s is not a font\n", argv[1]);
    return 1;
  }

  // The font is built on a copy from mem_alloc, not on the vector's storage. data_memory() comes
  // ahead of that first allocation, and mem_shutdown() follows once the font is freed.
  ves::tools::data_memory();
  auto* copy = static_cast<uint8_t*>(mem_alloc(bytes->size()));
  std::memcpy(copy, bytes->data(), bytes->size());
  TEXT_FONT* font = make_text_font(FONT_DATA{copy, uint32_t(bytes->size())});

  std::vector<std::string> lines;
  std::string text;
  for (const char* p = argv[2]; *p != '\0'; ++p) {
    // Looking at p[1] is within bounds even on the last character, where it is the terminating
    // zero; a lone backslash at the end is kept.
    if (p[0] == '\\' && p[1] == 'n') {
      text += '\n';
      ++p;
    } else {
      text += *p;
    }
  }
  text = to_latin1(text);
  // Runs at least once, so an empty text gives one empty line and a trailing newline adds an empty
  // last line. On the last line end is npos and substr stops at the end of the text.
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const int32_t height = font_height(&font->m_Font);
  int32_t width = 0;
  for (const std::string& line : lines) width = std::max(width, text_width(font, line.c_str()));

  ves::tools::IndexedImage image;
  image.width = width + 2 * MARGIN;
  // At least one row between the margins, even if the font's height is 0.
  image.height = std::max<int32_t>(height * int32_t(lines.size()), 1) + 2 * MARGIN;
  image.pixels.assign(size_t(image.width) * size_t(image.height), 0);
  // The bitmap and the canvas take the last valid column and row, not the sizes, hence the - 1.
  GFX_BITMAP bitmap{image.pixels.data(), image.width - 1, image.height - 1};
  CANVAS canvas{&bitmap, 0, 0, image.width - 1, image.height - 1};
  for (size_t i = 0; i < lines.size(); ++i)
    draw_text(&canvas, MARGIN, MARGIN + int32_t(i) * height, font, lines[i].c_str(), nullptr, ALIGN_LEFT);

  // Greys up to the font's highest glyph value.
  uint8_t top = 1;
  const uint8_t* font_bytes = font->m_Font.m_pBytes;
  for (uint32_t c = 0; c < 256; ++c) {
    const uint32_t w = glyph_width(&font->m_Font, c);
    // A glyph without pixels must be skipped: max_element on an empty range returns its end, which
    // must not be read.
    if (w == 0 || height == 0) continue;
    // The offsets are 32-bit little-endian values from byte 16 on, one per character, counted from
    // the start of the font. Character 65 has its own at 16 + 260 = 276. The pixels begin 4 bytes
    // into the glyph.
    const uint8_t* px = font_bytes + ves::read_le32(font_bytes + 16 + 4 * c) + 4;
    top = std::max(top, *std::max_element(px, px + size_t(w) * size_t(height)));
  }
  ves::tools::Palette6 palette{};
  for (int i = 0; i < 256; ++i) {
    // Palette entries run from 0 to 63. With top 4, value 2 becomes 2 * 63 / 4 = 31 and values
    // from 4 up become 63. Because top starts at 1, this never divides by zero.
    const uint8_t grey = uint8_t(std::min(i, int(top)) * 63 / top);
    palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = grey;
  }
  // font_bytes points into the font's data, so the scan for top has to be finished before this.
  // The image keeps its own pixels and can still be written afterwards.
  free_text_font(font);
  mem_shutdown();

  if (!ves::tools::write_png_indexed(argv[3], image, palette, &error)) {
    std::fprintf(stderr, "vdata text: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d x %d pixels, %zu line%s\n", argv[3], image.width, image.height, lines.size(),
              lines.size() == 1 ? "" : "s");
  return 0;
}

}  // namespace

VDATA_COMMAND(text, "text", "NAME TEXT FILE.png", run_text);
