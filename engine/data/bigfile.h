// BIGF archives: a directory of named members followed by their bytes.
//
//   0   "BIGF"
//   4   not read
//   8   entry count (big-endian, as every number here; see below)
//   12  length of the header plus the directory
//   16  entries {u32 offset from the start of the file, u32 size,
//       NUL-terminated name}, one after the other
//
// The directory is walked once when the archive opens: entries are taken
// from offset 16 while each one (its two numbers and its NUL-terminated
// name) lies inside the directory block. The count field is not trusted: a
// count that disagrees with the block neither refuses the archive nor hides
// an entry. A member that runs past the end of the file is refused when it
// is opened or read; the other members still load.
//
// BigFile reads members of raw-record archives by index; IFF_FILE attaches
// archives of IFF files and opens members by name (engine/data/iff_archive.cpp).
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int32_t BIGF_HEADER_SIZE = 16;
constexpr int32_t BIGF_ENTRY_MIN_SIZE = 9;  // offset, size and an empty name

// Status codes of both readers.
constexpr int32_t BIGF_OK = 0;
constexpr int32_t BIGF_CANNOT_OPEN = 1;     // the archive file cannot be opened
constexpr int32_t BIGF_NOT_BIGF = 2;        // the file does not start with "BIGF"
constexpr int32_t BIGF_NO_MEMORY = 3;       // no memory for the member
constexpr int32_t BIGF_NO_MEMBER = 4;       // the index is not below the number of entries
constexpr int32_t BIGF_BAD_DIRECTORY = 5;   // the directory does not fit the file, or the member runs past its end
constexpr int32_t BIGF_READ_FAILED = 6;     // the file ended or failed inside a read
constexpr int32_t BIGF_TOO_LARGE = 7;       // the member does not fit the caller's buffer

struct BIGF_ENTRY {
  uint32_t m_Offset;  // from the start of the file
  uint32_t m_Size;
  uint32_t m_NameAt;  // where the name starts in the directory block
};

// Checks a header against the file's size: "BIGF" and a directory length
// from 16 to the file's size.
int32_t bigf_check_header(const uint8_t* header, uint64_t file_size, uint32_t* length);

// Walks a directory block (header included) from offset 16 while each entry
// lies inside it; returns the number of entries, filling entries when given.
uint32_t bigf_walk_directory(const uint8_t* block, uint32_t length, BIGF_ENTRY* entries);

// Whether a member lies inside a file of file_size bytes.
bool bigf_member_inside(const BIGF_ENTRY& entry, uint64_t file_size);

// The first entry whose name equals name without regard to case; -1 if none.
int32_t bigf_find(const uint8_t* block, const BIGF_ENTRY* entries, uint32_t count,
                  const char* name);

// Reads a header and the walked directory from an open stream of the given
// size. The block and the entries come from the engine heaps (BIGF_NO_MEMORY
// when they cannot hold them); on failure nothing is kept and the status
// says why.
struct BIGF_DIRECTORY {
  uint8_t m_Header[BIGF_HEADER_SIZE] = {};
  uint8_t* m_pBlock = nullptr;
  int32_t m_Length = 0;
  BIGF_ENTRY* m_pEntries = nullptr;
  int32_t m_nEntries = 0;
  int64_t m_FileSize = 0;
};
int32_t bigf_read_directory(std::FILE* stream, uint64_t file_size, BIGF_DIRECTORY* directory);
void bigf_free_directory(BIGF_DIRECTORY* directory);

// The standalone reader of raw-record archives.
class BigFile {
 public:
  BigFile();   // status 0, nothing open
  ~BigFile();  // bigfile_close
  BigFile(const BigFile&) = delete;
  BigFile& operator=(const BigFile&) = delete;

  // Opens an archive through the file layer and reads its directory; 1, or
  // 0 with the status set and the reader reset.
  int bigfile_open(const char* name);
  // Member index (from 0) in a new mem_alloc buffer of its size, or null
  // (a member past the end of the file: BIGF_BAD_DIRECTORY).
  void* bigfile_load_entry(int32_t index);
  // Member index into the caller's buffer of capacity bytes, or null when
  // it does not fit (BIGF_TOO_LARGE) or cannot be read.
  void* bigfile_read_entry(int32_t index, void* buffer, int32_t capacity);
  // Closes the stream and frees the directory.
  void bigfile_close();

  std::FILE* m_pStream = nullptr;
  uint8_t m_Header[BIGF_HEADER_SIZE] = {};
  uint8_t* m_pDirectory = nullptr;  // the directory block, header included
  int32_t m_DirectoryLength = 0;
  int32_t m_Status = BIGF_OK;
  int32_t m_CurrentOffset = 0;  // of the last member looked up
  int32_t m_CurrentSize = 0;
  int32_t m_nEntries = 0;            // the entries found in the directory block
  BIGF_ENTRY* m_pEntries = nullptr;  // the walked entries
  int64_t m_FileSize = 0;

 private:
  // Looks up index into the current offset and size and seeks to the member.
  bool seek_entry(int32_t index);
  bool read_member(void* buffer);
};
