#include "movie/movie_sound.h"

#include <algorithm>

#include "movie/movie_stream.h"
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

}  // namespace

int32_t movie_sound_setup(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (!(c->m_Flags & MOVIE_FLAG_SOUND)) return 0;
  // The library makes its own device when the caller gives none; there is
  // no sound device for movies yet, so the object stays null and the
  // emulated cursor paces the pictures.
  if (!c->m_pDirectSound) s->m_OwnDirectSound = 1;
  if (c->m_pDirectSound)
    s->m_BufferBytesWanted = MOVIE_SOUND_BUFFER_BYTES;
  else
    c->m_pCallerSoundBuffer = nullptr;
  return 0;
}

void movie_sound_start(MOVIE_STREAM* s) {
  s->m_pControl->m_pSoundBuffer = nullptr;
  s->m_Emulated = 1;
  s->m_EmulatedCursor = 0;
  s->m_BufferBytes = MOVIE_SOUND_BUFFER_BYTES;
  s->m_WriteOffset = 0;
  s->m_EmulatedLastUs = ves::os::now_us();
  s->m_EmulatedPlayedUs = 0;
  s->m_EmulatedBytes = 0;
  s->m_SoundStarted.store(1);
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
  if (s->m_Emulated) advance_emulated_cursor(s);
  const int32_t play = s->m_EmulatedCursor;
  const int32_t write = s->m_WriteOffset;
  return play >= write ? play - write : s->m_BufferBytes - write + play;
}

void movie_sound_feed(MOVIE_STREAM* s, int32_t free) {
  if (s->m_SoundCount.load() == 0) {
    // Nothing queued: silence over the free bytes, and one more frame time.
    s->m_WriteOffset = int32_t((int64_t(s->m_WriteOffset) + free) % s->m_BufferBytes);
    s->m_AudioClock.fetch_add(1);
    return;
  }
  MOVIE_QUEUE_ENTRY& e = s->m_SoundQueue[s->m_SoundReadIndex.load() % MOVIE_QUEUE_SLOTS];
  // An entry larger than the buffer can ever free goes in pieces.
  const uint32_t n = std::min<uint32_t>(e.m_Size, uint32_t(std::max(free, 0)) & ~3u);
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
  const int32_t free = movie_sound_free_bytes(s);
  const MOVIE_QUEUE_ENTRY& e = s->m_SoundQueue[s->m_SoundReadIndex.load() % MOVIE_QUEUE_SLOTS];
  int64_t want = e.m_pData.load() ? e.m_Size : 0;
  if (want > s->m_BufferBytes - 4) want = s->m_BufferBytes / 2;
  if (free >= want) movie_sound_feed(s, free);
}

uint32_t movie_sound_decoded_bound(const MOVIE_STREAM* s, uint32_t n) {
  return s->m_Format.m_Codec == MOVIE_CODEC_IMA ? n * 4 : 0;
}

uint32_t movie_decode_sound(MOVIE_STREAM* s, const uint8_t* payload, uint32_t n, uint8_t* out) {
  if (s->m_Format.m_Codec != MOVIE_CODEC_IMA) return 0;
  movie_ima_decode(s, payload, n, reinterpret_cast<int16_t*>(out));
  return n * 4;
}

void movie_ima_decode(MOVIE_STREAM* s, const uint8_t* payload, uint32_t n, int16_t* out) {
  decode_ima_stereo(payload, n, out, s->m_Ima[0], s->m_Ima[1]);
}
