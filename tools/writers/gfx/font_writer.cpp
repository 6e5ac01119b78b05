/*
 * Builds font chunks from glyph images, and makes those images by rendering a TrueType face
 * through FreeType. render_font_glyphs turns each printable code into an indexed image of fixed
 * height, write_font packs the images behind a table of offsets, and render_font joins the two.
 * demo_font first searches the system's font directories for its face, then takes the same path,
 * but exits the program where the others return an empty result.
 */
#include "tools/writers/gfx/font_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/data/byte_order.h"

namespace ves::tools {

Bytes write_font(int32_t height, const std::vector<FontGlyph>& glyphs) {
  const size_t count = std::min<size_t>(glyphs.size(), 255);
  // A 16-byte header and one 4-byte offset per glyph come first, so with 255 glyphs the first
  // record starts at byte 1036. Header bytes not set below stay zero.
  Bytes out(16 + 4 * count, 0);
  out[4] = uint8_t(count);
  write_le32(out.data() + 8, uint32_t(height));
  std::map<std::pair<uint32_t, std::vector<uint8_t>>, uint32_t> written;
  for (size_t n = 0; n < count; ++n) {
    const FontGlyph& g = glyphs[n];
    auto key = std::make_pair(g.width, g.pixels);
    auto it = written.find(key);
    if (it == written.end()) {
      // The record starts at the present end of the chunk. Its width is written after the resize,
      // through a fresh data(), because growing the vector may move its buffer.
      const uint32_t offset = uint32_t(out.size());
      out.resize(out.size() + 4);
      write_le32(out.data() + offset, g.width);
      out.insert(out.end(), g.pixels.begin(), g.pixels.end());
      it = written.emplace(std::move(key), offset).first;
    }
    write_le32(out.data() + 16 + 4 * n, it->second);
  }
  return out;
}

namespace {

struct FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library, so it is released first. The null checks cover the early
  // returns that leave either one unopened.
  ~FreeType() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Rows above and below the baseline at a pixel size.
void line_extent(FT_Face face, int32_t& above, int32_t& below) {
  // FreeType gives these metrics in 1/64 pixel, the descender negative below the baseline. Both
  // are rounded up: a descender of -200 gives 263 >> 6 = 4 rows.
  above = int32_t((face->size->metrics.ascender + 63) >> 6);
  below = int32_t((-face->size->metrics.descender + 63) >> 6);
}

bool printable(uint32_t code) { return (code >= 32 && code < 127) || code >= 160; }

}  // namespace

std::optional<std::vector<FontGlyph>> render_font_glyphs(const std::string& font_file, const FontRender& how) {
  if (how.height < 1 || how.levels < 1 || how.levels > 254) return std::nullopt;
  FreeType ft;
  if (FT_Init_FreeType(&ft.library) != 0) return std::nullopt;
  if (FT_New_Face(ft.library, font_file.c_str(), 0, &ft.face) != 0) return std::nullopt;
  FT_Face face = ft.face;

  // The largest pixel size whose ascent and descent fit the height.
  int32_t above = 0, below = 0;
  // Counting down makes the first fit the largest, and the break leaves the face set to that size
  // for the rendering below. If none fits, size 1 stays in force and the clipping cuts what sticks
  // out.
  for (int32_t size = how.height; size >= 1; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) return std::nullopt;
    line_extent(face, above, below);
    if (above + below <= how.height) break;
  }
  // Spare rows are split, an odd one going below: height 12 with 9 above and 2 below puts the
  // baseline at 9.
  const int32_t baseline = above + (how.height - above - below) / 2;

  std::vector<FontGlyph> glyphs(std::min<uint32_t>(how.glyphs, 255));
  for (uint32_t code = 0; code < glyphs.size(); ++code) {
    if (!printable(code)) continue;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    FontGlyph& g = glyphs[code];
    g.width = uint32_t(std::max<FT_Pos>((slot->advance.x + 32) >> 6, 0));
    g.pixels.assign(size_t(g.width) * size_t(how.height), 0);
    const FT_Bitmap& bm = slot->bitmap;
    for (uint32_t row = 0; row < bm.rows; ++row) {
      const int32_t y = baseline - slot->bitmap_top + int32_t(row);
      if (y < 0 || y >= how.height) continue;
      for (uint32_t col = 0; col < bm.width; ++col) {
        const int32_t x = slot->bitmap_left + int32_t(col);
        if (x < 0 || x >= int32_t(g.width)) continue;
        const uint32_t cover = bm.buffer[row * bm.pitch + col];
        uint8_t& px = g.pixels[size_t(y) * g.width + size_t(x)];
        // Coverage 0-255 is scaled to 0..levels and rounded to nearest: with 4 levels, 31 gives 0,
        // 32 gives 1 and 128 gives 2.
        px = std::max<uint8_t>(px, uint8_t((cover * uint32_t(how.levels) + 127) / 255));
      }
    }
  }
  return glyphs;
}

std::optional<Bytes> render_font(const std::string& font_file, const FontRender& how) {
  auto glyphs = render_font_glyphs(font_file, how);
  if (!glyphs) return std::nullopt;
  return write_font(how.height, *glyphs);
}

std::string find_system_font(const std::string& file_name) {
  namespace fs = std::filesystem;
  std::vector<fs::path> roots;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) roots.emplace_back(fs::path(home) / "fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.emplace_back(fs::path(home) / ".local/share/fonts");
    roots.emplace_back(fs::path(home) / ".fonts");
  }
  std::string dirs = "/usr/local/share:/usr/share";
  // The standard pair stays in the search even when the variable is set, but after its
  // directories; the first match wins.
  if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg && *xdg) dirs = std::string(xdg) + ":" + dirs;
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) roots.emplace_back(fs::path(dirs.substr(start, end - start)) / "fonts");
    start = end + 1;
  }
  for (const fs::path& root : roots) {
    // The error_code overloads report a failure without throwing. An error ends the walk of this
    // root, and the search goes on with the next.
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         it != end && !ec; it.increment(ec)) {
      if (it->path().filename() == file_name && it->is_regular_file(ec)) return it->path().string();
    }
  }
  return {};
}

Bytes demo_font(int32_t height, bool bold, int32_t levels) {
  const char* face = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const std::string path = find_system_font(face);
  std::optional<Bytes> font;
  if (!path.empty()) font = render_font(path, FontRender{height, levels, 255});
  if (!font) {
    std::fprintf(stderr, "font writer: cannot read the font %s (Debian package fonts-dejavu-core)\n", face);
    std::exit(1);
  }
  return *font;
}

}  // namespace ves::tools
