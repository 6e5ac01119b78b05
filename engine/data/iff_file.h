// The file object: one open file, or one member of a BIGF archive, read at a
// logical position with a cached physical position, and walked as IFF FORMs
// and chunks with a stack of entered FORMs.
//
// The bytes of an open file are the range [m_Base, m_Base + m_Size) of
// m_pStream: the whole file, or an archive member inside the archive's
// stream. Everything here reads through iff_read and sees only that range.
//
// An IFF chunk is a 4-byte ID, a 32-bit big-endian size, the data and a pad
// byte when the size is odd; a FORM's data starts with its 4-byte type and
// its sub-chunks follow. Numbers inside chunks are little-endian.
//
// Misuse and input/output failures end the program through iff_fatal. Failed
// searches are not failures: they leave the position as it was and return 0.
// Form nodes come from mem_alloc: mem_init must have run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/data/byte_order.h"

struct BIGF_ENTRY;

// A chunk identifier: its four bytes in file order as a big-endian number,
// so that make_id("FORM") == ID_FORM.
using IFF_ID = uint32_t;

constexpr IFF_ID ID_FORM = ves::make_id("FORM");
constexpr int IFF_PATH_SIZE = 80;  // 79 characters and the NUL

// One entered FORM.
struct IFF_FORM_NODE {
  IFF_FORM_NODE* next;  // the enclosing FORM's node
  int64_t start;        // position of its header
  int32_t size;         // its size field
  IFF_ID type;
  int64_t end;  // the position after it: start + 8 + size rounded up to even
};

class IFF_FILE {
 public:
  IFF_FILE();   // not open, not in archive mode, empty path
  ~IFF_FILE();  // closes what is open; an attached archive's directory is not freed
  IFF_FILE(const IFF_FILE&) = delete;
  IFF_FILE& operator=(const IFF_FILE&) = delete;

  // Clears the current chunk and the form stack, then opens for reading with
  // failures fatal. Returns 1.
  int iff_open_read(const char* name);
  // Opens a file through the file layer (or, in archive mode, a member of the
  // attached archive). The name is kept upper-cased, cut to 79 characters.
  // A failure is fatal with report set, else returns 0.
  int iff_open(const char* name, const char* mode, int report);
  // Frees the form stack; outside archive mode also closes the stream.
  void iff_close();
  void iff_close_stream();

  // Reads up to n bytes at the position; fewer when the data ends, 0 at its
  // end. Returns the count read.
  int32_t iff_read(void* buffer, int32_t n);
  int32_t iff_read_bytes(void* buffer, int32_t n) { return iff_read(buffer, n); }
  // Little-endian, unsigned; bytes past the end of the data read as 0.
  uint8_t iff_read_u8();
  uint16_t iff_read_u16();
  uint32_t iff_read_u32();
  uint16_t iff_read_word() { return iff_read_u16(); }
  uint32_t iff_read_dword() { return iff_read_u32(); }
  // Reads the current chunk's size in bytes from the position into a buffer
  // of the given capacity; a larger chunk is fatal.
  int32_t iff_read_chunk(void* buffer, int32_t capacity);
  // A new mem_alloc buffer of the current chunk's size, filled from the
  // position. A size that is negative or larger than the bytes left in the
  // file, or larger than the heaps can hold, is fatal.
  void* iff_load_chunk();
  // n bytes from the engine heaps for the current chunk; when the heaps
  // cannot hold them, the fatal exit names the chunk and the file.
  void* iff_chunk_memory(size_t n);
  // Bytes from the position to the end of the file or member.
  int64_t iff_bytes_left() const { return m_Logical < 0 ? 0 : std::max<int64_t>(m_Size - m_Logical, 0); }
  // Reads a NUL-terminated string into a buffer of the given capacity,
  // stopping after the NUL, at capacity - 1 characters or at the end of the
  // data; the buffer is always terminated. Returns the length with the NUL.
  int32_t iff_read_string(char* buffer, int32_t capacity);

