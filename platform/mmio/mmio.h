// The buffered file calls the movie library reads its files with: open for
// reading through the file layer's resolver, a read buffer of the caller's
// size, reads, seeks and close. A handle is used by one thread at a time.
#pragma once

#include <cstdint>

struct MMIO_FILE;
using HMMIO = MMIO_FILE*;

// Open flags: reading is all there is.
constexpr uint32_t MMIO_READ = 0;

// Seek origins.
constexpr int32_t MMIO_SEEK_SET = 0;
constexpr int32_t MMIO_SEEK_CUR = 1;
constexpr int32_t MMIO_SEEK_END = 2;

// Results of mmioSetBuffer and mmioClose.
constexpr uint32_t MMSYSERR_NOERROR = 0;
constexpr uint32_t MMIOERR_OUTOFMEMORY = 258;
constexpr uint32_t MMIOERR_CANNOTWRITE = 268;
constexpr uint32_t MMIOERR_INVALIDFILE = 272;

// Opens a data name (resolved against the file layer's current directory,
// matched without regard to case) for reading. Null when it is refused or not
// found, or when flags ask for anything but reading. info is not used.
HMMIO mmioOpenA(const char* name, void* info, uint32_t flags);

// Gives the file a read buffer of size bytes: the caller's, or with a null
// buffer one the library allocates (and frees at close). Size 0 reads
// unbuffered. 0 on success.
uint32_t mmioSetBuffer(HMMIO file, char* buffer, int32_t size, uint32_t flags);

// Reads up to size bytes: the count read, 0 at the end of the file, -1 on
// an error.
int32_t mmioRead(HMMIO file, char* buffer, int32_t size);

// Moves the read position: the new position from the start, or -1 when it
// would fall before the start or the file cannot seek.
int32_t mmioSeek(HMMIO file, int32_t offset, int32_t origin);

// Closes the file and frees what the library allocated. 0 on success.
uint32_t mmioClose(HMMIO file, uint32_t flags);

namespace ves::mmio {

// Tests only: mmioSetBuffer fails (MMIOERR_OUTOFMEMORY) while set.
void fail_set_buffer(bool fail);

}  // namespace ves::mmio
