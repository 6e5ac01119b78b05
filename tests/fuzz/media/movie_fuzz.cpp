// Opens arbitrary bytes as a movie file and plays it through the reader,
// the decoders and the sound queue on the calling thread (as vdata does):
// every chunk read, every frame decoded into the caller's buffers, every
// sound entry fed. Whatever the data says must end cleanly inside the
// library's buffers.
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "movie/movie_pictures.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"
#include "tools/vdata/media/movie_decode.h"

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
  ves::tools::MOVIE_DECODE how;
  how.m_Flags = variant == 1 ? MOVIE_FLAG_DOUBLE_WIDTH : 0;
  how.m_Format = FORMATS[variant];
  how.m_pPictures[0] = g_pictures[0]->data();
  how.m_pPictures[1] = g_pictures[1]->data();
  how.m_MaxPasses = 2000;
  ves::tools::decode_movie_frames("fuzz.tgv", how, nullptr);
  return 0;
}
