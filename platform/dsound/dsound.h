// The DirectSound interfaces the movie library talks to: the entry point,
// the sound object and its secondary buffers, with the records, constants
// and result codes they use. The interfaces are abstract classes counted by
// AddRef and Release; the stand-in behind them feeds every buffer into the
// platform core's one sound output (platform/audio/sound_output.h).
//
// A buffer's play cursor moves as the output consumes it at the buffer's
// frequency (resampled to the output rate); headless the output is the
// clock-paced null device, which always opens, so the cursor runs on the
// virtual clock.
#pragma once

#include <cstdint>

using HRESULT = int32_t;
using HWND = void*;  // a window, as the platform hands it out

// Results.
constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = HRESULT(0x80004005u);
constexpr HRESULT DSERR_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDPARAM = HRESULT(0x80070057u);
constexpr HRESULT DSERR_ALLOCATED = HRESULT(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = HRESULT(0x8878001Eu);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = HRESULT(0x88780046u);
constexpr HRESULT DSERR_NODRIVER = HRESULT(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = HRESULT(0x88780096u);

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities (flags kept as given).
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr int32_t DSBVOLUME_MIN = -10000;  // hundredths of a decibel
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

struct DSBUFFERDESC {
  uint32_t dwSize = sizeof(DSBUFFERDESC);
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwReserved = 0;
  WAVEFORMATEX* lpwfxFormat = nullptr;
};

struct DSBCAPS {
  uint32_t dwSize = sizeof(DSBCAPS);
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwUnlockTransferRate = 0;
  uint32_t dwPlayCpuOverhead = 0;
};

class IDirectSoundBuffer {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT GetCaps(DSBCAPS* caps) = 0;
  // Byte offsets of the play cursor and of the first byte safe to write.
  virtual HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
  virtual HRESULT GetStatus(uint32_t* status) = 0;
  virtual HRESULT GetFrequency(uint32_t* frequency) = 0;
  virtual HRESULT SetFrequency(uint32_t frequency) = 0;
  virtual HRESULT SetVolume(int32_t volume) = 0;
  virtual HRESULT SetPan(int32_t pan) = 0;
  // Plays from the play cursor, looping or once (stopping at the end).
  virtual HRESULT Play(uint32_t reserved1, uint32_t priority, uint32_t flags) = 0;
  virtual HRESULT Stop() = 0;
  // The bytes from offset on, as one region or two across the buffer's end.
  virtual HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                       uint32_t* bytes2, uint32_t flags) = 0;
  virtual HRESULT Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) = 0;
  // Gives a lost buffer its memory back (its contents are gone).
  virtual HRESULT Restore() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, uint32_t level) = 0;

 protected:
  virtual ~IDirectSound() = default;
};

struct GUID;
// The sound object of the default device (guid null).
HRESULT DirectSoundCreate(const GUID* guid, IDirectSound** object, void* outer);

namespace ves::dsound {
// Test hooks: faults the stand-in reports.
struct FAULTS {
  bool m_NoDevice = false;      // DirectSoundCreate fails
  bool m_RefuseLevel = false;   // SetCooperativeLevel fails
  bool m_FailBuffer = false;    // CreateSoundBuffer fails
  int32_t m_LoseBuffers = 0;    // so many next Lock calls find their buffer lost
  bool m_FailLock = false;      // Lock fails (not lost)
};
extern FAULTS faults;
}  // namespace ves::dsound
