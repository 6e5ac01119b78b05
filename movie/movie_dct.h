// The two DCT frame kinds (3 and 4) and the colour tables of the true-colour
// conversion.
//
// Header of both kinds (first 8 payload bytes):
//   0  s16 width    2  s16 height    4  u8 quantiser q    5  2 bytes not read
//   7  kind 4 only: bit 0 no copy flags, bit 1 studio colour conversion
// Pictures are 16x16 macroblocks, left to right, top to bottom; a macroblock
// holds four 8x8 luminance blocks (top left, top right, bottom left, bottom
// right) and one Cb and one Cr block at half resolution.
//
// Kind 3: per macroblock a length byte L and L bytes of data. L 3, 6 and 12
// are flat macroblocks (one value a block); L of 13 or more six coded blocks
// in a little-endian bit stream (first bit lowest): an 8-bit signed DC, then
// codes until the 63 AC positions are filled:
//   bits 0,1 = 1,0: 6 more bits, a run of that many zeros
//   bits 0,1 = 1,1: 6 more bits, a signed level (all ones: an 8-bit level follows)
//   3 bits 0: one zero; 4: two zeros; 2: level +1; 6: level -1
// Kind 4: one bit stream of 32-bit little-endian words read from their top
// bit down; per macroblock an optional copy flag (1, 1 unused bit, dx and dy
// as signed 4-bit values: the previous picture at (x - dx, y - dy)), else six
// blocks with the intra code of MPEG-1 video: a DC size code and a
// differential against one predictor that runs through the whole frame, then
// run/level codes with a sign bit, "10" ending the block, and the escape
// 000001 with a 6-bit run and an 8-bit level (0: 8 more bits, 128..255;
// 0x80: 8 more bits less 256).
//
// Samples come out of the inverse transform at half amplitude. The
// full-range conversion takes their low 7 bits as signed values around the
// middle; the studio conversion (kind 4, header bit 1) takes them as half
// of video-range Y, Cb and Cr and scales by the brightness.
#pragma once

#include <atomic>
#include <cstdint>

#include "movie/movie_control.h"

struct MOVIE_STREAM;

// Kind 4 header bits.
constexpr uint8_t MOVIE_DCT_NO_COPY = 0x1;
constexpr uint8_t MOVIE_DCT_STUDIO = 0x2;

struct MOVIE_DCT_HEADER {
  int32_t m_Width = 0, m_Height = 0;
  int32_t m_Quality = 0;  // q, 0-255
  uint8_t m_Flags = 0;    // kind 4
};
constexpr uint32_t MOVIE_DCT_HEADER_BYTES = 8;
MOVIE_DCT_HEADER movie_read_dct_header(const uint8_t* payload);

