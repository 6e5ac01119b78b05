// The archive side of the file object: members of an attached BIGF archive.
#include <cstring>
#include <strings.h>

#include "engine/iff_file.h"

// The directory block is the archive's header and entries: {u32 offset,
// u32 size, NUL-terminated name}, big-endian, one after the other from byte
// 16. The first entry whose name matches without regard to case wins.
int IFF_FILE::iff_open_member(int report) {
  const uint8_t* dir = m_pDirectory;
  const int64_t length = dir ? m_DirectoryLength : 0;
  int64_t at = 16;
  while (at + 8 < length) {
    const uint8_t* entry = dir + at;
    const auto* name = reinterpret_cast<const char*>(entry + 8);
    const void* nul = std::memchr(name, 0, size_t(length - at - 8));
    if (!nul) break;  // an entry cut off by the end of the block
    if (strcasecmp(name, m_Path) == 0) {
      m_MemberOffset = ves::read_be32(entry);
      m_MemberSize = ves::read_be32(entry + 4);
      m_Base = m_MemberOffset;
      m_Size = m_MemberSize;
      m_Logical = 0;
      m_Physical = -1;  // the first read seeks
      m_fOpen = 1;
      return 1;
    }
    at += 8 + int64_t(std::strlen(name)) + 1;
  }
  if (report) iff_fatal("Open failed on file: %s\n", m_Path);
  return 0;
}
