#include "movie/movie_sound.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/data/byte_order.h"
#include "movie/movie_stream.h"
#include "platform/dsound/dsound.h"
#include "platform/os/clock.h"

namespace {

constexpr uint32_t SOUND_THREAD_STEP_MS = 20;
constexpr int32_t DEFAULT_RATE = 22050;

void sound_thread(MOVIE_STREAM* s) {
  for (;;) {
    ves::os::sleep_ms(SOUND_THREAD_STEP_MS);
    if (s->m_RunWord.exchange(1) == 0) return;
    movie_sound_step(s);
  }
}

// Moves the emulated cursor on by what the stream's rate plays in the time
// since the last step: 4 bytes a frame. It stands still while the movie is
// paused, as a stopped buffer's cursor does.
void advance_emulated_cursor(MOVIE_STREAM* s) {
  const int64_t now = ves::os::now_us();
  const int64_t elapsed = now - s->m_EmulatedLastUs;
  s->m_EmulatedLastUs = now;
  if (s->m_pControl->m_State.load() != MOVIE_STATE_PAUSED) s->m_EmulatedPlayedUs += elapsed;
  // A rate that is not positive plays as the usual one.
  const int64_t rate = s->m_Format.m_SampleRate > 0 ? s->m_Format.m_SampleRate : DEFAULT_RATE;
  const int64_t total = s->m_EmulatedPlayedUs * rate / 1000000 * 4;
  const int64_t step = total - s->m_EmulatedBytes;
  s->m_EmulatedBytes = total;
  s->m_EmulatedCursor = int32_t((s->m_EmulatedCursor + step % s->m_BufferBytes) % s->m_BufferBytes);
}

// Copies n bytes (silence when data is null) into the sound buffer at the
// write offset, restoring a lost buffer; a lock that fails otherwise skips
// the copy.
void write_buffer(MOVIE_STREAM* s, const uint8_t* data, uint32_t n) {
  IDirectSoundBuffer* b = s->m_pControl->m_pSoundBuffer;
  if (!b || n == 0) return;
  void* part[2] = {};
  uint32_t bytes[2] = {};
  auto lock = [&] { return b->Lock(uint32_t(s->m_WriteOffset), n, &part[0], &bytes[0], &part[1], &bytes[1], 0); };
  HRESULT r = lock();
  if (r == DSERR_BUFFERLOST) {
    b->Restore();
    r = lock();
  }
  if (r != DS_OK) return;
  for (int k = 0; k < 2; ++k) {
    if (!part[k]) continue;
    if (data) {
      std::memcpy(part[k], data, bytes[k]);
      data += bytes[k];
    } else {
      std::memset(part[k], 0, bytes[k]);
    }
  }
  b->Unlock(part[0], bytes[0], part[1], bytes[1]);
}

uint32_t pcm_frame_bytes(const MOVIE_STREAM* s) { return s->m_Format.m_Channels == 2 ? 4 : 2; }
uint32_t predictive_block_bytes(const MOVIE_STREAM* s) { return s->m_Format.m_Channels == 2 ? 30 : 15; }

}  // namespace

int32_t movie_sound_setup(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (!(c->m_Flags & MOVIE_FLAG_SOUND)) return 0;
  if (!c->m_pDirectSound) {
    s->m_OwnDirectSound = 1;
    if (DirectSoundCreate(nullptr, &c->m_pDirectSound, nullptr) != DS_OK) {
      c->m_pDirectSound = nullptr;
    } else if (c->m_pDirectSound->SetCooperativeLevel(c->m_Window, DSSCL_PRIORITY) != DS_OK) {
      c->m_pDirectSound->Release();
      c->m_pDirectSound = nullptr;
    }
  }
  if (c->m_pDirectSound) {
    s->m_BufferBytesWanted = MOVIE_SOUND_BUFFER_BYTES;
    DSBCAPS caps;
    if ((c->m_Flags & MOVIE_FLAG_CALLER_BUFFER_SIZE) && c->m_pCallerSoundBuffer &&
        c->m_pCallerSoundBuffer->GetCaps(&caps) == DS_OK)
      s->m_BufferBytesWanted = int32_t(caps.dwBufferBytes);
  } else {
    c->m_pCallerSoundBuffer = nullptr;
  }
  return 0;
}

