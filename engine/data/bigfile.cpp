/*
 * Reads BIGF archives in two layers. The free functions check the header, load the directory block
 * and walk it into an entry table; BigFile keeps the stream and that table and reads members by
 * index. A load or read first goes through seek_entry, which sets the current offset and size,
 * then read_member, which relies on both. Failures leave their reason in m_Status.
 */
#include "engine/data/bigfile.h"

#include <strings.h>

#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/memory/memory.h"
#include "platform/os/files.h"

int32_t bigf_check_header(const uint8_t* header, uint64_t file_size, uint32_t* length) {
  if (std::memcmp(header, "BIGF", 4) != 0) return BIGF_NOT_BIGF;
  *length = ves::read_be32(header + 12);
  // A length of exactly 16 passes and means an empty directory. The INT32_MAX limit lets the
  // length be stored in m_Length.
  if (*length < uint32_t(BIGF_HEADER_SIZE) || *length > file_size || *length > INT32_MAX)
    return BIGF_BAD_DIRECTORY;
  return BIGF_OK;
}

uint32_t bigf_walk_directory(const uint8_t* block, uint32_t length, BIGF_ENTRY* entries) {
  uint32_t at = BIGF_HEADER_SIZE, count = 0;
  // The first test keeps the unsigned length - at from wrapping below zero.
  while (at < length && length - at >= uint32_t(BIGF_ENTRY_MIN_SIZE)) {
    const uint8_t* entry = block + at;
    // The search stops at the end of the block, so an unterminated last name ends the walk. With
    // length 26, an entry at 16 named "A" has its NUL at 25; the next position is 26 and the loop
    // ends.
    const void* nul = std::memchr(entry + 8, 0, length - at - 8);
    if (!nul) break;
    if (entries) entries[count] = {ves::read_be32(entry), ves::read_be32(entry + 4), at + 8};
    ++count;
    at = uint32_t(static_cast<const uint8_t*>(nul) - block) + 1;
  }
  return count;
}

bool bigf_member_inside(const BIGF_ENTRY& entry, uint64_t file_size) {
  // Widened to 64 bits before adding, so the sum cannot wrap. The INT32_MAX limits keep the casts
  // in seek_entry lossless.
  return uint64_t(entry.m_Offset) + entry.m_Size <= file_size && entry.m_Offset <= INT32_MAX &&
         entry.m_Size <= INT32_MAX;
}

int32_t bigf_find(const uint8_t* block, const BIGF_ENTRY* entries, uint32_t count,
                  const char* name) {
  for (uint32_t k = 0; k < count; ++k)
    if (strcasecmp(reinterpret_cast<const char*>(block + entries[k].m_NameAt), name) == 0)
      return int32_t(k);
  return -1;
}

void bigf_free_directory(BIGF_DIRECTORY* directory) {
  mem_free(directory->m_pBlock);
  mem_free(directory->m_pEntries);
  *directory = BIGF_DIRECTORY{};
}

int32_t bigf_read_directory(std::FILE* stream, uint64_t file_size, BIGF_DIRECTORY* directory) {
  *directory = BIGF_DIRECTORY{};
  // Filled locally and copied out only on success, so a failed read leaves the caller's directory
  // empty.
  BIGF_DIRECTORY d;
  if (std::fseek(stream, 0, SEEK_SET) != 0) return BIGF_READ_FAILED;
  const size_t got = std::fread(d.m_Header, 1, BIGF_HEADER_SIZE, stream);
  // A file shorter than 4 bytes is not an archive; one that has the tag but ends before byte 16 is
  // a bad directory.
  if (got < 4 || std::memcmp(d.m_Header, "BIGF", 4) != 0) return BIGF_NOT_BIGF;
  if (got < size_t(BIGF_HEADER_SIZE)) return BIGF_BAD_DIRECTORY;
  uint32_t length = 0;
  if (int32_t s = bigf_check_header(d.m_Header, file_size, &length); s != BIGF_OK) return s;

  d.m_Length = int32_t(length);
  d.m_FileSize = int64_t(file_size);
  d.m_pBlock = static_cast<uint8_t*>(mem_try_alloc(length));
  if (!d.m_pBlock) return BIGF_NO_MEMORY;
  // Read again from the start so that the block includes the header: m_NameAt then indexes the
  // block directly.
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(d.m_pBlock, 1, length, stream) != length) {
    bigf_free_directory(&d);
    return BIGF_READ_FAILED;
  }
  // The first walk only counts, to size the table; the second repeats it over the same bytes and
  // fills exactly that many entries.
  d.m_nEntries = int32_t(bigf_walk_directory(d.m_pBlock, length, nullptr));
  if (d.m_nEntries) {
    d.m_pEntries = static_cast<BIGF_ENTRY*>(mem_try_alloc(size_t(d.m_nEntries) * sizeof(BIGF_ENTRY)));
    if (!d.m_pEntries) {
      bigf_free_directory(&d);
      return BIGF_NO_MEMORY;
    }
    bigf_walk_directory(d.m_pBlock, length, d.m_pEntries);
  }
  *directory = d;
  return BIGF_OK;
}

