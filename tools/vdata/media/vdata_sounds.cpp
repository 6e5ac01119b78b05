// vdata sounds [--json] NAME: the entries of a sound bank (plain, "Def!" or
// LZ-packed, as the booth's is).
// vdata sounds NAME N FILE.wav: entry N decoded to a WAV file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/adpcm.h"
#include "engine/sound/sound_bank.h"
#include "tools/vdata/data_names.h"
#include "tools/common/file_bytes.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/packed_data.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/sound/wav_writer.h"

namespace {

using ves::tools::Bytes;

// The record of entry n as stored, whether or not the bank can play it.
SOUND_ENTRY raw_entry(const SOUND_BANK& bank, int n) {
  SOUND_ENTRY e;
  read_sound_record(bank, n, e);
  return e;
}

// Why the game refuses an entry, or null when it plays.
const char* refusal(const SOUND_BANK& bank, int n, const SOUND_ENTRY& e) {
  // A scratch record: only the verdict of read_sound_entry is wanted, while the other tests look
  // at e, the record as stored.
  SOUND_ENTRY ok;
  // The first reason found is the one reported. An entry that passes has a rate index that is
  // valid for SAMPLE_RATES, which extract relies on.
  if (e.m_RateIndex >= SAMPLE_RATE_COUNT) return "rate index outside the rate table";
  if (!read_sound_entry(bank, n, ok)) return "data outside the bank";
  if (e.adpcm() && (e.m_16Bit != 1 || e.m_Signed != 1)) return "ADPCM that is not 16-bit signed";
  return nullptr;
}

// A bank with entries whose records and data all lie inside it.
bool whole_bank(const Bytes& bytes) {
  // Given to unpacked_data by run as the test of whether some bytes are a bank.
  const SOUND_BANK bank{bytes.data(), uint32_t(bytes.size())};
  const int count = sound_entry_count(bank);
  for (int n = 0; n < count; ++n) {
    const SOUND_ENTRY e = raw_entry(bank, n);
    // Added in 64 bits so that the sum cannot wrap: in 32 bits, offset 0xFFFFFFF0 with 0x20 bytes
    // would come to 0x10 and seem to fit.
    if (uint64_t(e.m_Offset) + e.data_bytes() > bank.m_Size) return false;
  }
  // With no entries the loop has nothing to fail on, so an empty bank is turned down here.
  return count > 0;
}

int list(const char* name, const SOUND_BANK& bank, bool json) {
  // Refused entries are listed too, with the reason, and do not change the exit code.
  const int count = sound_entry_count(bank);
  if (json)
    std::printf("{\"name\": %s, \"size\": %u, \"count\": %d, \"entries\": [",
                ves::tools::json_string(name).c_str(), bank.m_Size, count);
  for (int n = 0; n < count; ++n) {
    const SOUND_ENTRY e = raw_entry(bank, n);
    const char* why = refusal(bank, n, e);
    // An index outside the table shows as 0 Hz instead of reading past the end of SAMPLE_RATES.
    const int rate = e.m_RateIndex < SAMPLE_RATE_COUNT ? SAMPLE_RATES[e.m_RateIndex] : 0;
    if (json) {
      // A flag counts as set only when it is exactly 1, as in decode and extract, so the listing
      // agrees with the WAV file written.
      std::printf("%s{\"index\": %d, \"offset\": %u, \"bytes\": %u, \"sample_bytes\": %u, "
                  "\"adpcm\": %s, \"bits\": %d, \"channels\": %d, \"signed\": %s, \"rate_index\": %d, "
                  "\"rate\": %d, \"priority\": %d, \"playable\": %s",
                  n ? ", " : "", n, e.m_Offset, e.data_bytes(), e.sample_bytes(),
                  e.adpcm() ? "true" : "false", e.m_16Bit == 1 ? 16 : 8, e.m_Stereo == 1 ? 2 : 1,
                  e.m_Signed == 1 ? "true" : "false", e.m_RateIndex, rate, e.m_Priority,
                  why ? "false" : "true");
      if (why) std::printf(", \"refused\": %s", ves::tools::json_string(why).c_str());
      std::printf("}");
    } else {
      std::printf("%d offset %u bytes %u %s %d-bit %s %s %d Hz priority %d", n, e.m_Offset,
                  e.data_bytes(), e.adpcm() ? "adpcm" : "pcm", e.m_16Bit == 1 ? 16 : 8,
                  e.m_Stereo == 1 ? "stereo" : "mono", e.m_Signed == 1 ? "signed" : "unsigned", rate,
                  e.m_Priority);
      if (why) std::printf(" refused: %s", why);
      std::printf("\n");
    }
  }
  if (json) std::printf("]}\n");
  return 0;
}

// The entry as WAV frames: 8-bit data unsigned, 16-bit signed, ADPCM decoded.
Bytes decode(const SOUND_BANK& bank, const SOUND_ENTRY& e, int& bits) {
  // Nothing here checks the offset or length against the bank, so refusal must have returned null
  // for the entry first.
  const uint8_t* data = bank.m_pData + e.m_Offset;
  const uint32_t bytes = e.data_bytes();
  Bytes out;
  if (e.adpcm()) {
    // Each ADPCM byte holds two 4-bit samples, in mono and stereo alike: 100 bytes become 200
    // samples, or 400 bytes of WAV data.
    std::vector<int16_t> pcm(size_t(bytes) * 2);
    IMA_STATE l, r;
    if (e.m_Stereo == 1)
      decode_ima_stereo(data, bytes, pcm.data(), l, r);
    else
      decode_ima_mono(data, bytes, pcm.data(), l);
    // Each sample goes out low byte first, the order WAV uses.
    for (int16_t s : pcm) out.insert(out.end(), {uint8_t(s), uint8_t(uint16_t(s) >> 8)});
    bits = 16;
  } else if (e.m_16Bit == 1) {
    // Clearing the lowest bit drops an odd byte at the end, so 101 bytes give 50 whole samples.
    out.assign(data, data + (bytes & ~1u));
    // Unsigned samples have their middle at 0x8000, signed ones at 0. Flipping the top bit
    // converts them, and that bit is in the high byte, at the odd indexes.
    if (e.m_Signed != 1)
      for (size_t i = 1; i < out.size(); i += 2) out[i] ^= 0x80;
    bits = 16;
  } else {
    out.assign(data, data + bytes);
    // The reverse case: 8-bit WAV data is unsigned, so a signed 0 has to become 0x80.
    if (e.m_Signed == 1)
      for (uint8_t& b : out) b ^= 0x80;
    bits = 8;
  }
  return out;
}

int extract(const SOUND_BANK& bank, const char* number, const char* path) {
  char* end = nullptr;
  const long n = std::strtol(number, &end, 10);
  // The range is tested on the long, before the number is narrowed to int.
  if (*end || n < 0 || n >= sound_entry_count(bank)) {
    std::fprintf(stderr, "vdata sounds: no entry %s\n", number);
    return 2;
  }
  const SOUND_ENTRY e = raw_entry(bank, int(n));
  // Has to come before decode and the rate lookup, which both take the entry's values as they are.
  if (const char* why = refusal(bank, int(n), e)) {
    std::fprintf(stderr, "vdata sounds: entry %ld is refused: %s\n", n, why);
    return 1;
  }
  int bits = 16;
  // decode sets bits to the depth it produced, which is 16 for ADPCM.
  const Bytes frames = decode(bank, e, bits);
  const int channels = e.m_Stereo == 1 ? 2 : 1;
  if (!ves::tools::write_file(path, ves::tools::write_wav(frames, channels, SAMPLE_RATES[e.m_RateIndex], bits))) {
    std::fprintf(stderr, "vdata sounds: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int run(int argc, char** argv) {
  bool json = false;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else
      args.push_back(argv[i]);
  }
  // One argument lists the bank and three extract an entry; --json goes only with the listing.
  if (!(args.size() == 1 || (args.size() == 3 && !json))) {
    std::fprintf(stderr, "usage: vdata sounds [--json] NAME | vdata sounds NAME N FILE.wav\n");
    return 2;
  }
  std::string error;
  std::optional<Bytes> loaded = ves::tools::load_data(args[0], &error);
  if (!loaded) {
    std::fprintf(stderr, "vdata sounds: %s: %s\n", args[0], error.c_str());
    return 2;
  }
  const Bytes bytes = ves::tools::unpacked_data(std::move(*loaded), whole_bank);
  // The bank only points into bytes, so bytes has to stay alive and unchanged while the bank is in
  // use.
  const SOUND_BANK bank{bytes.data(), uint32_t(bytes.size())};
  return args.size() == 1 ? list(args[0], bank, json) : extract(bank, args[1], args[2]);
}

}  // namespace

VDATA_COMMAND(sounds, "sounds", "[--json] NAME | NAME N FILE.wav", run);
