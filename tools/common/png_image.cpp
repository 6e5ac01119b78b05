/*
 * Converts between PNG files and pictures in memory, either 8-bit indices with a 6-bit palette or
 * plain RGB triples. The indexed reader uses libpng's classic interface, because it needs a
 * paletted file's own indices; other pictures are expanded to RGBA and matched colour by colour
 * against the caller's palette. The RGB reader and the writers use libpng's simplified interface,
 * and the writers share one helper that differs only by format and colour map. Failures return an
 * empty optional or false and put a message in the error string if one was passed.
 */
#include "tools/common/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace ves::tools {

namespace {

void set_error(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Owns the file and the libpng structs, so that each return from read_png, the error jump's
// included, releases whatever had been set up by then.
struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  ~ReadState() {
    // The info struct may be missing if its creation failed after the png struct was made.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

}  // namespace

uint8_t nearest_palette_index(const Palette6& palette, int n, int r, int g, int b) {
  // The start value lies above any possible distance, since three 8-bit differences add up to at
  // most 765, so the first entry is always taken. With n of 0 the answer is 0.
  int best = 768 * 4, answer = 0;
  for (int i = 0; i < n && i < 256; ++i) {
    const int d = std::abs(palette[3 * i] - r) + std::abs(palette[3 * i + 1] - g) + std::abs(palette[3 * i + 2] - b);
    // Strictly less, so the lowest index wins among equals.
    if (d < best) {
      best = d;
      answer = i;
    }
  }
  return uint8_t(answer);
}

std::optional<PngRead> read_png(const std::string& path, const Palette6* palette, int colours, uint8_t transparent,
                                std::string* error) {
  ReadState s;
  s.file = std::fopen(path.c_str(), "rb");
  if (!s.file) {
    set_error(error, "cannot open " + path);
    return std::nullopt;
  }
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) {
    set_error(error, "out of memory");
    return std::nullopt;
  }
  PngRead out;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> buffer;
  // libpng reports a fatal error by jumping back to this point with a non-zero value. It must be
  // set before the first call that reads, or libpng would abort the program.
  if (setjmp(png_jmpbuf(s.png))) {
    set_error(error, "not a readable PNG: " + path);
    return std::nullopt;
  }
  png_init_io(s.png, s.file);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  const int type = png_get_color_type(s.png, s.info);
  // Checked before the row buffer is allocated, as the sizes come straight from the file. At the
  // limit an RGBA buffer takes 16384 * 16384 * 4 bytes, 1 GiB.
  if (width > 16384 || height > 16384) {
    set_error(error, "picture too large: " + path);
    return std::nullopt;
  }
  const bool paletted = type == PNG_COLOR_TYPE_PALETTE;
  if (!paletted && palette == nullptr) {
    set_error(error, "not a paletted PNG and no palette given: " + path);
    return std::nullopt;
  }
  if (paletted) {
    // Spreads pixels of 1, 2 or 4 bits to one byte each, so that rows[y][x] below is an index.
    // Palette entries the file does not give stay 0.
    png_set_packing(s.png);
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(s.png, s.info, &entries, &count);
    for (int i = 0; i < count && i < 256; ++i) {
      out.palette[3 * i] = uint8_t(entries[i].red >> 2);
      out.palette[3 * i + 1] = uint8_t(entries[i].green >> 2);
      out.palette[3 * i + 2] = uint8_t(entries[i].blue >> 2);
    }
  } else {
    out.palette = *palette;
    // These steps bring each remaining kind of PNG to four 8-bit channels: low depths and
    // transparency entries are expanded, 16 bits cut to 8, grey tripled, and an opaque alpha added
    // where there is none. The loop below steps 4 bytes a pixel and relies on it.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  }
  // Must follow the transformations and precede the row size, which otherwise would describe the
  // untransformed file.
  png_read_update_info(s.png, s.info);
  const size_t stride = png_get_rowbytes(s.png, s.info);
  buffer.resize(stride * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = buffer.data() + y * stride;
  png_read_image(s.png, rows.data());

  out.image.width = int32_t(width);
  out.image.height = int32_t(height);
  out.image.pixels.resize(size_t(width) * height);
  std::map<uint32_t, uint8_t> cache;
  for (png_uint_32 y = 0; y < height; ++y) {
    for (png_uint_32 x = 0; x < width; ++x) {
      uint8_t& pixel = out.image.pixels[size_t(y) * width + x];
      if (paletted) {
        pixel = rows[y][x];
        continue;
      }
      const uint8_t* p = rows[y] + 4 * x;
      if (p[3] < 128) {
        pixel = transparent;
        continue;
      }
      // The cache is keyed by the full 8-bit colour, so the palette is searched once for each
      // distinct colour. 255, 128, 0 is looked up as 63, 32, 0 in the palette's 6-bit range.
      const uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      auto it = cache.find(key);
      if (it == cache.end()) it = cache.emplace(key, nearest_palette_index(*palette, colours, p[0] >> 2, p[1] >> 2, p[2] >> 2)).first;
      pixel = it->second;
    }
  }
  return out;
}

std::optional<RgbImage> read_png_rgb(const std::string& path, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    set_error(error, "not a readable PNG: " + path);
    return std::nullopt;
  }
  if (image.width > 16384 || image.height > 16384) {
    // Needed only on this path: png_image_finish_read frees the image itself, whether it succeeds
    // or fails.
    png_image_free(&image);
    set_error(error, "picture too large: " + path);
    return std::nullopt;
  }
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  RgbImage out;
  out.width = int32_t(image.width);
  out.height = int32_t(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    set_error(error, "not a readable PNG: " + path);
    return std::nullopt;
  }
  return out;
}

namespace {

bool write_png(const std::string& path, png_uint_32 width, png_uint_32 height, png_uint_32 format,
               const void* pixels, const void* colormap, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  // A colour map must hold 256 RGB entries, 768 bytes; null means the pixels carry their own
  // colours.
  image.colormap_entries = colormap ? 256 : 0;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colormap)) {
    set_error(error, std::string("cannot write ") + path + ": " + image.message);
    return false;
  }
  return true;
}

}  // namespace

