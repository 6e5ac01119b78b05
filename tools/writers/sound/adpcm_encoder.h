// IMA ADPCM encoder: the inverse of engine/adpcm.h, kept in step with the
// decoder so that decoding gives back exactly what the encoder predicted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/adpcm.h"

namespace ves::tools {

// Encodes one sample and advances the state; returns the nibble.
unsigned encode_ima_nibble(IMA_STATE& state, int16_t sample);

// Mono: two samples a byte, the first in the high nibble. An odd count is
// padded with one silent sample.
std::vector<uint8_t> encode_ima_mono(const int16_t* samples, size_t count);

// Stereo: interleaved L, R frames, one byte a frame (left in the high nibble).
std::vector<uint8_t> encode_ima_stereo(const int16_t* frames, size_t frame_count);

}  // namespace ves::tools