  // Finds a FORM of the type in the current level and enters it. With cont 0
  // the search starts at the level's first chunk, with 1 after the current
  // chunk (ignored at the top level). 0 when not found.
  int iff_find_form(IFF_ID type, int cont);
  // Finds a chunk (not a FORM) with the ID and stands at its data.
  int iff_find_chunk(IFF_ID id, int cont);
  void iff_enter_form();
  void iff_leave_form();
  // Reads the chunk header at the position when it lies inside the level.
  void iff_next_chunk();
  // Moves to the chunk after the current one and reads its header.
  void iff_skip_chunk();
  bool iff_at_end() const { return m_Logical >= m_Size; }
  bool iff_at_form_end() const;
  bool iff_at_chunk_end() const;

  // Archive side (engine/data/iff_archive.cpp).
  int iff_open_archive(const char* name);
  void iff_close_archive();
  // Opens the member named by m_Path from the attached directory.
  int iff_open_member(int report);

  // The end of the current level: the innermost FORM's end, else the size.
  int64_t level_end() const { return m_pForms ? m_pForms->end : m_Size; }
  // The position after the current chunk; -1 when its size is negative.
  int64_t chunk_after() const;
  // Reads the chunk header at pos into the current chunk.
  void read_header(int64_t pos);

  char m_Path[IFF_PATH_SIZE];  // upper-cased name as opened
  int64_t m_Base = 0;          // stream offset of the first byte
  int64_t m_Physical = 0;      // where the stream is believed to stand
  int64_t m_Logical = 0;       // the read position, relative to m_Base
  int64_t m_Size = 0;          // bytes of the file or member
  char m_Mode[4] = {};
  uint8_t m_fOpen = 0;
  std::FILE* m_pStream = nullptr;

  // Archive side: a BIGF archive attached to this file object.
  int32_t m_ArchiveMode = 0;
  uint8_t m_ArchiveHeader[16] = {};
  uint8_t* m_pDirectory = nullptr;  // header and entries, from mem_alloc
  int32_t m_DirectoryLength = 0;
  int32_t m_ArchiveStatus = 0;
  int64_t m_MemberOffset = 0;
  int64_t m_MemberSize = 0;
  int32_t m_nEntries = 0;            // the entries found in the directory block
  BIGF_ENTRY* m_pEntries = nullptr;  // the directory's entries, walked when attached
  int64_t m_ArchiveSize = 0;         // bytes of the archive file

  IFF_FORM_NODE* m_pForms = nullptr;  // innermost entered FORM, null at the top

  // Huffman string decoding state. The node table (checked) and the index
  // table of the string table whose data starts at m_HuffChunk are kept
  // while that chunk of this file stays current: until another table is
  // read, or the file is opened or closed.
  int32_t* m_pHuffNodes = nullptr;
  uint32_t* m_pHuffIndex = nullptr;  // per string: byte offset, bit offset
  int32_t m_nHuffNodes = 0;
  int32_t m_HuffRoot = 0;
  int32_t m_HuffBitsUsed = 0;
  uint32_t m_HuffBits = 0;
  int64_t m_HuffChunk = -1;  // -1: no table kept
  uint32_t m_nHuffStrings = 0;
  // Frees the kept tables.
  void free_huffman();

  // The current chunk.
  IFF_ID m_ChunkId = 0;
  int32_t m_ChunkSize = 0;
  int64_t m_ChunkStart = 0;  // position of its header
  IFF_ID m_ChunkType = 0;    // the last FORM type read
  const IFF_ID* m_pChunkId = &m_ChunkId;
  const IFF_ID* m_pChunkType = &m_ChunkType;

 private:
  void free_forms();
  int32_t read_stream(uint8_t* out, int32_t n, bool* at_end);
  // The bytes of the stream from m_CacheStart, as last read.
  int64_t m_CacheStart = 0;
  int32_t m_CacheLength = 0;
  uint8_t m_Cache[8192];
  int walk_search(IFF_ID id, bool form, int cont);
};

// The search start of iff_find_chunk and iff_find_form: the first chunk.
constexpr int iff_chunk_from_start() { return 0; }
constexpr int iff_form_from_start() { return 0; }

// The ID made of the first four characters of the number printed with "%04u"
// (scene forms are typed by number).
IFF_ID iff_number_id(uint32_t number);

// The four letters of an ID, NUL-terminated.
struct IFF_ID_TEXT {
  char text[5];
};
IFF_ID_TEXT iff_id_text(IFF_ID id);

// The file object's fatal exit: "Fatal Error - " and the message (cut to 163
// characters) and a newline on the standard output, then exit code 1.
[[noreturn]] void iff_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