bool write_png_indexed(const std::string& path, const IndexedImage& image, const Palette6& palette,
                       std::string* error) {
  // expand6 copies the top bits into the low ones, so 63 becomes 255. Shifting right by 2 on
  // reading gives the same 6-bit value back, so a palette survives a write and a read.
  uint8_t colormap[768];
  for (int i = 0; i < 768; ++i) colormap[i] = expand6(palette[i]);
  return write_png(path, png_uint_32(image.width), png_uint_32(image.height), PNG_FORMAT_RGB_COLORMAP,
                   image.pixels.data(), colormap, error);
}

bool write_png_rgb(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                   std::string* error) {
  return write_png(path, png_uint_32(width), png_uint_32(height), PNG_FORMAT_RGB, rgb.data(), nullptr, error);
}

bool write_png_rgba(const std::string& path, const IndexedImage& image, const std::vector<uint8_t>& drawn,
                    const Palette6& palette, std::string* error) {
  // drawn must have an entry for each pixel. Undrawn pixels keep their palette colour and only
  // their alpha is 0.
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t c = image.pixels[i];
    rgba[4 * i] = expand6(palette[3 * c]);
    rgba[4 * i + 1] = expand6(palette[3 * c + 1]);
    rgba[4 * i + 2] = expand6(palette[3 * c + 2]);
    rgba[4 * i + 3] = drawn[i] ? 255 : 0;
  }
  return write_png(path, png_uint_32(image.width), png_uint_32(image.height), PNG_FORMAT_RGBA, rgba.data(),
                   nullptr, error);
}

}  // namespace ves::tools
