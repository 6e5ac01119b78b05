// PNG pictures as indexed 8-bit images (through libpng): paletted pictures
// keep their indices and palette; ordinary ones are mapped to the nearest
// colours of a given palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ves::tools {

// 256 entries of 6-bit r, g, b, as the game's files hold them.
using Palette6 = std::array<uint8_t, 768>;

struct IndexedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width x height, row by row

  uint8_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct PngRead {
  IndexedImage image;
  Palette6 palette{};  // a paletted picture's own palette (6-bit), else the one given
};

// Reads a PNG. A paletted picture keeps its indices and palette. Any other is
// mapped to the nearest colour among the first `colours` entries of
// `palette`; pixels with alpha below 128 become `transparent`. Without a
// palette only paletted pictures can be read.
std::optional<PngRead> read_png(const std::string& path, const Palette6* palette, int colours, uint8_t transparent,
                                std::string* error);

// The index of the nearest of the first n colours (sum of the component
// differences; the lowest index among equals).
uint8_t nearest_palette_index(const Palette6& palette, int n, int r, int g, int b);

// 6-bit to 8-bit components.
inline uint8_t expand6(uint8_t v) { return uint8_t(((v & 63) << 2) | ((v & 63) >> 4)); }

// Reads any PNG as 8-bit r, g, b triples, row by row (alpha dropped).
struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;
};
std::optional<RgbImage> read_png_rgb(const std::string& path, std::string* error);

// Writes a paletted PNG of an indexed image.
bool write_png_indexed(const std::string& path, const IndexedImage& image, const Palette6& palette,
                       std::string* error);
// Writes an RGB PNG of 8-bit r, g, b triples, row by row.
bool write_png_rgb(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                   std::string* error);
// Writes an RGBA PNG: each pixel in its palette colour, transparent where
// `drawn` (one byte a pixel) is 0.
bool write_png_rgba(const std::string& path, const IndexedImage& image, const std::vector<uint8_t>& drawn,
                    const Palette6& palette, std::string* error);

}  // namespace ves::tools
