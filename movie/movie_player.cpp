// The public calls and the player thread: reading, decoding and showing the
// frames, paced against the audio clock.
#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

#include "movie/movie_control.h"
#include "movie/movie_dct.h"
#include "movie/movie_pictures.h"
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "platform/os/clock.h"

namespace {

constexpr uint32_t PAUSE_POLL_MS = 20;
constexpr uint32_t START_POLL_MS = 20;
constexpr uint32_t STOP_POLL_MS = 10;
constexpr uint32_t PACING_SLEEP_MS = 3;
constexpr int32_t PACING_ROUNDS = 102;
// The picture is kept this many frames behind the audio clock, which runs
// ahead of what is heard by the sound buffer's length.
constexpr int32_t PACING_FRAMES = 5;

int32_t low_state(const MOVIE_CONTROL* c) { return c->m_State.load() & 0xFF; }

void set_state(MOVIE_CONTROL* c, int32_t state) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  c->m_State.store(state);
}

// The state at the top of a pass of the play loop: the first pass makes a
// starting movie playing.
int32_t pass_state(MOVIE_CONTROL* c) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  if (c->m_State.load() == MOVIE_STATE_STARTING) c->m_State.store(MOVIE_STATE_PLAYING);
  return c->m_State.load();
}

// Whether the frame after the one at the read index copies macroblocks from
// the picture before it (kind 4 without its no-copy bit). A frame not queued
// yet may, unless the stream has ended.
bool next_frame_copies(const MOVIE_STREAM* s) {
  if (s->m_VideoCount.load() < 2) return s->m_LastCode != MOVIE_CHUNK_END;
  const MOVIE_QUEUE_ENTRY& next = s->m_VideoQueue[(s->m_VideoReadIndex + 1) % MOVIE_QUEUE_SLOTS];
  const uint8_t* data = next.m_pData.load();
  if (!data || next.m_Kind != 4) return false;
  return next.m_Size < MOVIE_DCT_HEADER_BYTES || !(movie_read_dct_header(data).m_Flags & MOVIE_DCT_NO_COPY);
}

void movie_play_loop(MOVIE_CONTROL* c) {
  MOVIE_STREAM* s = c->m_pStream;
  const uint32_t both = MOVIE_FLAG_OWN_THREAD | MOVIE_FLAG_THREAD_PRIORITY;
  if ((c->m_Flags & both) == both) ves::os::set_thread_priority(c->m_ThreadPriority);
  if (movie_sound_thread_start(s) == 0) {
    c->m_Lag = 0;
    s->m_StartTick = ves::os::tick_count();
    set_state(c, MOVIE_STATE_STARTING);
    for (;;) {
      int32_t state = pass_state(c);
      MOVIE_QUEUE_ENTRY& entry = s->m_VideoQueue[s->m_VideoReadIndex % MOVIE_QUEUE_SLOTS];
      // Paused: until another thread resumes (2) or stops (4) the movie.
      while (state == MOVIE_STATE_PAUSED) {
        ves::os::sleep_ms(PAUSE_POLL_MS);
        state = low_state(c);
      }
      if (state == MOVIE_STATE_STOP_ASKED) break;
      if (state != MOVIE_STATE_PLAYING) continue;
      ves::os::sleep_ms(0);
      movie_fill_step(s);
      if (!s->m_SoundStarted.load() && c->m_SoundPresent) {
        movie_sound_start(s);
        s->m_AudioClock.store(0);
      }
      if (entry.m_pData.load()) {
        // A frame behind the sound is not shown. Palette frames are still
        // decoded, as they feed the next delta frame, and so is a DCT frame
        // whose picture the next frame copies from; other DCT frames are
        // dropped.
        const bool palette_frame = entry.m_Kind == 1 || entry.m_Kind == 2;
        const bool dropped = c->m_Lag > 1 && !palette_frame && !next_frame_copies(s);
        if (c->m_Lag <= 1) {
          if (movie_decode_frame(s, entry)) movie_present(s);
        } else if (!dropped) {
          movie_decode_frame(s, entry);
        }
        if ((c->m_Flags & MOVIE_FLAG_FRAME_CALLBACK) && c->m_pFrameCallback && c->m_pFrameCallback(c) != 0) break;
        entry.m_pData.store(nullptr);
        entry.m_Size = 0;
        ++s->m_VideoReadIndex;
        s->m_VideoCount.fetch_sub(1);
        // A dropped frame leaves the pictures as they are: the previous one
        // stays the last picture decoded.
        if (!dropped) movie_swap_pictures(s);
      }
      c->m_FramesCounted.fetch_add(1);
      if (s->m_VideoCount.load() == 0) {
        if (!c->m_SoundPresent) break;
        if (s->m_SoundCount.load() == 0) {
          // Without a sound buffer there is nothing to play out.
          if (!c->m_pSoundBuffer) break;
          if (movie_sound_playing(s))
            movie_sound_play_out(s);
          else
            break;
        }
      }
      if (!c->m_SoundPresent) continue;
      int32_t target = s->m_AudioClock.load() - PACING_FRAMES;
      for (int32_t round = 0; round < PACING_ROUNDS && c->m_FramesCounted.load() - target >= 1; ++round) {
        ves::os::sleep_ms(0);
        ves::os::sleep_ms(PACING_SLEEP_MS);
        target = s->m_AudioClock.load() - PACING_FRAMES;
      }
      c->m_Lag = std::max(target - c->m_FramesCounted.load(), 0);
    }
    s->m_EndTick = ves::os::tick_count();
    movie_sound_thread_stop(s);
  }
  movie_sound_buffer_release(s);
  set_state(c, MOVIE_STATE_FINISHED);
}

