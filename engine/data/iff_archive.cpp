// The archive side of the file object: members of an attached BIGF archive.
#include <cstring>

#include "engine/data/bigfile.h"
#include "engine/data/iff_file.h"
#include "engine/memory/memory.h"
#include "platform/os/files.h"

// Attaches an archive: its directory is read whole and walked once. On
// failure the status says why and nothing stays open or attached.
int IFF_FILE::iff_open_archive(const char* name) {
  if (m_fOpen && !m_ArchiveMode) iff_fatal("File already open: %s\n", m_Path);
  if (m_ArchiveMode) iff_close_archive();
  std::snprintf(m_Path, sizeof m_Path, "%s", name);
  for (char* c = m_Path; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
  std::snprintf(m_Mode, sizeof m_Mode, "rb");

  std::FILE* stream = ves::files::open(m_Path, "rb");
  if (!stream) {
    m_ArchiveStatus = BIGF_CANNOT_OPEN;
    return 0;
  }
  int64_t size = -1;
  if (fseeko(stream, 0, SEEK_END) == 0) size = ftello(stream);
  BIGF_DIRECTORY d;
  m_ArchiveStatus = size < 0 ? BIGF_READ_FAILED : bigf_read_directory(stream, uint64_t(size), &d);
  if (m_ArchiveStatus != BIGF_OK) {
    std::fclose(stream);
    return 0;
  }
  m_pStream = stream;
  m_ArchiveMode = 1;
  std::memcpy(m_ArchiveHeader, d.m_Header, sizeof m_ArchiveHeader);
  m_pDirectory = d.m_pBlock;
  m_DirectoryLength = d.m_Length;
  m_pEntries = d.m_pEntries;
  m_nEntries = d.m_nEntries;
  m_ArchiveSize = d.m_FileSize;
  m_MemberOffset = 0;
  m_MemberSize = 0;
  // Nothing is open until a member is.
  m_fOpen = 0;
  m_Base = 0;
  m_Physical = -1;
  m_Logical = 0;
  m_Size = 0;
  return 1;
}

void IFF_FILE::iff_close_archive() {
  mem_free(m_pDirectory);
  mem_free(m_pEntries);
  m_pDirectory = nullptr;
  m_pEntries = nullptr;
  m_DirectoryLength = 0;
  m_nEntries = 0;
  m_ArchiveSize = 0;
  m_MemberOffset = 0;
  m_MemberSize = 0;
  m_ArchiveMode = 0;
  free_forms();
  free_huffman();
  if (m_pStream) iff_close_stream();
  m_fOpen = 0;
}

// The first entry whose name matches m_Path without regard to case wins. A
// member that runs past the end of the archive is refused as it opens.
int IFF_FILE::iff_open_member(int report) {
  const int32_t k = bigf_find(m_pDirectory, m_pEntries, uint32_t(m_nEntries), m_Path);
  if (k < 0) {
    if (report) iff_fatal("Open failed on file: %s\n", m_Path);
    return 0;
  }
  if (!bigf_member_inside(m_pEntries[k], uint64_t(m_ArchiveSize))) {
    if (report) iff_fatal("Member runs past the end of its archive: %s\n", m_Path);
    return 0;
  }
  m_MemberOffset = m_pEntries[k].m_Offset;
  m_MemberSize = m_pEntries[k].m_Size;
  m_Base = m_MemberOffset;
  m_Size = m_MemberSize;
  m_Logical = 0;
  m_Physical = -1;  // the first read seeks
  m_fOpen = 1;
  return 1;
}