void movie_sound_start(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (c->m_pDirectSound) {
    // A rate that is not positive plays as the usual one.
    const uint32_t rate = uint32_t(s->m_Format.m_SampleRate > 0 ? s->m_Format.m_SampleRate : DEFAULT_RATE);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
    DSBUFFERDESC desc;
    desc.dwFlags = MOVIE_SOUND_BUFFER_FLAGS;
    desc.dwBufferBytes = uint32_t(s->m_BufferBytesWanted);
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (c->m_pDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) == DS_OK) {
      buffer->SetFrequency(rate);
      DSBCAPS caps;
      if (buffer->GetCaps(&caps) == DS_OK && caps.dwBufferBytes >= 8) {
        s->m_BufferBytes = int32_t(caps.dwBufferBytes);
        s->m_WriteOffset = 0;
        s->m_Emulated = 0;
        bool playing = false;
        {
          // Handed to the record under its lock, which pause and resume take.
          // A movie paused meanwhile starts its buffer when it resumes.
          std::lock_guard<std::mutex> hold(c->m_Lock);
          playing = c->m_State.load() == MOVIE_STATE_PAUSED || buffer->Play(0, 0, DSBPLAY_LOOPING) == DS_OK;
          if (playing) c->m_pSoundBuffer = buffer;
        }
        if (playing) {
          s->m_SoundStarted.store(1);
          return;
        }
      }
      buffer->Release();
    }
  }
  c->m_pSoundBuffer = nullptr;
  s->m_Emulated = 1;
  s->m_EmulatedCursor = 0;
  s->m_BufferBytes = MOVIE_SOUND_BUFFER_BYTES;
  s->m_WriteOffset = 0;
  s->m_EmulatedLastUs = ves::os::now_us();
  s->m_EmulatedPlayedUs = 0;
  s->m_EmulatedBytes = 0;
  s->m_SoundStarted.store(1);
}

void movie_sound_buffer_release(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  IDirectSoundBuffer* b = nullptr;
  {
    // Taken from the record under its lock, so that a pause on another
    // thread never stops a buffer being released; released outside it, as
    // the release may wait for the sound output.
    std::lock_guard<std::mutex> hold(c->m_Lock);
    b = std::exchange(c->m_pSoundBuffer, nullptr);
  }
  if (b) b->Release();
}

void movie_sound_release(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (s->m_OwnDirectSound && c->m_pDirectSound) {
    c->m_pDirectSound->Release();
    c->m_pDirectSound = nullptr;
  }
}

void movie_sound_pause(MOVIE_CONTROL* c) {
  if (c->m_pSoundBuffer) c->m_pSoundBuffer->Stop();
}

void movie_sound_resume(MOVIE_CONTROL* c) {
  if (c->m_pSoundBuffer) c->m_pSoundBuffer->Play(0, 0, DSBPLAY_LOOPING);
}

int32_t movie_sound_playing(MOVIE_STREAM* s) {
  uint32_t status = 0;
  IDirectSoundBuffer* b = s->m_pControl->m_pSoundBuffer;
  return b && b->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

void movie_sound_play_out(MOVIE_STREAM* s) {
  uint32_t status = 0;
  IDirectSoundBuffer* b = s->m_pControl->m_pSoundBuffer;
  if (b && b->GetStatus(&status) == DS_OK && (status & DSBSTATUS_LOOPING)) b->Play(0, 0, 0);
}

int32_t movie_set_volume(MOVIE_CONTROL* c, int32_t value) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  if (c->m_pSoundBuffer) c->m_pSoundBuffer->SetVolume(value);
  return 0;
}

int32_t movie_set_frequency(MOVIE_CONTROL* c, int32_t value) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  if (c->m_pSoundBuffer) c->m_pSoundBuffer->SetFrequency(uint32_t(value));
  return 0;
}

