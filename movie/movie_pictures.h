// Movie pictures: the video side of a movie (screen size, pixel format,
// palette object, colour tables), the two picture surfaces each frame is
// decoded into and blitted from, and the palette video of frame kinds 1 and 2.
//
// Key frame payload (kind 1):
//   0  u16 width    2  u16 height    4  2 bytes not read    6  u16 palette count n
//   8  4 bytes not read    12  3n bytes of palette {r, g, b}, 8 bits each
//   12 + 3n  an LZ stream of width x height palette indexes, row after row
// Delta frame payload (kind 2), built from 4x4 blocks:
//   0  u16 motion vector count m    2  u16 raw blocks r    4  u16 packed blocks p
//   6  u16 block vector width b (bits)    8  4 bytes not read
//   12  2m signed 10-bit fields (dx, dy per vector), the area padded to 32 bits
//   then 16r bytes of raw blocks (4 rows of 4 indexes, top row first)
//   then 8p bytes of packed blocks: 4 indexes c0..c3, u32 selector S; pixel k
//        of the block (raster order) is c[(S >> (30 - 2k)) & 3]
//   then one b-bit vector a block, blocks in raster order: v < m copies the
//        block of the previous picture displaced by vector v, else block
//        table entry v - m (raw blocks first); b = 0 keeps the last vectors
// Bit fields are read from a little-endian bit stream, first bit lowest.
#pragma once

#include <cstdint>

struct MOVIE_STREAM;
struct MOVIE_QUEUE_ENTRY;

// Frame sizes beyond this are refused (the display's surface limit).
constexpr int32_t MOVIE_MAX_SIDE = 4096;

void movie_video_setup(MOVIE_STREAM* stream);
// Decodes one queue entry into the current picture target. False when the
// frame was skipped.
bool movie_decode_frame(MOVIE_STREAM* stream, const MOVIE_QUEUE_ENTRY& entry);
// Blits the current picture surface to the screen with the layout flags.
void movie_present(MOVIE_STREAM* stream);
// Exchanges the current and previous pictures (surfaces, or the caller's
// buffers with MOVIE_FLAG_NO_DISPLAY).
void movie_swap_pictures(MOVIE_STREAM* stream);
void movie_video_release(MOVIE_STREAM* stream);

// Palette video, on the stream's index pictures. The decoders return false
// for a frame they do not decode.
bool decode_key_frame(MOVIE_STREAM* stream, int32_t width, int32_t height, const uint8_t* lz, uint32_t lz_bytes);
bool decode_delta_frame(MOVIE_STREAM* stream, const uint8_t* payload, uint32_t size);
// The packed display pixel of each movie palette entry.
void build_palette_pixels(MOVIE_STREAM* stream);
// The current index picture into a target with the given row pitch.
void put_index_picture(MOVIE_STREAM* stream, uint8_t* target, int32_t pitch);
// The game's LZ stream into out (capacity bytes): false when it is damaged
// or does not fit.
bool movie_lz_unpack(const uint8_t* lz, uint32_t lz_bytes, uint8_t* out, uint32_t capacity);
