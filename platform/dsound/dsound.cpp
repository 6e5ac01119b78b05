/*
 * Implements the DirectSound interfaces in software on top of the audio output. DirectSoundCreate
 * gives a Sound, which makes Buffers once a cooperative level is set; each Buffer registers itself
 * with the output as a source. The program fills a buffer through Lock and sets its playback
 * state, while the output calls mix, which resamples the frames and adds them to the output block.
 * A mutex in each buffer guards the state these two sides share, and reference counts decide when
 * objects go.
 */
#include "platform/dsound/dsound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio/sound_output.h"

namespace ves::dsound {
// Switches that make calls below fail on purpose; m_LoseBuffers is a count, and each Lock that
// finds it above zero uses up one.
FAULTS faults;
}  // namespace ves::dsound

namespace {

using ves::dsound::faults;

// Play positions in 1/65536 of a frame.
constexpr int64_t ONE = 65536;

class Buffer final : public IDirectSoundBuffer, public ves::audio::SOURCE {
 public:
  // Relies on CreateSoundBuffer having checked the format: a frame size of zero would divide by
  // zero below. The format is copied, so the caller's structure need not outlive the call.
  Buffer(const DSBUFFERDESC& desc) : m_Flags(desc.dwFlags), m_Format(*desc.lpwfxFormat) {
    m_FrameBytes = uint32_t(m_Format.nChannels) * (m_Format.wBitsPerSample / 8u);
    // Only whole frames are kept: 1003 bytes of 16-bit stereo become 1000.
    m_Bytes = desc.dwBufferBytes - desc.dwBufferBytes % m_FrameBytes;
    // Silence is 0x80 in unsigned 8-bit samples and 0 in signed 16-bit ones.
    m_Data.assign(m_Bytes, m_Format.wBitsPerSample == 8 ? 0x80 : 0);
    m_Frequency = m_Format.nSamplesPerSec;
  }
  // Kept apart from the constructor so that a refusal by the output can be returned to the
  // creator.
  bool start() { return ves::audio::hold(this); }

