// IMA ADPCM decoding written plainly, as the algorithm is published: one
// nibble after the other (the high one first; in stereo the high one left,
// the low one right), with its step and index tables. The baseline of the
// benchmarks of the engine's ADPCM decoders.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/sound/adpcm.h"

namespace ves::bench {

// The decoder's state, a channel each, carried from one call to the next.
struct PLAIN_IMA {
  int32_t m_Predictor[2] = {0, 0}, m_Index[2] = {0, 0};
};

inline void plain_ima_decode(const uint8_t* in, size_t bytes, int16_t* out, bool stereo, PLAIN_IMA& state) {
  for (size_t i = 0; i < bytes; ++i) {
    for (int half = 0; half < 2; ++half) {
      const int ch = stereo ? half : 0;
      const unsigned nibble = half == 0 ? in[i] >> 4 : in[i] & 15;
      int32_t& predictor = state.m_Predictor[ch];
      int32_t& index = state.m_Index[ch];
      const int32_t step = IMA_STEP_TABLE[index];
      int32_t diff = step >> 3;
      if (nibble & 4) diff += step;
      if (nibble & 2) diff += step >> 1;
      if (nibble & 1) diff += step >> 2;
      predictor = std::clamp((nibble & 8) ? predictor - diff : predictor + diff, -32768, 32767);
      index = std::clamp(index + IMA_INDEX_TABLE[nibble & 7], 0, 88);
      *out++ = int16_t(predictor);
    }
  }
}

}  // namespace ves::bench
