// "Def!" chunks: a zlib stream behind a 12-byte header (all little-endian):
//   0  "Def!"
//   4  u32 unpacked size
//   8  u32 packed size
//   12 the zlib stream (header, deflate data, checksum)
//
// The stream is inflated with the system's zlib: in one call from memory
// where the packed bytes fit there, else fed from the file in windows of
// INFLATE_WINDOW bytes. A bad stream prints its zlib error line on the
// standard output and ends the process with exit code -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ves {

constexpr uint32_t INFLATE_WINDOW = 10240;
constexpr size_t DEFLATE_HEADER_SIZE = 12;
// Deflate never expands more than 1032 to 1; a larger unpacked size cannot be
// produced by the packed bytes.
constexpr uint64_t DEFLATE_MAX_RATIO = 1032;

struct DEFLATE_HEADER {
  uint32_t m_UnpackedSize = 0;
  uint32_t m_PackedSize = 0;
};

// True when the 4 bytes are "Def!".
bool is_deflate_magic(const uint8_t* bytes);

// Parses a whole 12-byte header. False when there are fewer bytes or no magic.
bool parse_deflate_header(const uint8_t* bytes, size_t size, DEFLATE_HEADER* header);

// True when packed bytes can make unpacked bytes at all.
bool deflate_sizes_plausible(uint64_t unpacked, uint64_t packed);

struct INFLATE_RESULT {
  int m_Code = 0;             // zlib's Z_OK when exactly the unpacked size came out
  bool m_InitFailed = false;  // the stream could not be started (m_Code says why)
  bool m_Truncated = false;   // the packed bytes ended before the stream
};

// Reads up to n packed bytes into buffer and returns how many came. Asked
// for 0 bytes when the stream needs more than the packed size provides.
using INFLATE_READER = std::function<size_t(uint8_t* buffer, size_t n)>;

// Inflates packed_size bytes from read into output, which must come out
// exactly output_size bytes long (else Z_DATA_ERROR). window holds
// INFLATE_WINDOW bytes. zlib is fed without flushing while packed bytes
// remain, and with the finishing flush for the last window.
INFLATE_RESULT inflate_stream(const INFLATE_READER& read, uint32_t packed_size, uint8_t* output,
                              uint32_t output_size, uint8_t* window);

// Inflates a whole stream held in memory in one call (zlib then needs no
// window of its own): the same results as inflate_stream, m_Truncated when
// the stream needs more than the packed bytes.
INFLATE_RESULT inflate_whole(const uint8_t* packed, uint32_t packed_size, uint8_t* output, uint32_t output_size);

// Memory for zlib's state: by default zlib's own; the game installs the
// engine heaps.
using INFLATE_ALLOC = void* (*)(void* opaque, unsigned items, unsigned size);
using INFLATE_FREE = void (*)(void* opaque, void* address);
void inflate_set_allocator(INFLATE_ALLOC alloc, INFLATE_FREE free);

// Prints the line a failed result gives ("Error! Data Error inflating.\n"
// ...) on the standard output. Nothing for success.
void inflate_print_error(const INFLATE_RESULT& result);

// Prints the line and ends the process with exit code -1.
[[noreturn]] void inflate_exit(const INFLATE_RESULT& result);

}  // namespace ves
