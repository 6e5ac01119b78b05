// A GIF-style LZW image decoder of the 2D library (nothing in the game calls
// it): codes packed from the lowest bit up, the width growing from the
// minimum code size + 1 up to 12 bits, a clear code and an end code, a
// 4096-entry string table. Rows go into a canvas in interlaced order: every
// 8th row from row 0, every 8th from row 4, every 4th from row 2, every 2nd
// from row 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/bitmap.h"

// The stream breaks the code rules (a code not yet in the table, a string
// before the first clear that is no root).
constexpr int32_t LZW_CORRUPT = -6;

// Copies a row of width pixels to row y of the canvas (relative to it), cut
// to its drawable rectangle. 0, or the canvas errors (-1, -2).
int32_t copy_image_row(const CANVAS* canvas, int32_t y, const uint8_t* row, int32_t width);

// Decodes a width x height image from the code stream with the given minimum
// code size (2-8) into the canvas at its top left. Stops at the end code, the
// end of the data or the last row, whichever comes first. 0 done; -1, -2 the
// canvas errors; -4 no image (no data, or a size or code size out of range);
// LZW_CORRUPT.
int32_t lzw_decode_image(const CANVAS* canvas, const uint8_t* data, size_t size, int32_t min_code_size, int32_t width,
                         int32_t height);
