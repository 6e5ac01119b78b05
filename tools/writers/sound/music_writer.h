// Writes music.iff: FORM "BMUS" with "BMTL" (the counts), FORM "BMSQ" (one
// "BMSD" chunk of s32 words per cue script) and FORM "BMTN" (one "BMTD" chunk
// per track: a deflated Standard MIDI File).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct MUSIC_FILE_SOURCE {
  std::vector<std::vector<int32_t>> scripts;  // script 2n: cue n with volume control
  std::vector<Bytes> tracks;                  // Standard MIDI Files
  // For damaged fixtures: counts other than the lists' sizes (-1: the sizes),
  // and tracks stored without deflating.
  int64_t script_count = -1;
  int64_t track_count = -1;
  bool deflate_tracks = true;
};

Bytes write_music_iff(const MUSIC_FILE_SOURCE& source);

}  // namespace ves::tools