int32_t movie_sound_thread_start(MOVIE_STREAM* s) {
  s->m_RunWord.exchange(1);
  s->m_SoundThread = movie_thread_start_hook([s] { sound_thread(s); }, MOVIE_THREAD_STACK, "movie sound");
  return s->m_SoundThread.joinable() ? 0 : 1;
}

int32_t movie_sound_thread_stop(MOVIE_STREAM* s) {
  s->m_RunWord.exchange(0);
  if (!s->m_SoundThread.joinable()) return 1;
  // Waited for: the stream must outlive the thread's last step.
  s->m_SoundThread.join();
  return 0;
}

int32_t movie_sound_free_bytes(MOVIE_STREAM* s) {
  int32_t play = s->m_EmulatedCursor;
  IDirectSoundBuffer* b = s->m_pControl->m_pSoundBuffer;
  if (s->m_Emulated) {
    advance_emulated_cursor(s);
    play = s->m_EmulatedCursor;
  } else if (b) {
    uint32_t at = 0;
    if (b->GetCurrentPosition(&at, nullptr) == DS_OK) play = int32_t(at);
  }
  const int32_t write = s->m_WriteOffset;
  return play >= write ? play - write : s->m_BufferBytes - write + play;
}

void movie_sound_feed(MOVIE_STREAM* s, int32_t free) {
  if (s->m_SoundCount.load() == 0) {
    // Nothing queued: silence over the free bytes, and one more frame time.
    if (!s->m_Emulated) write_buffer(s, nullptr, uint32_t(std::max(free, 0)));
    s->m_WriteOffset = int32_t((int64_t(s->m_WriteOffset) + free) % s->m_BufferBytes);
    s->m_AudioClock.fetch_add(1);
    return;
  }
  MOVIE_QUEUE_ENTRY& e = s->m_SoundQueue[s->m_SoundReadIndex.load() % MOVIE_QUEUE_SLOTS];
  // An entry larger than the buffer can ever free goes in pieces.
  const uint32_t n = std::min<uint32_t>(e.m_Size, uint32_t(std::max(free, 0)) & ~3u);
  if (!s->m_Emulated) write_buffer(s, e.m_pData.load(), n);
  s->m_WriteOffset = int32_t((int64_t(s->m_WriteOffset) + n) % s->m_BufferBytes);
  if (n < e.m_Size) {
    e.m_Size -= n;
    e.m_pData.store(e.m_pData.load() + n);
    return;
  }
  s->m_SoundReadIndex.fetch_add(1);
  s->m_AudioClock.store(e.m_VideoSeq);
  e.m_Size = 0;
  e.m_pData.store(nullptr);
  s->m_SoundCount.fetch_sub(1);
}

void movie_sound_step(MOVIE_STREAM* s) {
  if (!s->m_SoundStarted.load()) return;
  // A paused movie's buffer stands still: nothing is written, so the audio
  // clock does not run on ahead of it.
  if (s->m_pControl->m_State.load() == MOVIE_STATE_PAUSED) return;
  const int32_t free = movie_sound_free_bytes(s);
  const MOVIE_QUEUE_ENTRY& e = s->m_SoundQueue[s->m_SoundReadIndex.load() % MOVIE_QUEUE_SLOTS];
  int64_t want = e.m_pData.load() ? e.m_Size : 0;
  if (want > s->m_BufferBytes - 4) want = s->m_BufferBytes / 2;
  if (free >= want) movie_sound_feed(s, free);
}

bool movie_sound_codec_known(const MOVIE_STREAM* s) {
  const int32_t codec = s->m_Format.m_Codec;
  return codec == MOVIE_CODEC_PCM || codec == MOVIE_CODEC_PREDICTIVE || codec == MOVIE_CODEC_IMA;
}

uint32_t movie_sound_decoded_bound(const MOVIE_STREAM* s, uint32_t n) {
  switch (s->m_Format.m_Codec) {
    case MOVIE_CODEC_PCM: return n >= 4 ? (n - 4) / pcm_frame_bytes(s) * 4 : 0;
    case MOVIE_CODEC_PREDICTIVE: return n >= 12 ? (n - 12) / predictive_block_bytes(s) * 112 : 0;
    case MOVIE_CODEC_IMA: return n * 4;
    default: return 0;  // no defined size: such chunks are dropped
  }
}

