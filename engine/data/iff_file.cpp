/*
 * Opens a file or archive member, reads it at a logical position and walks its chunks. Reads go
 * through iff_read, which cuts them to the data and turns the logical position into a stream
 * offset for read_stream, where a small cache serves short requests. The walking methods share the
 * current chunk fields, which read_header fills, and the stack of entered FORMs, which bounds each
 * search. Moving on is computed from the current chunk's start and size, not from how much of it
 * was read.
 */
#include "engine/data/iff_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <unistd.h>

#include "engine/data/fatal_exit_hook.h"
#include "engine/memory/memory.h"
#include "platform/os/files.h"

void iff_fatal(const char* format, ...) {
  char message[164];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
#ifdef VES_FATAL_EXIT_HOOK
  ves::fatal_exit_hook(1, message);
#endif
  std::printf("Fatal Error - %s\n", message);
  // _exit runs no destructors and flushes no streams, so the message would be lost without this.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

IFF_ID iff_number_id(uint32_t number) {
  char text[16];
  // Number 7 gives "0007", or 0x30303037; 12345 gives "12345", of which only "1234" counts.
  std::snprintf(text, sizeof text, "%04u", number);
  return ves::read_be32(reinterpret_cast<const uint8_t*>(text));
}

IFF_ID_TEXT iff_id_text(IFF_ID id) {
  IFF_ID_TEXT t{};
  ves::write_be32(reinterpret_cast<uint8_t*>(t.text), id);
  return t;
}

IFF_FILE::IFF_FILE() { m_Path[0] = 0; }

IFF_FILE::~IFF_FILE() {
  free_huffman();
  if (m_fOpen) {
    free_forms();
    if (!m_ArchiveMode) iff_close_stream();
  }
  // An attached archive holds its stream whether or not a member is open. After the close above,
  // m_pStream is null and this does nothing.
  if (m_pStream) iff_close_stream();
}

void IFF_FILE::free_huffman() {
  mem_free(m_pHuffNodes);
  mem_free(m_pHuffIndex);
  m_pHuffNodes = nullptr;
  m_pHuffIndex = nullptr;
  m_nHuffNodes = 0;
  m_nHuffStrings = 0;
  m_HuffChunk = -1;
}

void IFF_FILE::free_forms() {
  while (m_pForms) {
    IFF_FORM_NODE* node = m_pForms;
    m_pForms = node->next;
    mem_free(node);
  }
}

int IFF_FILE::iff_open_read(const char* name) {
  // iff_open leaves the chunk fields and form stack alone; kept from an earlier file, they would
  // bound searches in the new one.
  m_ChunkId = 0;
  m_ChunkSize = 0;
  m_ChunkStart = 0;
  m_ChunkType = 0;
  free_forms();
  return iff_open(name, "rb", 1);
}

int IFF_FILE::iff_open(const char* name, const char* mode, int report) {
  if (m_fOpen && !m_ArchiveMode) iff_fatal("File already open: %s\n", m_Path);
  std::snprintf(m_Path, sizeof m_Path, "%s", name);
  for (char* c = m_Path; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
  std::snprintf(m_Mode, sizeof m_Mode, "%s", mode);
  free_huffman();
  if (m_ArchiveMode) return iff_open_member(report);

  m_pStream = ves::files::open(m_Path, m_Mode);
  if (!m_pStream) {
    if (report) iff_fatal("Open failed on file: %s\n", m_Path);
    return 0;
  }
  int64_t size = 0;
  if (fseeko(m_pStream, 0, SEEK_END) == 0) size = ftello(m_pStream);
  if (size < 0 || fseeko(m_pStream, 0, SEEK_SET) != 0) iff_fatal("Seek failed on file: %s\n", m_Path);
  // The cache is keyed by stream offset alone, so bytes of an earlier stream must be dropped here.
  m_CacheStart = 0;
  m_CacheLength = 0;
  m_Base = 0;
  m_Physical = 0;
  m_Logical = 0;
  m_Size = size;
  m_fOpen = 1;
  return 1;
}

void IFF_FILE::iff_close() {
  free_huffman();
  if (!m_fOpen) return;
  free_forms();
  if (!m_ArchiveMode) iff_close_stream();
}

void IFF_FILE::iff_close_stream() {
  // The members are cleared before fclose, so that if iff_fatal throws through the hook no pointer
  // to a closed stream remains.
  std::FILE* stream = m_pStream;
  m_pStream = nullptr;
  m_CacheLength = 0;
  m_fOpen = 0;
  if (stream && std::fclose(stream) != 0) iff_fatal("Close failed on file: %s\n", m_Path);
}

int32_t IFF_FILE::iff_read(void* buffer, int32_t n) {
  if (!m_fOpen) iff_fatal("Attempted read from unopened file: %s\n", m_Path);
  // Asking for 0 bytes is fatal, while asking at the end of the data returns 0.
  if (n == 0) iff_fatal("Attempt to read 0 bytes: %s\n", m_Path);
  if (!buffer) iff_fatal("Read from NULL pointer: %s\n", m_Path);
  const int64_t remaining = m_Logical < 0 ? 0 : m_Size - m_Logical;
  // At position 90 of 100 a request for 20 becomes 10; past the end, or with a negative n, it
  // becomes 0.
  n = int32_t(std::clamp<int64_t>(std::min<int64_t>(n, remaining), 0, INT32_MAX));
  if (n == 0) return 0;
  const int64_t at = m_Base + m_Logical;
  if (at != m_Physical) {
    if (at < 0) iff_fatal("Seek failed on file: %s\n", m_Path);
    m_Physical = at;
  }
  bool at_end = false;
  const int32_t got = read_stream(static_cast<uint8_t*>(buffer), n, &at_end);
  // n was already cut to the data, so a short count here means a failed read or a file that has
  // become shorter.
  if (got < n) {
    if (at_end) std::puts("Error - Big Time");
    std::printf("\nBytes wanted %d, bytes read = %d\n", n, got);
    iff_fatal("Read failed on file: %s\n", m_Path);
  }
  m_Physical += n;
  m_Logical += n;
  return n;
}

// Reads n bytes at m_Physical, through the cache for short reads. Positioned
// reads never move the stream, so a jump costs nothing until bytes outside
// the cache are needed.
int32_t IFF_FILE::read_stream(uint8_t* out, int32_t n, bool* at_end) {
  const int fd = fileno(m_pStream);
  int32_t done = 0;
  while (done < n) {
    const int64_t at = m_Physical + done;
    if (at >= m_CacheStart && at < m_CacheStart + m_CacheLength) {
      const int32_t k = int32_t(std::min<int64_t>(n - done, m_CacheStart + m_CacheLength - at));
      std::memcpy(out + done, m_Cache + (at - m_CacheStart), size_t(k));
      done += k;
      continue;
    }
    // A remainder of 8192 bytes or more goes straight to the caller and leaves the cache alone. A
    // smaller one refills the cache, and the next pass copies from it: with 4 of 10 wanted bytes
    // cached, 4 are copied, the cache is refilled, then 6 are copied.
    uint8_t* dst = n - done >= int32_t(sizeof m_Cache) ? out + done : m_Cache;
    const size_t want = dst == m_Cache ? sizeof m_Cache : size_t(n - done);
    ssize_t r;
    do r = ::pread(fd, dst, want, at);
    while (r < 0 && errno == EINTR);
    if (r <= 0) {
      *at_end = r == 0;
      break;
    }
    if (dst == m_Cache) {
      m_CacheStart = at;
      // May be less than the full cache, and may reach past an archive member's end; the cut in
      // iff_read keeps those bytes from the caller.
      m_CacheLength = int32_t(r);
    } else {
      done += int32_t(r);
    }
  }
  return done;
}

// Typed reads move the position by their width even past the end of the
// data, so that loops bounded by a chunk's size always end.
uint8_t IFF_FILE::iff_read_u8() {
  uint8_t b[1] = {};
  int64_t at = m_Logical;
  iff_read(b, 1);
  m_Logical = at + 1;
  return b[0];
}

uint16_t IFF_FILE::iff_read_u16() {
  uint8_t b[2] = {};
  int64_t at = m_Logical;
  iff_read(b, 2);
  m_Logical = at + 2;
  return ves::read_le16(b);
}

uint32_t IFF_FILE::iff_read_u32() {
  uint8_t b[4] = {};
  int64_t at = m_Logical;
  iff_read(b, 4);
  // With 2 bytes left iff_read moves by 2 and the upper half of b stays 0, yet the position still
  // moves by 4.
  m_Logical = at + 4;
  return ves::read_le32(b);
}

int32_t IFF_FILE::iff_read_chunk(void* buffer, int32_t capacity) {
  if (m_ChunkSize > capacity)
    iff_fatal("Chunk %s of %d bytes larger than its buffer in file: %s\n", iff_id_text(m_ChunkId).text,
              m_ChunkSize, m_Path);
  // The count is below m_ChunkSize when the data ends inside the chunk.
  return iff_read(buffer, m_ChunkSize);
}

void* IFF_FILE::iff_chunk_memory(size_t n) {
  void* data = mem_try_alloc(n);
  if (!data)
    iff_fatal("Chunk %s needs %zu bytes, more than memory holds, in file: %s\n", iff_id_text(m_ChunkId).text, n,
              m_Path);
  return data;
}

void* IFF_FILE::iff_load_chunk() {
  const int32_t n = m_ChunkSize;
  // Tested before allocating, so a false size claims no memory and the read fills the whole
  // buffer.
  if (n < 0 || n > iff_bytes_left())
    iff_fatal("Bad size %d of chunk %s in file: %s\n", n, iff_id_text(m_ChunkId).text, m_Path);
  void* data = iff_chunk_memory(size_t(n));
  iff_read(data, n);
  return data;
}

int32_t IFF_FILE::iff_read_string(char* buffer, int32_t capacity) {
  if (capacity <= 0) return 0;
  int32_t i = 0;
  // One place is kept for the NUL: capacity 4 on "abcdef" stores "abc", returns 4 and leaves the
  // position at 'd'.
  while (i < capacity - 1) {
    char c;
    if (iff_read(&c, 1) == 0) break;
    buffer[i++] = c;
    if (c == 0) return i;
  }
  buffer[i] = 0;
  return i + 1;
}

// ---- walking

void IFF_FILE::read_header(int64_t pos) {
  uint8_t h[12] = {};
  m_ChunkStart = pos;
  m_Logical = pos;
  // Takes 12 bytes in case this is a FORM. For other chunks the last 4 are data, so the position
  // is set back to pos + 8. A header cut off by the end of the data reads as zeros there.
  iff_read(h, 12);
  m_ChunkId = ves::read_be32(h);
  m_ChunkSize = ves::read_be32s(h + 4);
  if (m_ChunkId == ID_FORM) {
    m_ChunkType = ves::read_be32(h + 8);
    m_Logical = pos + 12;
  } else {
    m_Logical = pos + 8;
  }
}

int64_t IFF_FILE::chunk_after() const {
  if (m_ChunkSize < 0) return -1;
  // A chunk at 100 with size 5 is followed by one at 100 + 8 + 6 = 114. The sum is 64-bit, so a
  // size near the 32-bit limit does not overflow.
  return m_ChunkStart + 8 + ((int64_t(m_ChunkSize) + 1) & ~int64_t(1));
}

// Walks never go past the end of the data, wherever a FORM claims to end.
static int64_t walk_end(const IFF_FILE& f) { return std::min(f.level_end(), f.m_Size); }

int IFF_FILE::walk_search(IFF_ID want, bool form, int cont) {
  const int64_t pos = m_Logical, start = m_ChunkStart;
  const IFF_ID id = m_ChunkId;
  const int32_t size = m_ChunkSize;
  const int64_t end = walk_end(*this);

  // Continues after the current chunk only inside a FORM; otherwise starts at the level's first
  // chunk, which for a FORM at 20 is 32, past its 12-byte header. A negative chunk size makes p -1
  // and ends the search.
  int64_t p = cont == 1 && m_pForms ? chunk_after() : m_pForms ? m_pForms->start + 12 : 0;
  while (p >= 0 && p < end) {
    read_header(p);
    const bool match = form ? m_ChunkId == ID_FORM && m_ChunkType == want
                            : m_ChunkId != ID_FORM && m_ChunkId == want;
    if (match) {
      if (form) iff_enter_form();
      return 1;
    }
    p = chunk_after();
  }
  // Not found: back where the search started; the type keeps the last read.
  m_Logical = pos;
  m_ChunkId = id;
  m_ChunkSize = size;
  m_ChunkStart = start;
  return 0;
}

int IFF_FILE::iff_find_form(IFF_ID type, int cont) { return walk_search(type, true, cont); }

int IFF_FILE::iff_find_chunk(IFF_ID id, int cont) { return walk_search(id, false, cont); }

void IFF_FILE::iff_enter_form() {
  if (m_Logical == 0 && 0 < walk_end(*this)) read_header(0);
  if (m_ChunkId != ID_FORM) return;
  // iff_find_form has already entered what it found, so entering it again must not push a second
  // node.
  if (m_pForms && m_pForms->start == m_ChunkStart) return;
  auto* node = static_cast<IFF_FORM_NODE*>(mem_alloc(sizeof(IFF_FORM_NODE)));
  // A FORM with a negative size holds nothing.
  const int64_t end = m_ChunkSize < 0 ? m_ChunkStart + 8 : chunk_after();
  *node = {m_pForms, m_ChunkStart, m_ChunkSize, m_ChunkType, end};
  m_pForms = node;
  // Makes chunk_after give the first sub-chunk: for a FORM at 20, 20 + 8 + 4 = 32. A skip or
  // continued search straight after entering therefore misses nothing.
  m_ChunkSize = 4;
}

void IFF_FILE::iff_leave_form() {
  IFF_FORM_NODE* node = m_pForms;
  if (!node) return;
  // The FORM becomes the current chunk again with the position after it, so both iff_next_chunk
  // and a continued search go on with its next sibling.
  m_Logical = node->end;
  m_ChunkId = ID_FORM;
  m_ChunkSize = node->size;
  m_ChunkStart = node->start;
  m_ChunkType = node->type;
  m_pForms = node->next;
  mem_free(node);
}

void IFF_FILE::iff_next_chunk() {
  // At the level's end the current chunk stays as it was and nothing reports it, so loops must
  // test iff_at_form_end.
  if (m_Logical < walk_end(*this)) read_header(m_Logical);
}

void IFF_FILE::iff_skip_chunk() {
  const int64_t next = chunk_after();
  // A negative size gives no next position; going to the level's end lets the caller's loop
  // finish.
  m_Logical = next < 0 ? level_end() : next;
  iff_next_chunk();
}

bool IFF_FILE::iff_at_form_end() const {
  // The second test ends loops in a FORM that claims to run past the data.
  return (m_pForms && m_Logical >= m_pForms->end) || m_Logical >= m_Size;
}

bool IFF_FILE::iff_at_chunk_end() const {
  // The pad byte is not counted: a chunk at 100 with size 5 ends at 113, though the next starts at
  // 114.
  return m_Logical >= m_ChunkStart + int64_t(m_ChunkSize) + 8;
}