  uint32_t AddRef() override { return ++m_Refs; }
  uint32_t Release() override {
    const uint32_t left = --m_Refs;
    if (left == 0) {
      // The output has to let go of this source before its memory is freed. A buffer whose start()
      // failed comes through here as well.
      ves::audio::release(this);
      delete this;
    }
    return left;
  }
  HRESULT GetCaps(DSBCAPS* caps) override {
    if (!caps) return DSERR_INVALIDPARAM;
    caps->dwFlags = m_Flags;
    caps->dwBufferBytes = m_Bytes;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
  }
  HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    std::lock_guard<std::mutex> hold(m_Mutex);
    const uint32_t at = uint32_t(m_Position / ONE) * m_FrameBytes;
    if (play) *play = at;
    // The output mixes a block ahead: the first byte safe to write lies a
    // block's worth of this buffer's frames on.
    const uint32_t ahead = uint32_t(int64_t(ves::audio::BLOCK_FRAMES) * m_Frequency / ves::audio::OUTPUT_RATE + 1) * m_FrameBytes;
    // The lead is capped at one frame less than the buffer, so the write position never laps onto
    // the play position: with 4000 bytes, 4-byte frames and play at 100, the cap of 3996 gives 96,
    // the frame just behind.
    if (write) *write = m_Bytes ? (at + std::min(ahead, m_Bytes - m_FrameBytes)) % m_Bytes : 0;
    return DS_OK;
  }
  HRESULT GetStatus(uint32_t* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(m_Mutex);
    *status = (m_Playing ? DSBSTATUS_PLAYING : 0) | (m_Playing && m_Looping ? DSBSTATUS_LOOPING : 0) |
              (m_Lost ? DSBSTATUS_BUFFERLOST : 0);
    return DS_OK;
  }
  HRESULT GetFrequency(uint32_t* frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    *frequency = m_Frequency;
    return DS_OK;
  }
  HRESULT SetFrequency(uint32_t frequency) override {
    if (!(m_Flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == 0) frequency = m_Format.nSamplesPerSec;  // the format's own
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(m_Mutex);
    // mix derives its step from this on each call, so a playing buffer changes pitch from the next
    // block on.
    m_Frequency = frequency;
    return DS_OK;
  }
  HRESULT SetVolume(int32_t volume) override {
    if (!(m_Flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_Volume = volume;
    return DS_OK;
  }
  HRESULT SetPan(int32_t pan) override {
    if (!(m_Flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_Pan = pan;
    return DS_OK;
  }
  // The position is left alone, so a stopped buffer resumes where it was; on a playing buffer only
  // the looping flag can change.
  HRESULT Play(uint32_t, uint32_t, uint32_t flags) override {
    std::lock_guard<std::mutex> hold(m_Mutex);
    if (m_Lost) return DSERR_BUFFERLOST;
    m_Playing = true;
    m_Looping = flags & DSBPLAY_LOOPING;
    return DS_OK;
  }
  HRESULT Stop() override {
    std::lock_guard<std::mutex> hold(m_Mutex);
    m_Playing = false;
    return DS_OK;
  }
  HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
               uint32_t flags) override {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(m_Mutex);
    if (faults.m_LoseBuffers > 0) {
      --faults.m_LoseBuffers;
      // A lost buffer stops and refuses Lock and Play until Restore.
      m_Lost = true;
      m_Playing = false;
    }
    if (m_Lost) return DSERR_BUFFERLOST;
    if (faults.m_FailLock) return DSERR_GENERIC;
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = m_Bytes;
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = uint32_t(m_Position / ONE) * m_FrameBytes;
    if (offset >= m_Bytes || bytes > m_Bytes) return DSERR_INVALIDPARAM;
    // A span that runs past the end wraps to the start: in 4000 bytes, offset 3000 with 1600 bytes
    // gives a first part of 1000 and a second of 600.
    const uint32_t first = std::min(bytes, m_Bytes - offset);
    *part1 = m_Data.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = first < bytes ? m_Data.data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    // A wrapped span needs somewhere to return its second part.
    if (!part2 && first < bytes) return DSERR_INVALIDPARAM;
    return DS_OK;
  }
  // Lock hands out pointers into m_Data itself, so there is nothing to copy back.
  HRESULT Unlock(void*, uint32_t, void*, uint32_t) override { return DS_OK; }
  HRESULT Restore() override {
    std::lock_guard<std::mutex> hold(m_Mutex);
    // Only a lost buffer is silenced; restoring an intact one keeps its sound. Playback does not
    // resume by itself.
    if (m_Lost) std::fill(m_Data.begin(), m_Data.end(), m_Format.wBitsPerSample == 8 ? 0x80 : 0);
    m_Lost = false;
    return DS_OK;
  }

  // The output takes this buffer's frames at its frequency.
  void mix(int32_t* out, int frames) override {
    std::lock_guard<std::mutex> hold(m_Mutex);
    const int64_t total = int64_t(m_Bytes / m_FrameBytes) * ONE;
    if (!m_Playing || total == 0) return;
    // Position advance for each output frame: a buffer at half the output rate steps by 32768, so
    // each of its frames is heard twice. Nothing is interpolated.
    const int64_t step = int64_t(m_Frequency) * ONE / ves::audio::OUTPUT_RATE;
    // Volume and pan are in hundredths of a decibel, so -2000 scales the amplitude by 0.1.
    const double gain = std::pow(10.0, m_Volume / 2000.0);
    // Pan only weakens the opposite side: 2000 leaves the right at full gain and cuts the left to
    // a tenth.
    const double left = gain * (m_Pan > 0 ? std::pow(10.0, -m_Pan / 2000.0) : 1.0);
    const double right = gain * (m_Pan < 0 ? std::pow(10.0, m_Pan / 2000.0) : 1.0);
    for (int i = 0; i < frames; ++i) {
      const uint32_t at = uint32_t(m_Position / ONE) * m_FrameBytes;
      const int32_t l = sample(at, 0), r = m_Format.nChannels == 2 ? sample(at, 1) : l;
      // Adds to what is already in the block, so sources sum up; no clipping happens here.
      out[2 * i] += int32_t(l * left);
      out[2 * i + 1] += int32_t(r * right);
      m_Position += step;
      if (m_Position >= total) {
        if (!m_Looping) {
          m_Position = 0;  // a buffer played once stops at its end
          m_Playing = false;
          return;
        }
        // Subtracting instead of zeroing keeps the overshoot, so a loop does not drift by
        // fractions of a frame.
        m_Position -= total;
      }
    }
  }

 private:
  int32_t sample(uint32_t at, int channel) const {
    // Centres unsigned samples and brings them to the 16-bit range: 0x80 gives 0, 0xFF gives 32512
    // and 0 gives -32768.
    if (m_Format.wBitsPerSample == 8) return (int32_t(m_Data[at + uint32_t(channel)]) - 128) * 256;
    const uint8_t* p = &m_Data[at + 2u * uint32_t(channel)];
    // Joins the low byte and the high byte, then takes the result as signed: 0x00, 0x80 gives
    // -32768.
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
  }

  // Starts at one, the reference handed to the creator.
  std::atomic<uint32_t> m_Refs{1};
  const uint32_t m_Flags;
  const WAVEFORMATEX m_Format;
  uint32_t m_FrameBytes = 4;
  uint32_t m_Bytes = 0;
  std::mutex m_Mutex;
  std::vector<uint8_t> m_Data;
  uint32_t m_Frequency = 22050;
  int32_t m_Volume = 0, m_Pan = 0;
  bool m_Playing = false, m_Looping = false, m_Lost = false;
  // In units of 1/ONE frame; 32 bits would run out after 65536 frames.
  int64_t m_Position = 0;
};

// Buffers keep no pointer to this object, so they can outlive it.
class Sound final : public IDirectSound {
 public:
  uint32_t AddRef() override { return ++m_Refs; }
  uint32_t Release() override {
    const uint32_t left = --m_Refs;
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void*) override {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!desc || !desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    // The level stays 0 until SetCooperativeLevel succeeds, so that call has to come first.
    if (!m_Level) return DSERR_PRIOLEVELNEEDED;
    if (faults.m_FailBuffer) return DSERR_GENERIC;
    const WAVEFORMATEX& f = *desc->lpwfxFormat;
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) || f.wFormatTag != WAVE_FORMAT_PCM ||
        (f.nChannels != 1 && f.nChannels != 2) || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) ||
        f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX ||
        desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
      return DSERR_INVALIDPARAM;
    auto* b = new (std::nothrow) Buffer(*desc);
    if (!b) return DSERR_OUTOFMEMORY;
    if (!b->start()) {
      // Drops the only reference, which deletes the buffer.
      b->Release();
      return DSERR_NODRIVER;
    }
    *buffer = b;
    return DS_OK;
  }
  HRESULT SetCooperativeLevel(HWND, uint32_t level) override {
    if (faults.m_RefuseLevel) return DSERR_ALLOCATED;
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    m_Level = level;
    return DS_OK;
  }

 private:
  std::atomic<uint32_t> m_Refs{1};
  uint32_t m_Level = 0;
};

}  // namespace

HRESULT DirectSoundCreate(const GUID* guid, IDirectSound** object, void*) {
  if (!object) return DSERR_INVALIDPARAM;
  *object = nullptr;
  // Only the default device, a null guid, exists.
  if (guid || faults.m_NoDevice) return DSERR_NODRIVER;
  auto* s = new (std::nothrow) Sound;
  if (!s) return DSERR_OUTOFMEMORY;
  *object = s;
  return DS_OK;
}
