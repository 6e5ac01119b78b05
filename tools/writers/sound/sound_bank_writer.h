// Writes sound banks (engine/sound_bank.h): the 8-byte header (the entry count
// and a zero word), the entry records, then each entry's data in order.
#pragma once

#include <cstdint>
#include <vector>

namespace ves::tools {

struct BANK_SOUND {
  // The sound as samples: 8-bit bytes, or 16-bit little-endian pairs;
  // stereo interleaved L, R.
  std::vector<uint8_t> samples;
  bool bits16 = true;
  bool stereo = false;
  bool is_signed = true;
  uint8_t rate_index = 1;  // 22050 Hz
  int32_t priority = 5;
  // Stored as IMA ADPCM: the samples are then read as 16-bit whatever the
  // flags above say, and the size's high byte is 1.
  bool adpcm = false;
};

// A 16-bit signed sound from samples.
BANK_SOUND pcm16_sound(const std::vector<int16_t>& samples, bool stereo, uint8_t rate_index,
                       int32_t priority, bool adpcm = false);

// An 8-bit sound (unsigned unless is_signed).
BANK_SOUND pcm8_sound(const std::vector<uint8_t>& samples, bool stereo, bool is_signed,
                      uint8_t rate_index, int32_t priority);

std::vector<uint8_t> write_sound_bank(const std::vector<BANK_SOUND>& sounds);

}  // namespace ves::tools
