// Packed chunks read through the file object: "Def!" chunks inflated with
// zlib, LZ chunks unpacked in place, and Huffman-coded string tables decoded
// one string at a time (formats in engine/data/inflate_chunk.h, engine/data/lz_unpack.h
// and engine/data/huffman_strings.h).
//
// Bad data ends the program: a zlib error prints its line and exits with -1;
// every other fault goes through iff_fatal with a message naming the chunk
// and the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/iff_file.h"

// Spare bytes behind an in-place LZ unpack: the output may grow this far
// beyond the packed data before it would overtake it.
constexpr uint32_t LZ_SPARE_BYTES = 10240;

// Once per run: zlib's memory from the engine heaps, and the shared
// 10240-byte buffer (inflate input and Huffman output). Later calls do
// nothing; the readers below call it when it has not run.
void init_inflate();
void free_inflate();

// Reads 4 bytes at the position; when they are "Def!" reads the unpacked
// size into size and returns 1, else returns 0. The bytes are consumed
// either way.
int read_deflate_header(IFF_FILE* file, uint32_t* size);

// Reads the packed size and inflates the stream behind it into output, which
// must come out exactly size bytes long. Returns 0; every failure exits.
int inflate_chunk(IFF_FILE* file, void* output, uint32_t size);

// The current chunk, positioned at its data, in a new mem_alloc buffer:
// inflated when it is a "Def!" chunk, else its bytes as they stand.
void* iff_load_inflated_chunk(IFF_FILE* file);

// The current chunk's LZ stream unpacked in place in a new mem_alloc buffer
// of its unpacked size plus LZ_SPARE_BYTES.
void* iff_load_lz_chunk(IFF_FILE* file);

// Unpacks the current chunk's LZ stream in place inside buffer (capacity
// bytes, the unpacked size plus spare room, such as the frame buffer with
// its spare bytes): the chunk is read into the buffer's end and unpacked to
// its start. Returns the unpacked size.
uint32_t iff_unpack_lz_chunk(IFF_FILE* file, uint8_t* buffer, size_t capacity);

// A full-screen picture: the current chunk unpacked in place into
// FRAME_BUFFER, its pixels and the spare bytes behind them. Returns the
// unpacked size.
uint32_t iff_unpack_lz_screen(IFF_FILE* file);

// Decodes string n of the Huffman-coded table in the current chunk into a
// new mem_alloc buffer, NUL included. The position is left unchanged. An n
// at or beyond the count gives the empty string.
char* iff_read_huffman_string(IFF_FILE* file, uint32_t n);

// Decodes one string from the file's bit state and node table into output
// (HUFFMAN_BUFFER_SIZE bytes); returns its length with the NUL.
int32_t iff_decode_huffman(IFF_FILE* file, char* output);
