/*
 * Inflates zlib streams to an exact expected size and turns failures into a printed line and a
 * process exit. Both inflaters take the allocator pair held here, run one zlib stream from init to
 * end, and report through INFLATE_RESULT without printing or exiting. The caller passes a failed
 * result to inflate_exit. An allocator must be installed before the first stream that is meant to
 * use it.
 */
#include "engine/data/inflate_chunk.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/data/fatal_exit_hook.h"

namespace ves {

namespace {
// Null in both lets zlib use its own allocator. Each stream copies the pair before inflateInit, so
// it frees with the function that matches its allocation.
INFLATE_ALLOC g_alloc = nullptr;
INFLATE_FREE g_free = nullptr;
}  // namespace

bool is_deflate_magic(const uint8_t* bytes) { return std::memcmp(bytes, "Def!", 4) == 0; }

bool parse_deflate_header(const uint8_t* bytes, size_t size, DEFLATE_HEADER* header) {
  // The size test comes first, so the magic is not compared on fewer than 12 bytes.
  if (size < DEFLATE_HEADER_SIZE || !is_deflate_magic(bytes)) return false;
  header->m_UnpackedSize = read_le32(bytes + 4);
  header->m_PackedSize = read_le32(bytes + 8);
  return true;
}

bool deflate_sizes_plausible(uint64_t unpacked, uint64_t packed) {
  // The product is 64-bit, so a 32-bit packed size cannot overflow it. 10 packed bytes allow up to
  // 10320 unpacked, and 0 allow only 0.
  return unpacked <= packed * DEFLATE_MAX_RATIO;
}

void inflate_set_allocator(INFLATE_ALLOC alloc, INFLATE_FREE free) {
  g_alloc = alloc;
  g_free = free;
}

INFLATE_RESULT inflate_stream(const INFLATE_READER& read, uint32_t packed_size, uint8_t* output,
                              uint32_t output_size, uint8_t* window) {
  INFLATE_RESULT result;
  z_stream s{};
  s.zalloc = g_alloc;
  s.zfree = g_free;
  int code = inflateInit(&s);
  if (code != Z_OK) {
    result.m_Code = code;
    result.m_InitFailed = true;
    return result;
  }
  // The stream's state goes back however the reader leaves (a fatal exit
  // unwinds in the fuzz build).
  struct END {
    z_stream& m_Stream;
    ~END() { inflateEnd(&m_Stream); }
  } end{s};
  // zlib takes a non-null output pointer even for an empty output.
  uint8_t spare = 0;
  s.next_out = output_size ? output : &spare;
  s.avail_out = output_size;
  uint32_t remaining = packed_size;
  for (;;) {
    if (s.avail_in == 0) {
      // 25000 packed bytes arrive as windows of 10240, 10240 and 4520; a further pass wants 0 and
      // ends as truncated.
      const uint32_t want = std::min(remaining, INFLATE_WINDOW);
      const size_t got = read(window, want);
      if (want == 0 || got != want) {
        result.m_Truncated = true;
        result.m_Code = Z_BUF_ERROR;
        break;
      }
      remaining -= want;
      s.next_in = window;
      s.avail_in = want;
    }
    // remaining already excludes the window just read, so the last window is the one that gets
    // Z_FINISH.
    code = inflate(&s, remaining ? Z_NO_FLUSH : Z_FINISH);
    if (code == Z_STREAM_END) {
      // A stream that ends cleanly after 90 bytes when 100 were expected is still a data error.
      result.m_Code = s.total_out == output_size ? Z_OK : Z_DATA_ERROR;
      break;
    }
    // A full output is no error yet: zlib may still have the checksum to read, which needs no
    // output room.
    if (code == Z_OK) continue;
    if (code == Z_BUF_ERROR) {
      if (s.avail_out == 0) {  // the stream goes on past the unpacked size
        result.m_Code = Z_DATA_ERROR;
        break;
      }
      // Z_BUF_ERROR only means no progress was possible, and zlib can carry on once given input.
      if (s.avail_in == 0) continue;  // wants more input
    }
    result.m_Code = code;
    break;
  }
  return result;
}

INFLATE_RESULT inflate_whole(const uint8_t* packed, uint32_t packed_size, uint8_t* output, uint32_t output_size) {
  INFLATE_RESULT result;
  z_stream s{};
  s.zalloc = g_alloc;
  s.zfree = g_free;
  const int init = inflateInit(&s);
  if (init != Z_OK) {
    result.m_Code = init;
    result.m_InitFailed = true;
    return result;
  }
  uint8_t spare = 0;
  // The cast only suits zlib's pointer type; inflate does not write to its input.
  s.next_in = const_cast<uint8_t*>(packed);
  s.avail_in = packed_size;
  s.next_out = output_size ? output : &spare;
  s.avail_out = output_size;
  const int code = inflate(&s, Z_FINISH);
  if (code == Z_STREAM_END) {
    result.m_Code = s.total_out == output_size ? Z_OK : Z_DATA_ERROR;
  } else if (code == Z_BUF_ERROR || code == Z_OK) {
    if (s.avail_out == 0) {  // the stream goes on past the unpacked size
      result.m_Code = Z_DATA_ERROR;
    } else {  // it needs more than the packed bytes
      result.m_Truncated = true;
      result.m_Code = Z_BUF_ERROR;
    }
  } else {
    result.m_Code = code;
  }
  inflateEnd(&s);
  return result;
}

void inflate_print_error(const INFLATE_RESULT& result) {
  // Tested first because m_Code then comes from inflateInit, not from the data.
  if (result.m_InitFailed) {
    std::printf("Error! Initing inflation!\n");
    std::printf("Code %d\n", result.m_Code);
    return;
  }
  switch (result.m_Code) {
    case Z_OK: return;
    case Z_NEED_DICT: std::printf("Error! Need Dictionary Error inflating.\n"); return;
    case Z_VERSION_ERROR: std::printf("Error! Version Error inflating.\n"); return;
    case Z_BUF_ERROR: std::printf("Error! Buf Error inflating.\n"); return;
    case Z_MEM_ERROR: std::printf("Error! Mem Error inflating.\n"); return;
    case Z_DATA_ERROR: std::printf("Error! Data Error inflating.\n"); return;
    case Z_STREAM_ERROR: std::printf("Error! Stream Error inflating.\n"); return;
    default: std::printf("Error! %d Inflating!\n", result.m_Code); return;
  }
}

void inflate_exit(const INFLATE_RESULT& result) {
#ifdef VES_FATAL_EXIT_HOOK
  fatal_exit_hook(-1, "inflating");
#endif
  inflate_print_error(result);
  std::fflush(stdout);
  // std::exit does not unwind the stack, so callers must release what they hold beforehand.
  std::exit(-1);
}

}  // namespace ves
