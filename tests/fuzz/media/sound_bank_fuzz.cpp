// Sound banks from any bytes: every entry is checked against the bank before
// use, and an accepted ADPCM entry decodes without reading past its data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/adpcm.h"
#include "engine/sound/sound_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SOUND_BANK bank{data, uint32_t(size)};
  const int count = sound_entry_count(bank);
  std::vector<int16_t> out;
  for (int n = -1; n <= count; ++n) {
    SOUND_ENTRY e;
    if (!read_sound_entry(bank, n, e) || !e.adpcm()) continue;
    out.resize(size_t(e.data_bytes()) * 2);
    IMA_STATE l, r;
    if (e.m_Stereo == 1)
      decode_ima_stereo(data + e.m_Offset, e.data_bytes(), out.data(), l, r);
    else
      decode_ima_mono(data + e.m_Offset, e.data_bytes(), out.data(), l);
  }
  return 0;
}
