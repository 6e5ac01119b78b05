/*
 * Serves reads and seeks on a stdio file through an optional read buffer. The handle keeps the
 * caller's read position apart from the stream's own offset, so buffer hits and most seeks cost no
 * file call. read_file brings the two together just before it reads. mmioRead copies what the
 * buffer holds, then either refills it or, for a large request, reads straight into the caller's
 * memory.
 */
#include "platform/mmio/mmio.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/os/files.h"

struct MMIO_FILE {
  std::FILE* m_pFile = nullptr;
  int64_t m_FilePos = 0;  // where the next fread starts
  int64_t m_Pos = 0;      // the read position the caller sees
  std::unique_ptr<char[]> m_pOwnBuffer;
  char* m_pBuffer = nullptr;
  int32_t m_BufferSize = 0;
  int64_t m_BufferStart = 0;  // file position of m_pBuffer[0]
  int32_t m_BufferFill = 0;   // bytes of the file held there
};

namespace {

std::atomic<bool> g_fail_set_buffer{false};

// Reads straight from the file at the read position; -1 on an error.
int64_t read_file(MMIO_FILE* f, char* out, int64_t size) {
  // Sequential reads find the two positions equal and skip the seek.
  if (f->m_FilePos != f->m_Pos) {
    if (fseeko(f->m_pFile, f->m_Pos, SEEK_SET) != 0) return -1;
    f->m_FilePos = f->m_Pos;
  }
  const size_t got = std::fread(out, 1, size_t(size), f->m_pFile);
  f->m_FilePos += int64_t(got);
  // A short count alone means the end of the file; ferror tells a real error apart. The flag is
  // cleared so that it does not colour the next short read.
  if (got < size_t(size) && std::ferror(f->m_pFile)) {
    std::clearerr(f->m_pFile);
    return -1;
  }
  return int64_t(got);
}

}  // namespace

namespace ves::mmio {

void fail_set_buffer(bool fail) { g_fail_set_buffer = fail; }

}  // namespace ves::mmio

HMMIO mmioOpenA(const char* name, void*, uint32_t flags) {
  if (!name || flags != MMIO_READ) return nullptr;
  std::FILE* file = ves::files::open(name, "rb");
  if (!file) return nullptr;
  auto* f = new MMIO_FILE;
  f->m_pFile = file;
  return f;
}

uint32_t mmioSetBuffer(HMMIO f, char* buffer, int32_t size, uint32_t) {
  if (!f || size < 0) return MMIOERR_INVALIDFILE;
  if (g_fail_set_buffer) return MMIOERR_OUTOFMEMORY;
  std::unique_ptr<char[]> own;
  // The new memory is obtained before the handle changes, so a failed allocation leaves the old
  // buffer in use.
  if (!buffer && size > 0) {
    own.reset(new (std::nothrow) char[size_t(size)]);
    if (!own) return MMIOERR_OUTOFMEMORY;
    buffer = own.get();
  }
  f->m_pOwnBuffer = std::move(own);
  f->m_pBuffer = size > 0 ? buffer : nullptr;
  f->m_BufferSize = size;
  // The new buffer holds nothing yet. m_Pos stays, so the next read carries on from the same
  // place.
  f->m_BufferFill = 0;
  return MMSYSERR_NOERROR;
}

int32_t mmioRead(HMMIO f, char* out, int32_t size) {
  if (!f || size < 0 || (!out && size > 0)) return -1;
  int64_t done = 0;
  // With a 100-byte buffer, a read of 30 at position 0 fills the buffer and copies 30. A read of
  // 90 then copies the remaining 70, refills at 100 and copies 20 more.
  while (done < size) {
    // What the buffer holds at the read position.
    const int64_t at = f->m_Pos - f->m_BufferStart;
    if (f->m_pBuffer && at >= 0 && at < f->m_BufferFill) {
      const int64_t n = std::min<int64_t>(f->m_BufferFill - at, size - done);
      std::memcpy(out + done, f->m_pBuffer + at, size_t(n));
      done += n;
      f->m_Pos += n;
      continue;
    }
    // A read at least as large as the buffer goes straight to the caller.
    const int64_t want = size - done;
    if (!f->m_pBuffer || want >= f->m_BufferSize) {
      const int64_t got = read_file(f, out + done, want);
      if (got < 0) return -1;
      done += got;
      f->m_Pos += got;
      // fread comes back short only at the end of the file or on an error, so there is nothing
      // left to loop for.
      break;
    }
    f->m_BufferStart = f->m_Pos;
    // Emptied before the read, so that a failed refill cannot pass old bytes off as those at the
    // new start.
    f->m_BufferFill = 0;
    const int64_t got = read_file(f, f->m_pBuffer, f->m_BufferSize);
    if (got < 0) return -1;
    f->m_BufferFill = int32_t(got);
    if (got == 0) break;  // the end of the file
  }
  return int32_t(done);
}

int32_t mmioSeek(HMMIO f, int32_t offset, int32_t origin) {
  if (!f) return -1;
  int64_t base;
  switch (origin) {
    case MMIO_SEEK_SET: base = 0; break;
    case MMIO_SEEK_CUR: base = f->m_Pos; break;
    case MMIO_SEEK_END:
      if (fseeko(f->m_pFile, 0, SEEK_END) != 0) return -1;
      base = ftello(f->m_pFile);
      // The seek moved the stream itself, so its recorded offset must follow or read_file would
      // skip a seek it needs.
      f->m_FilePos = base;
      if (base < 0) return -1;
      break;
    default: return -1;
  }
  const int64_t pos = base + offset;
  // A position past the end of the file is accepted, and a read there returns 0. A refused seek
  // leaves m_Pos as it was.
  if (pos < 0 || pos > std::numeric_limits<int32_t>::max()) return -1;
  f->m_Pos = pos;
  return int32_t(pos);
}

uint32_t mmioClose(HMMIO f, uint32_t) {
  if (!f) return MMIOERR_INVALIDFILE;
  const int rc = std::fclose(f->m_pFile);
  // The handle is gone whatever fclose reports, so it must not be used after either result.
  delete f;
  return rc == 0 ? MMSYSERR_NOERROR : MMIOERR_CANNOTWRITE;
}