void movie_thread_main(MOVIE_CONTROL* c) {
  movie_play_loop(c);
  if (c->m_AutoClose) movie_close(c);
}

}  // namespace

MOVIE_CONTROL* movie_create(const char* name, ves::os::WINDOW window, MOVIE_CONTROL* c) {
  auto* s = new (std::nothrow) MOVIE_STREAM;
  if (!s) return nullptr;
  s->m_pControl = c;
  c->m_Window = window;
  c->m_pCurrentPicture = c->m_pPreviousPicture = nullptr;
  c->m_FramesCounted = 0;
  c->m_AutoClose = 0;
  if (movie_stream_open(name, s) != 0) {
    delete s;
    return nullptr;
  }
  c->m_pStream = s;
  movie_sound_setup(s);
  movie_video_setup(s);
  set_state(c, MOVIE_STATE_CREATED);
  return c;
}

MOVIE_CONTROL* movie_play(const char* name, ves::os::WINDOW window, MOVIE_CONTROL* c) {
  if (!movie_create(name, window, c)) return nullptr;
  c->m_AutoClose = 1;
  const int32_t started = movie_start(c);
  if (started == 0) return c;
  // A player that never started leaves the stream to be closed here.
  if (started < 0) movie_close(c);
  return nullptr;
}

int32_t movie_start(MOVIE_CONTROL* c) {
  if (!(c->m_Flags & MOVIE_FLAG_OWN_THREAD)) {
    movie_thread_main(c);
    return 1;
  }
  c->m_PlayerThread = movie_thread_start_hook([c] { movie_thread_main(c); }, MOVIE_THREAD_STACK, "movie player");
  if (!c->m_PlayerThread.joinable()) return -1;
  // Only read: the player alone moves the state on from starting.
  while (low_state(c) < MOVIE_STATE_PLAYING) ves::os::sleep_ms(START_POLL_MS);
  return 0;
}

int32_t movie_close(MOVIE_CONTROL* c) {
  MOVIE_STREAM* s = nullptr;
  {
    // Taken from the record first: a brightness call on another thread then
    // finds no stream rather than one being freed.
    std::lock_guard<std::mutex> hold(c->m_Lock);
    s = std::exchange(c->m_pStream, nullptr);
  }
  if (!s) return 0;
  c->m_Elapsed = int32_t(s->m_EndTick - s->m_StartTick);
  movie_stream_close(s);
  movie_sound_release(s);
  movie_video_release(s);
  delete s;
  set_state(c, MOVIE_STATE_CLOSED);
  return 0;
}

int32_t movie_stop(MOVIE_CONTROL* c) {
  bool wait = false;
  {
    // Asked only of a movie that plays: one that has meanwhile finished or
    // closed keeps its state, and the stop returns at once.
    std::lock_guard<std::mutex> hold(c->m_Lock);
    const int32_t state = c->m_State.load();
    if (state == MOVIE_STATE_STARTING || state == MOVIE_STATE_PLAYING || state == MOVIE_STATE_PAUSED) {
      c->m_State.store(MOVIE_STATE_STOP_ASKED);
      wait = true;
    }
    wait = wait || state == MOVIE_STATE_STOP_ASKED;
  }
  const int32_t until = c->m_AutoClose ? MOVIE_STATE_CLOSED : MOVIE_STATE_FINISHED;
  while (wait && low_state(c) < until) ves::os::sleep_ms(STOP_POLL_MS);
  movie_join_player(c);
  return 0;
}

void movie_join_player(MOVIE_CONTROL* c) {
  if (c->m_PlayerThread.joinable()) c->m_PlayerThread.join();
}

int32_t movie_pause_toggle(MOVIE_CONTROL* c) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  const int32_t state = c->m_State.load();
  if (state == MOVIE_STATE_PLAYING) {
    c->m_State.store(MOVIE_STATE_PAUSED);
    movie_sound_pause(c);
    return 1;
  }
  if (state == MOVIE_STATE_PAUSED) {
    c->m_State.store(MOVIE_STATE_PLAYING);
    movie_sound_resume(c);
  }
  return 0;
}

int32_t movie_set_brightness(MOVIE_CONTROL* c, int32_t percent) {
  std::lock_guard<std::mutex> hold(c->m_Lock);
  c->m_Brightness = percent;
  if (MOVIE_STREAM* s = c->m_pStream) movie_build_colour_tables(s);
  return 0;
}

int32_t movie_is_playing(MOVIE_CONTROL* c) {
  const int32_t state = low_state(c);
  return state == MOVIE_STATE_PLAYING || state == MOVIE_STATE_PAUSED ? 1 : 0;
}

int32_t movie_wait_end(MOVIE_CONTROL* c) {
  while (movie_is_playing(c)) ves::os::sleep_ms(STOP_POLL_MS);
  return 0;
}

int32_t movie_state(const MOVIE_CONTROL* c) { return c->m_State.load(); }
