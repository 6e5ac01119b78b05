/*
 * Plays a movie through the library in one loop of reading, sound feeding and decoding. A queue
 * slot's m_pData links the steps: set, it means a frame waits; the loop clears it once the sink
 * has seen the picture, then moves the read index on and lowers the count.
 */
#include "tools/vdata/media/movie_decode.h"

#include "movie/movie_pictures.h"
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"

namespace ves::tools {

int32_t decode_movie_frames(const std::string& name, const MOVIE_DECODE& how, const MOVIE_FRAME_SINK& sink) {
  MOVIE_CONTROL c;
  c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_KEEP_BRIGHTNESS | how.m_Flags;
  c.m_Format = how.m_Format;
  c.m_Brightness = 100;
  c.m_pCallerPictures[0] = how.m_pPictures[0];
  c.m_pCallerPictures[1] = how.m_pPictures[1];
  if (!movie_create(name.c_str(), nullptr, &c)) return -1;
  MOVIE_STREAM* s = c.m_pStream;
  for (int32_t pass = 0; pass < how.m_MaxPasses; ++pass) {
    MOVIE_QUEUE_ENTRY& e = s->m_VideoQueue[s->m_VideoReadIndex % MOVIE_QUEUE_SLOTS];
    movie_fill_step(s);
    if (!s->m_SoundStarted.load() && c.m_SoundPresent) movie_sound_start(s);
    // The sound buffer takes every entry at once, in pieces when large.
    if (s->m_SoundStarted.load())
      while (s->m_SoundCount.load() > 0) movie_sound_feed(s, s->m_BufferBytes - 4);
    if (!e.m_pData.load()) {
      // An empty slot ends the loop only once the reader has met the end; before that, another
      // pass reads on.
      if (s->m_LastCode == MOVIE_CHUNK_END) break;
      continue;
    }
    const int32_t frame = e.m_VideoSeq;
    const bool decoded = movie_decode_frame(s, e);
    if (sink) sink(frame, decoded, c);
    e.m_pData = nullptr;
    ++s->m_VideoReadIndex;
    s->m_VideoCount.fetch_sub(1);
    // Swapped after the sink, which looks for the finished picture in m_pCallerPictures[0].
    movie_swap_pictures(s);
  }
  const int32_t sound_chunks = s->m_SoundSeq;
  movie_close(&c);
  return sound_chunks;
}

}  // namespace ves::tools
