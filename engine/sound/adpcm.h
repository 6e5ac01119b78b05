// IMA ADPCM: 4 bits per 16-bit sample, with the published 89-step table.
#pragma once

#include <cstddef>
#include <cstdint>

// One channel's decoder state: carried from buffer to buffer.
struct IMA_STATE {
  int32_t m_Predictor = 0;  // -32768..32767
  int32_t m_StepIndex = 0;  // 0..88
};

extern const int16_t IMA_STEP_TABLE[89];
extern const int8_t IMA_INDEX_TABLE[8];

// Decodes one nibble and advances the state; returns the new sample.
inline int16_t decode_ima_nibble(IMA_STATE& s, unsigned nibble) {
  const int32_t step = IMA_STEP_TABLE[s.m_StepIndex];
  int32_t diff = step >> 3;
  if (nibble & 4) diff += step;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 1) diff += step >> 2;
  int32_t p = (nibble & 8) ? s.m_Predictor - diff : s.m_Predictor + diff;
  if (p > 32767) p = 32767;
  if (p < -32768) p = -32768;
  s.m_Predictor = p;
  int32_t i = s.m_StepIndex + IMA_INDEX_TABLE[nibble & 7];
  s.m_StepIndex = i < 0 ? 0 : (i > 88 ? 88 : i);
  return int16_t(p);
}

// Mono: each packed byte gives two samples, high nibble first.
void decode_ima_mono(const uint8_t* in, size_t bytes, int16_t* out, IMA_STATE& state);

// Stereo: each packed byte gives one frame, the high nibble to the left
// channel and the low nibble to the right; the output is interleaved L, R.
void decode_ima_stereo(const uint8_t* in, size_t bytes, int16_t* out, IMA_STATE& left,
                       IMA_STATE& right);
