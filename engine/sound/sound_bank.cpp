/*
 * Decodes the 16-byte records of a bank held in memory and checks them against its size.
 * read_sound_entry builds on read_sound_record and adds the rate and data checks, while
 * sound_entry_count walks the records itself. On failure the readers leave the caller's entry
 * unchanged.
 */
#include "engine/sound/sound_bank.h"

#include "engine/data/byte_order.h"

const int32_t SAMPLE_RATES[SAMPLE_RATE_COUNT] = {11025, 22050, 44100, 16537, 33075};

bool read_sound_record(const SOUND_BANK& bank, int n, SOUND_ENTRY& out) {
  if (!bank.m_pData || n < 0) return false;
  const uint64_t at = SOUND_BANK_HEADER_SIZE + uint64_t(SOUND_ENTRY_SIZE) * uint64_t(n);
  if (at + SOUND_ENTRY_SIZE > bank.m_Size) return false;
  const uint8_t* p = bank.m_pData + at;
  SOUND_ENTRY e;
  e.m_Offset = ves::read_le32(p);
  e.m_Size = ves::read_le32(p + 4);
  e.m_Priority = ves::read_le32s(p + 8);
  e.m_16Bit = p[12];
  e.m_Stereo = p[13];
  e.m_Signed = p[14];
  e.m_RateIndex = p[15];
  out = e;
  return true;
}

bool read_sound_entry(const SOUND_BANK& bank, int n, SOUND_ENTRY& out) {
  SOUND_ENTRY e;
  if (!read_sound_record(bank, n, e) || e.m_RateIndex >= SAMPLE_RATE_COUNT) return false;
  if (uint64_t(e.m_Offset) + e.data_bytes() > bank.m_Size) return false;
  out = e;
  return true;
}

int sound_entry_count(const SOUND_BANK& bank) {
  if (!bank.m_pData) return 0;
  uint64_t limit = bank.m_Size;
  int n = 0;
  for (;;) {
    const uint64_t at = SOUND_BANK_HEADER_SIZE + uint64_t(SOUND_ENTRY_SIZE) * uint64_t(n);
    if (at + SOUND_ENTRY_SIZE > limit) return n;
    const uint32_t offset = ves::read_le32(bank.m_pData + at);
    // With 100 bytes and offsets 40 and 60, the limit drops to 40; a third record would end at 56,
    // so the count is 2.
    if (offset < limit) limit = offset;
    if (at + SOUND_ENTRY_SIZE > limit) return n;
    ++n;
  }
}
