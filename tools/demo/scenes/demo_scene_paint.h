// Painting for the demo scenes' pictures and shapes: palette ramps, rectangles,
// gradients, discs, polygons, lines, speckles and text drawn with the
// engine's own text routines, into indexed images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

using tools::IndexedImage;
using tools::Palette6;

// count entries from first, from one 6-bit colour to another.
void ramp(Palette6& palette, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1);

IndexedImage blank(int width, int height, uint8_t fill = 0);

// Each clipped to the image; corners inclusive.
void fill_rect(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour);
void frame_rect(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour);
// Rows y0..y1 over columns x0..x1 from colour first (top) to first + count - 1.
void vertical_ramp(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int count);
// Columns x0..x1 from colour first (left) to first + count - 1.
void horizontal_ramp(IndexedImage& img, int x0, int y0, int x1, int y1, int first, int count);
void fill_disc(IndexedImage& img, double cx, double cy, double rx, double ry, uint8_t colour);
// A disc shaded from first (its rim) to first + count - 1 (its centre).
void shaded_disc(IndexedImage& img, double cx, double cy, double r, int first, int count);
// A filled polygon (even-odd, pixel centres).
void fill_polygon(IndexedImage& img, const std::vector<std::pair<double, double>>& points, uint8_t colour);
void line(IndexedImage& img, int x0, int y0, int x1, int y1, uint8_t colour);
// n dots in the box, colours first..first + count - 1, from a fixed seed.
void speckle(IndexedImage& img, int x0, int y0, int x1, int y1, int n, int first, int count, uint32_t seed);

// Text with a font chunk: glyph ink level k (1..levels) drawn as colour
// ink + k - 1; centred on x when centred, else from x.
void text(IndexedImage& img, int x, int y, const tools::Bytes& font, const std::string& s, int ink, bool centred);

// A copy of the box x, y, w, h of an image.
IndexedImage crop(const IndexedImage& img, int x, int y, int w, int h);

}  // namespace ves::demo