BigFile::BigFile() = default;

BigFile::~BigFile() { bigfile_close(); }

void BigFile::bigfile_close() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  mem_free(m_pDirectory);
  mem_free(m_pEntries);
  m_pDirectory = nullptr;
  m_pEntries = nullptr;
  m_DirectoryLength = 0;
  m_nEntries = 0;
  m_CurrentOffset = 0;
  m_CurrentSize = 0;
  m_FileSize = 0;
  std::memset(m_Header, 0, sizeof m_Header);
}

int BigFile::bigfile_open(const char* name) {
  // Whatever was open is dropped first, even if the new archive then fails to open.
  bigfile_close();
  m_pStream = ves::files::open(name, "rb");
  if (!m_pStream) {
    m_Status = BIGF_CANNOT_OPEN;
    return 0;
  }
  int64_t size = -1;
  if (std::fseek(m_pStream, 0, SEEK_END) == 0) size = std::ftell(m_pStream);
  BIGF_DIRECTORY d;
  m_Status = size < 0 ? BIGF_READ_FAILED : bigf_read_directory(m_pStream, uint64_t(size), &d);
  if (m_Status != BIGF_OK) {
    // The close resets the reader but leaves m_Status alone, so the reason for the failure
    // survives.
    bigfile_close();
    return 0;
  }
  std::memcpy(m_Header, d.m_Header, sizeof m_Header);
  // The block and entry table now belong to the reader, and bigfile_close frees them.
  m_pDirectory = d.m_pBlock;
  m_DirectoryLength = d.m_Length;
  m_pEntries = d.m_pEntries;
  m_nEntries = d.m_nEntries;
  m_FileSize = d.m_FileSize;
  return 1;
}

bool BigFile::seek_entry(int32_t index) {
  if (!m_pStream || index < 0 || index >= m_nEntries) {
    m_Status = BIGF_NO_MEMBER;
    return false;
  }
  const BIGF_ENTRY& e = m_pEntries[index];
  if (!bigf_member_inside(e, uint64_t(m_FileSize))) {
    m_Status = BIGF_BAD_DIRECTORY;
    return false;
  }
  m_CurrentOffset = int32_t(e.m_Offset);
  m_CurrentSize = int32_t(e.m_Size);
  if (std::fseek(m_pStream, m_CurrentOffset, SEEK_SET) != 0) {
    m_Status = BIGF_READ_FAILED;
    return false;
  }
  return true;
}

bool BigFile::read_member(void* buffer) {
  if (std::fread(buffer, 1, size_t(m_CurrentSize), m_pStream) != size_t(m_CurrentSize)) {
    m_Status = BIGF_READ_FAILED;
    return false;
  }
  m_Status = BIGF_OK;
  return true;
}

void* BigFile::bigfile_load_entry(int32_t index) {
  if (!seek_entry(index)) return nullptr;
  void* buffer = mem_try_alloc(size_t(m_CurrentSize));
  if (!buffer) {
    m_Status = BIGF_NO_MEMORY;
    return nullptr;
  }
  if (!read_member(buffer)) {
    mem_free(buffer);
    return nullptr;
  }
  return buffer;
}

void* BigFile::bigfile_read_entry(int32_t index, void* buffer, int32_t capacity) {
  if (!seek_entry(index)) return nullptr;
  // A null buffer counts as no room, so a member with any bytes gives BIGF_TOO_LARGE before a read
  // is tried.
  if (!buffer) capacity = 0;
  if (m_CurrentSize > capacity) {
    m_Status = BIGF_TOO_LARGE;
    return nullptr;
  }
  return read_member(buffer) ? buffer : nullptr;
}
