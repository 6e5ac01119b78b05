// The DCT frame kinds and their colour tables are not decoded yet: such
// frames are skipped (the picture keeps what it held) and there are no
// tables to build.
#include "movie/movie_dct.h"

bool decode_dct_frame(MOVIE_STREAM*, const uint8_t*, uint32_t, uint8_t*, uint8_t*, int32_t) { return false; }
bool decode_dct2_frame(MOVIE_STREAM*, const uint8_t*, uint32_t, uint8_t*, uint8_t*, int32_t) { return false; }
void movie_build_colour_tables(MOVIE_STREAM*) {}