// T: 8192 / (a(i) a(j)) with a(0) = 1, a(k) = sqrt(2) cos(k pi / 16), the
// scale factors of the Arai-Agui-Nakajima factorisation.
extern const int32_t DCT_AAN_FACTORS[64];
// M: the default intra quantiser matrix of MPEG-1 video, row by row.
extern const int32_t DCT_INTRA_MATRIX[64];
// Position (row x 8 + column) of each zigzag index.
inline constexpr uint8_t DCT_ZIGZAG[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  //
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,  //
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,  //
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// dct_coeff_next of MPEG-1 video (ISO/IEC 11172-2), without the sign bit,
// as far as nine leading zeros: longer patterns end the block. "10" ends a
// block and "000001" is the escape.
struct MOVIE_COEFF_CODE {
  const char* m_Bits;
  uint8_t m_Run, m_Level;
};
inline constexpr MOVIE_COEFF_CODE MOVIE_COEFF_CODES[] = {
    {"11", 0, 1},           {"011", 1, 1},          {"0100", 0, 2},         {"0101", 2, 1},
    {"00101", 0, 3},        {"00111", 3, 1},        {"00110", 4, 1},        {"000110", 1, 2},
    {"000111", 5, 1},       {"000101", 6, 1},       {"000100", 7, 1},       {"0000110", 0, 4},
    {"0000100", 2, 2},      {"0000111", 8, 1},      {"0000101", 9, 1},      {"00100110", 0, 5},
    {"00100001", 0, 6},     {"00100101", 1, 3},     {"00100100", 3, 2},     {"00100111", 10, 1},
    {"00100011", 11, 1},    {"00100010", 12, 1},    {"00100000", 13, 1},    {"0000001010", 0, 7},
    {"0000001100", 1, 4},   {"0000001011", 2, 3},   {"0000001111", 4, 2},   {"0000001001", 5, 2},
    {"0000001110", 14, 1},  {"0000001101", 15, 1},  {"0000001000", 16, 1},  {"000000011101", 0, 8},
    {"000000011000", 0, 9}, {"000000010011", 0, 10}, {"000000010000", 0, 11}, {"000000011011", 1, 5},
    {"000000010100", 2, 4}, {"000000011100", 3, 3}, {"000000010010", 4, 3}, {"000000011110", 6, 2},
    {"000000010101", 7, 2}, {"000000010001", 8, 2}, {"000000011111", 17, 1}, {"000000011010", 18, 1},
    {"000000011001", 19, 1}, {"000000010111", 20, 1}, {"000000010110", 21, 1}, {"0000000011010", 0, 12},
    {"0000000011001", 0, 13}, {"0000000011000", 0, 14}, {"0000000010111", 0, 15}, {"0000000010110", 1, 6},
    {"0000000010101", 1, 7}, {"0000000010100", 2, 5}, {"0000000010011", 3, 4}, {"0000000010010", 5, 3},
    {"0000000010001", 9, 2}, {"0000000010000", 10, 2}, {"0000000011111", 22, 1}, {"0000000011110", 23, 1},
    {"0000000011101", 24, 1}, {"0000000011100", 25, 1}, {"0000000011011", 26, 1}, {"00000000011111", 0, 16},
    {"00000000011110", 0, 17}, {"00000000011101", 0, 18}, {"00000000011100", 0, 19}, {"00000000011011", 0, 20},
    {"00000000011010", 0, 21}, {"00000000011001", 0, 22}, {"00000000011000", 0, 23}, {"00000000010111", 0, 24},
    {"00000000010110", 0, 25}, {"00000000010101", 0, 26}, {"00000000010100", 0, 27}, {"00000000010011", 0, 28},
    {"00000000010010", 0, 29}, {"00000000010001", 0, 30}, {"00000000010000", 0, 31},
};
// dct_dc_size codes: {bits, length} by size 0-8.
struct MOVIE_DC_CODE {
  uint8_t m_Code, m_Length;
};
inline constexpr MOVIE_DC_CODE MOVIE_DC_LUMA[9] = {{0b100, 3},   {0b00, 2},     {0b01, 2},      {0b101, 3},     {0b110, 3},
                                {0b1110, 4},  {0b11110, 5},  {0b111110, 6},  {0b1111110, 7}};
inline constexpr MOVIE_DC_CODE MOVIE_DC_CHROMA[9] = {{0b00, 2},     {0b01, 2},      {0b10, 2},       {0b110, 3},      {0b1110, 4},
                                  {0b11110, 5},  {0b111110, 6},  {0b1111110, 7},  {0b11111110, 8}};

// The quantiser tables of the two kinds, by position (row x 8 + column).
void build_dct_quant(int32_t q, int32_t out[64]);
void build_dct2_quant(int32_t q, int32_t out[64]);

// The inverse transform of a block stored mirrored (the coefficient of row
// u, column v at row v, column u), already multiplied by its quantiser
// entries: samples at half amplitude, row by row, in place. 32-bit
// arithmetic wraps.
void movie_idct(int32_t block[64]);
// One pass of it on eight values (the shortcut left to the caller).
void movie_idct_pass(const int32_t in[8], int32_t out[8]);

// The colour tables, built aside and published whole.
struct MOVIE_COLOUR_TABLES {
  // Full range: entries for the signed 7-bit sample, indexed by its low 7 bits.
  uint32_t m_Luma[128], m_Cb[128], m_Cr[128];
  // Studio: clamp tables (entry k stands for 2k - 383) and chroma tables
  // (entry j for j as a signed byte).
  uint32_t m_Clamp[3][512];  // red, green, blue
  int32_t m_CrRed[256], m_CbGreen[256], m_CrGreen[256], m_CbBlue[256];
};
// Builds a set for a screen format, a brightness and whether the width is
// doubled.
void movie_fill_colour_tables(MOVIE_COLOUR_TABLES& t, const MOVIE_PIXEL_FORMAT& format, int32_t brightness,
                              bool doubled);
// The pixel word of three samples at half amplitude.
inline uint32_t full_range_pixel(const MOVIE_COLOUR_TABLES& t, int32_t y, int32_t cb, int32_t cr) {
  return t.m_Luma[y & 127] + t.m_Cb[cb & 127] + t.m_Cr[cr & 127];
}
uint32_t studio_pixel(const MOVIE_COLOUR_TABLES& t, int32_t y, int32_t cb, int32_t cr);

// Kind 3 and kind 4 frames: data is the payload after the header. False when
// the frame was not decoded.
bool decode_dct_frame(MOVIE_STREAM* stream, const MOVIE_DCT_HEADER& header, const uint8_t* data, uint32_t size,
                      uint8_t* current, uint8_t* previous, int32_t pitch);
bool decode_dct2_frame(MOVIE_STREAM* stream, const MOVIE_DCT_HEADER& header, const uint8_t* data, uint32_t size,
                       uint8_t* current, uint8_t* previous, int32_t pitch);
// Builds the colour tables for the screen format and the brightness and
// publishes them; a set replaced while the player may hold it is freed once
// it cannot (at its next frame, or at release).
void movie_build_colour_tables(MOVIE_STREAM* stream);
// Frees every set (video release).
void movie_free_colour_tables(MOVIE_STREAM* stream);
