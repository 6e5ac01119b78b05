/*
 * Builds sound banks in memory: a header, a table of fixed-size records, then the sample data.
 * pcm16_sound() and pcm8_sound() only fill in a BANK_SOUND; compression waits until
 * write_sound_bank(), which packs the sounds marked adpcm. The table's size follows from the
 * number of sounds, so it is reserved first and each record is filled in just before its data is
 * appended.
 */
#include "tools/writers/sound/sound_bank_writer.h"

#include <stdexcept>

#include "engine/data/byte_order.h"
#include "engine/sound/sound_bank.h"
#include "tools/writers/sound/adpcm_encoder.h"

namespace ves::tools {

BANK_SOUND pcm16_sound(const std::vector<int16_t>& samples, bool stereo, uint8_t rate_index,
                       int32_t priority, bool adpcm) {
  BANK_SOUND s;
  s.samples.resize(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) write_le16(&s.samples[2 * i], uint16_t(samples[i]));
  s.stereo = stereo;
  s.rate_index = rate_index;
  s.priority = priority;
  s.adpcm = adpcm;
  return s;
}

BANK_SOUND pcm8_sound(const std::vector<uint8_t>& samples, bool stereo, bool is_signed,
                      uint8_t rate_index, int32_t priority) {
  BANK_SOUND s;
  s.samples = samples;
  s.bits16 = false;
  s.stereo = stereo;
  s.is_signed = is_signed;
  s.rate_index = rate_index;
  s.priority = priority;
  return s;
}

// ADPCM data and the sample size it stands for (a whole number of packed
// bytes: four sample bytes each).
static std::vector<uint8_t> pack_adpcm(const BANK_SOUND& s, uint32_t& sample_bytes) {
  std::vector<int16_t> pcm(s.samples.size() / 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = read_le16s(&s.samples[2 * i]);
  std::vector<uint8_t> packed = s.stereo ? encode_ima_stereo(pcm.data(), pcm.size() / 2)
                                         : encode_ima_mono(pcm.data(), pcm.size());
  // Three mono samples pack into 2 bytes, so the size becomes 8 and not 6, counting the padding
  // sample.
  sample_bytes = uint32_t(packed.size() * 4);
  return packed;
}

std::vector<uint8_t> write_sound_bank(const std::vector<BANK_SOUND>& sounds) {
  const size_t records = SOUND_BANK_HEADER_SIZE + SOUND_ENTRY_SIZE * sounds.size();
  std::vector<uint8_t> out(records);
  write_le32(&out[0], uint32_t(sounds.size()));
  for (size_t n = 0; n < sounds.size(); ++n) {
    const BANK_SOUND& s = sounds[n];
    uint32_t size = 0;
    std::vector<uint8_t> data;
    if (s.adpcm) {
      data = pack_adpcm(s, size);
    } else {
      data = s.samples;
      size = uint32_t(data.size());
    }
    // The size has 24 bits, since the byte above them marks ADPCM.
    if (size > 0xFFFFFF) throw std::length_error("sound too long for a bank entry");
    if (s.adpcm) size |= 1u << 24;
    // Taken afresh for each sound, as the insert below may move the buffer.
    uint8_t* r = &out[SOUND_BANK_HEADER_SIZE + SOUND_ENTRY_SIZE * n];
    // The data offset counts from the start of the bank; out.size() is right only before the data
    // is appended.
    write_le32(r, uint32_t(out.size()));
    write_le32(r + 4, size);
    write_le32(r + 8, uint32_t(s.priority));
    r[12] = s.bits16 ? 1 : 0;
    r[13] = s.stereo ? 1 : 0;
    r[14] = s.is_signed ? 1 : 0;
    r[15] = s.rate_index;
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

}  // namespace ves::tools