uint32_t movie_decode_sound(MOVIE_STREAM* s, const uint8_t* payload, uint32_t n, uint8_t* out) {
  int16_t* frames = reinterpret_cast<int16_t*>(out);
  switch (s->m_Format.m_Codec) {
    case MOVIE_CODEC_PCM: {
      if (n < 4) return 0;
      // The count is held to the frames the payload has.
      const uint32_t count = std::min(ves::read_le32(payload), (n - 4) / pcm_frame_bytes(s));
      const uint8_t* p = payload + 4;
      for (uint32_t i = 0; i < count; ++i) {
        if (s->m_Format.m_Channels == 2) {
          frames[2 * i] = ves::read_le16s(p + 4 * i);
          frames[2 * i + 1] = ves::read_le16s(p + 4 * i + 2);
        } else {
          frames[2 * i] = frames[2 * i + 1] = ves::read_le16s(p + 2 * i);
        }
      }
      return count * 4;
    }
    case MOVIE_CODEC_PREDICTIVE: {
      if (n < 12) return 0;
      int32_t* st = s->m_PredictiveState;
      st[0] = ves::read_le16s(payload + 4);   // left current
      st[2] = ves::read_le16s(payload + 6);   // left previous
      st[1] = ves::read_le16s(payload + 8);   // right current
      st[3] = ves::read_le16s(payload + 10);  // right previous
      const uint32_t blocks = (n - 12) / predictive_block_bytes(s);
      if (s->m_Format.m_Channels == 2)
        adpcm_decode_stereo(s, payload + 12, blocks, frames);
      else
        adpcm_decode_mono(s, payload + 12, blocks, frames);
      return blocks * 112;
    }
    case MOVIE_CODEC_IMA: movie_ima_decode(s, payload, n, frames); return n * 4;
    default: return 0;
  }
}

void adpcm_decode_mono(MOVIE_STREAM* s, const uint8_t* blocks, uint32_t count, int16_t* out) {
  int32_t* st = s->m_PredictiveState;
  for (uint32_t b = 0; b < count; ++b, blocks += 15) {
    const int32_t k = blocks[0] >> 4, shift = blocks[0] & 15;
    for (int i = 0; i < 28; ++i, out += 2) {
      const int32_t nibble = (blocks[1 + i / 2] >> (i % 2 ? 0 : 4)) & 15;
      out[0] = out[1] = predictive_sample(nibble, k, shift, st[0], st[2]);
    }
  }
}

void adpcm_decode_stereo(MOVIE_STREAM* s, const uint8_t* blocks, uint32_t count, int16_t* out) {
  int32_t* st = s->m_PredictiveState;
  for (uint32_t b = 0; b < count; ++b, blocks += 30) {
    const int32_t kl = blocks[0] >> 4, kr = blocks[0] & 15, sl = blocks[1] >> 4, sr = blocks[1] & 15;
    for (int i = 0; i < 28; ++i, out += 2) {
      const uint8_t v = blocks[2 + i];
      out[0] = predictive_sample(v >> 4, kl, sl, st[0], st[2]);
      out[1] = predictive_sample(v & 15, kr, sr, st[1], st[3]);
    }
  }
}

int16_t predictive_sample(int32_t nibble, int32_t k, int32_t shift, int32_t& current, int32_t& previous) {
  static constexpr int32_t K1[4] = {0, 240, 460, 392}, K2[4] = {0, 0, -208, -220};
  // Indexes past the four pairs are not defined: silence, the state kept.
  if (k > 3) return 0;
  const int32_t d = int32_t(uint32_t(nibble) << 28) >> (shift + 8);
  const int32_t sample =
      std::clamp(int32_t((int64_t(d) + int64_t(current) * K1[k] + int64_t(previous) * K2[k] + 128) >> 8), -32768, 32767);
  previous = current;
  current = sample;
  return int16_t(sample);
}

void movie_ima_decode(MOVIE_STREAM* s, const uint8_t* payload, uint32_t n, int16_t* out) {
  decode_ima_stereo(payload, n, out, s->m_Ima[0], s->m_Ima[1]);
}
