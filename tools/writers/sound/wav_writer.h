// Writes PCM WAV files (what vdata decodes sounds into).
#pragma once

#include <cstdint>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// A RIFF WAVE file of little-endian PCM frames: 8-bit unsigned or 16-bit
// signed, channels interleaved.
Bytes write_wav(const Bytes& frames, int channels, int rate, int bits);

}  // namespace ves::tools
