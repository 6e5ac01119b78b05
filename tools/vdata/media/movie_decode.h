// Reads a movie as the player does, on the calling thread and without its
// pacing: each pass one fill step, the sound queue handed to the sound
// buffer (the emulated one), and the next video frame decoded into the
// caller's buffers (MOVIE_FLAG_NO_DISPLAY).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "movie/movie_control.h"

namespace ves::tools {

struct MOVIE_DECODE {
  MOVIE_PIXEL_FORMAT m_Format;
  uint32_t m_Flags = 0;          // added to MOVIE_FLAG_NO_DISPLAY
  uint8_t* m_pPictures[2] = {};  // each large enough for the movie's frames
  int32_t m_MaxPasses = 1 << 30;
};

// Called after each video frame with its number (video chunks before it)
// and whether it was decoded; the picture is in the record's
// m_pCallerPictures[0].
using MOVIE_FRAME_SINK = std::function<void(int32_t frame, bool decoded, const MOVIE_CONTROL& movie)>;

// name: in the file layer's current directory. The sound chunks met, or -1
// when the movie cannot be opened.
int32_t decode_movie_frames(const std::string& name, const MOVIE_DECODE& how, const MOVIE_FRAME_SINK& sink);

}  // namespace ves::tools
