/*
 * Packs 16-bit PCM into IMA ADPCM nibbles, two a byte, with one IMA_STATE per channel carried from
 * sample to sample.
 */
#include "tools/writers/sound/adpcm_encoder.h"

namespace ves::tools {

unsigned encode_ima_nibble(IMA_STATE& state, int16_t sample) {
  int32_t step = IMA_STEP_TABLE[state.m_StepIndex];
  int32_t diff = int32_t(sample) - state.m_Predictor;
  unsigned nibble = 0;
  if (diff < 0) {
    nibble = 8;
    diff = -diff;
  }
  // Each pass tests half the previous step: with step 16 and a difference of -25, 25 takes 16 and
  // then 8, giving 8 | 4 | 2 = 14.
  for (unsigned bit = 4; bit; bit >>= 1) {
    if (diff >= step) {
      nibble |= bit;
      diff -= step;
    }
    step >>= 1;
  }
  // The decoder itself moves the predictor, so rounding errors do not pile up between the two
  // sides.
  decode_ima_nibble(state, nibble);
  return nibble;
}

std::vector<uint8_t> encode_ima_mono(const int16_t* samples, size_t count) {
  std::vector<uint8_t> out((count + 1) / 2);
  IMA_STATE s;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned hi = encode_ima_nibble(s, samples[2 * i]);
    const unsigned lo = encode_ima_nibble(s, 2 * i + 1 < count ? samples[2 * i + 1] : 0);
    out[i] = uint8_t((hi << 4) | lo);
  }
  return out;
}

std::vector<uint8_t> encode_ima_stereo(const int16_t* frames, size_t frame_count) {
  std::vector<uint8_t> out(frame_count);
  IMA_STATE l, r;
  for (size_t i = 0; i < frame_count; ++i) {
    const unsigned hi = encode_ima_nibble(l, frames[2 * i]);
    const unsigned lo = encode_ima_nibble(r, frames[2 * i + 1]);
    out[i] = uint8_t((hi << 4) | lo);
  }
  return out;
}

}  // namespace ves::tools
