// Opens arbitrary bytes as a movie file and plays it through the reader,
// the decoders and the sound queue on the calling thread: every chunk read,
// every frame decoded into the caller's buffers, every sound entry fed.
// Whatever the data says must end cleanly inside the library's buffers.
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "movie/movie_pictures.h"
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"

namespace {

ves::tools::ScratchDir* g_dir;
std::vector<uint8_t>* g_pictures[2];

// The screens a movie may decode for: 5-6-5, 5-5-5 with doubled width, and
// a palette screen.
const MOVIE_PIXEL_FORMAT FORMATS[] = {{5, 6, 5, 11, 5, 0, 0xFFFF, 16}, {5, 5, 5, 10, 5, 0, 0x7FFF, 15}, {0, 0, 0, 0, 0, 0, 0, 8}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  // Room for the largest frame the library accepts.
  for (auto& p : g_pictures) p = new std::vector<uint8_t>(size_t(MOVIE_MAX_SIDE) * MOVIE_MAX_SIDE * 4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ves::tools::write_file(g_dir->file("fuzz.tgv"), ves::tools::Bytes(data, data + size))) std::abort();
  const int variant = int(size % 3);
  MOVIE_CONTROL c;
  c.m_Flags = MOVIE_FLAG_NO_DISPLAY | (variant == 1 ? MOVIE_FLAG_DOUBLE_WIDTH : 0);
  c.m_Format = FORMATS[variant];
  c.m_pCallerPictures[0] = g_pictures[0]->data();
  c.m_pCallerPictures[1] = g_pictures[1]->data();
  if (!movie_create("fuzz.tgv", nullptr, &c)) return 0;
  MOVIE_STREAM* s = c.m_pStream;
  for (int pass = 0; pass < 2000; ++pass) {
    MOVIE_QUEUE_ENTRY& e = s->m_VideoQueue[s->m_VideoReadIndex % MOVIE_QUEUE_SLOTS];
    movie_fill_step(s);
    if (!s->m_SoundStarted.load() && c.m_SoundPresent) movie_sound_start(s);
    if (s->m_SoundStarted.load())
      for (int k = 0; k < 4 && s->m_SoundCount.load() > 0; ++k) movie_sound_feed(s, s->m_BufferBytes - 4);
    if (e.m_pData.load()) {
      movie_decode_frame(s, e);
      e.m_pData = nullptr;
      ++s->m_VideoReadIndex;
      s->m_VideoCount.fetch_sub(1);
      movie_swap_pictures(s);
    } else if (s->m_LastCode == MOVIE_CHUNK_END) {
      break;
    }
  }
  movie_close(&c);
  return 0;
}
