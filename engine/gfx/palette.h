// Palettes as stored in files, remap tables built from them, the rectangle
// remap and the palette fades. Every palette change goes through
// set_palette_entry and becomes visible at the next present.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/bitmap.h"

struct SHAPE_FILE;

// 256 entries of {r, g, b}, one byte each, 6-bit values 0-63, in index order.
constexpr size_t RGB_PALETTE_SIZE = 768;
using RGB_PALETTE = uint8_t[RGB_PALETTE_SIZE];

// Presents a fade makes.
constexpr int32_t FADE_FRAMES = 25;

// Every pixel d of the rectangle (inclusive, relative to the canvas) cut to
// the drawable rectangle becomes remap_table[d]. 0, -1, -2, or -4 when the
// cut rectangle is empty.
int32_t remap_rect(const CANVAS* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The palette entry among the first n (the reserved index left out) nearest
// to r, g, b by the sum of the component distances; the lowest index wins a
// tie, and 0 is the answer when none is nearer than 768.
int32_t nearest_colour(int32_t r, int32_t g, int32_t b, const uint8_t* palette, int32_t reserved, int32_t n);
// out[i] is the colour of the target palette nearest to source entry i moved
// by dr, dg, db and clamped to 0-255 keeping its hue; out[reserved] = reserved.
void build_tint_table(uint8_t* out, const uint8_t* source, const uint8_t* target, int32_t reserved, int32_t dr,
                      int32_t dg, int32_t db, int32_t n);
// As build_tint_table with each source component scaled by percent / 100.
void build_brightness_table(uint8_t* out, const uint8_t* source, const uint8_t* target, int32_t reserved,
                            int32_t percent, int32_t n);

// Display palette entries as three 6-bit values.
void gfx_set_color(int32_t index, const uint8_t* rgb);
void gfx_get_color(int32_t index, uint8_t* rgb);

// All 256 entries from the palette of entry n of the shape set; nothing is
// presented. Nothing happens when the entry holds no whole 768-byte palette
// inside the set.
void set_palette_from_shape(const SHAPE_FILE* shapes, int32_t n);

// The fade engine: moves every colour used by the bitmap from its current
// value to the target in even steps, and calls present exactly `frames`
// times in all, spread evenly over the steps. Nothing happens when every used
// colour is already at its target.
void fade_palette_steps(const GFX_BITMAP* bitmap, const uint8_t* target, int32_t frames, void (*present)());
// The fade engine presenting with present_frame_vsync.
void fade_palette_to(const GFX_BITMAP* bitmap, const uint8_t* target, int32_t frames);
// Fades over FADE_FRAMES to the palette of entry n of the shape set, then
// sets it with set_palette_from_shape; no final present. Nothing happens
// when the entry holds no whole palette inside the set.
void fade_to_shape_palette(const GFX_BITMAP* bitmap, const SHAPE_FILE* shapes, int32_t n);
// Masks every byte of the palette to 6 bits (in place), fades over
// FADE_FRAMES to it, sets all 256 entries from it and presents once.
void fade_to_palette(const GFX_BITMAP* bitmap, uint8_t* palette);
// Fades over FADE_FRAMES to black, sets all entries to black and presents once.
void fade_to_black(const GFX_BITMAP* bitmap);
// Steps every entry down to black by 1 per presented frame.
void fade_palette_out();
