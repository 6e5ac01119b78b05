// The two DCT frame kinds (3 and 4) and the colour tables of the true-colour
// conversion.
#pragma once

#include <cstdint>

struct MOVIE_STREAM;

// Kind 3 and kind 4 frames: data is the payload after the 8-byte header.
// False when the frame was not decoded.
bool decode_dct_frame(MOVIE_STREAM* stream, const uint8_t* data, uint32_t size, uint8_t* current, uint8_t* previous,
                      int32_t pitch);
bool decode_dct2_frame(MOVIE_STREAM* stream, const uint8_t* data, uint32_t size, uint8_t* current, uint8_t* previous,
                       int32_t pitch);
// Builds the colour tables for the screen format and the brightness.
void movie_build_colour_tables(MOVIE_STREAM* stream);
