// Sound banks: blocks of sample entries loaded whole from a chunk.
//
// An 8-byte header that is not read, then 16-byte entry records
// (little-endian); entry n begins at byte 8 + 16 n:
//   0 u32 offset of the sound data from the start of the bank
//   4 u32 size: the low 24 bits are the size of the sound as 16-bit or 8-bit
//       samples; a high byte other than 0 marks IMA ADPCM data, stored as a
//       quarter of that size
//   8 s32 priority
//  12 u8  16-bit samples when 1
//  13 u8  stereo when 1
//  14 u8  signed samples when 1
//  15 u8  rate index into SAMPLE_RATES
#pragma once

#include <cstdint>

// A loaded bank: its bytes and their count.
struct SOUND_BANK {
  const uint8_t* m_pData = nullptr;
  uint32_t m_Size = 0;
};

constexpr uint32_t SOUND_BANK_HEADER_SIZE = 8;
constexpr uint32_t SOUND_ENTRY_SIZE = 16;
constexpr int SAMPLE_RATE_COUNT = 5;
extern const int32_t SAMPLE_RATES[SAMPLE_RATE_COUNT];  // 11025, 22050, 44100, 16537, 33075

struct SOUND_ENTRY {
  uint32_t m_Offset = 0;
  uint32_t m_Size = 0;  // as stored: the high byte marks ADPCM
  int32_t m_Priority = 0;
  uint8_t m_16Bit = 0;
  uint8_t m_Stereo = 0;
  uint8_t m_Signed = 0;
  uint8_t m_RateIndex = 0;

  bool adpcm() const { return (m_Size >> 24) != 0; }
  // The size of the sound as samples (what it decodes to).
  uint32_t sample_bytes() const { return m_Size & 0xFFFFFF; }
  // The bytes the entry occupies in the bank.
  uint32_t data_bytes() const { return adpcm() ? sample_bytes() / 4 : sample_bytes(); }
};

// Reads entry n's record as stored. False when it lies outside the bank.
bool read_sound_record(const SOUND_BANK& bank, int n, SOUND_ENTRY& out);

// Reads entry n of a bank for playing. False when the record or its data lie outside the
// bank or its rate index is outside SAMPLE_RATES.
bool read_sound_entry(const SOUND_BANK& bank, int n, SOUND_ENTRY& out);

// The number of entry records in a bank: records are counted up to the lowest
// data offset among them (or the end of the bank).
int sound_entry_count(const SOUND_BANK& bank);
