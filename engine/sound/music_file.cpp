// Reading music.iff: FORM "BMUS" holding chunk "BMTL" (u32 script count, u32
// track count, each at most 8), FORM "BMSQ" with one "BMSD" chunk of s32 words
// per script, and FORM "BMTN" with one deflated "BMTD" chunk per track, a
// Standard MIDI File.
#include <algorithm>
#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/data/inflate_chunk.h"
#include "engine/memory/memory.h"
#include "engine/sound/music_state.h"

namespace {

constexpr IFF_ID ID_BMUS = ves::make_id("BMUS");
constexpr IFF_ID ID_BMTL = ves::make_id("BMTL");
constexpr IFF_ID ID_BMSQ = ves::make_id("BMSQ");
constexpr IFF_ID ID_BMSD = ves::make_id("BMSD");
constexpr IFF_ID ID_BMTN = ves::make_id("BMTN");
constexpr IFF_ID ID_BMTD = ves::make_id("BMTD");
// "MThd", its length and the 6 bytes of format, tracks and division.
constexpr size_t MIDI_HEADER_MIN = 14;

// The music bank's own file object, for the life of the program.
IFF_FILE music_file;

// The current chunk's bytes from the position (a bad size is fatal).
std::vector<uint8_t> load_chunk(IFF_FILE& f) {
  uint8_t* data = static_cast<uint8_t*>(f.iff_load_chunk());
  std::vector<uint8_t> bytes(data, data + std::max(f.m_ChunkSize, int32_t(0)));
  mem_free(data);
  return bytes;
}

bool read_scripts(IFF_FILE& f, uint32_t count, MUSIC_BANK& bank) {
  if (!f.iff_find_form(ID_BMSQ, iff_form_from_start())) return count == 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!f.iff_find_chunk(ID_BMSD, i == 0 ? iff_chunk_from_start() : 1)) return false;
    const std::vector<uint8_t> bytes = load_chunk(f);
    std::vector<int32_t> words(bytes.size() / 4);
    for (size_t w = 0; w < words.size(); ++w) words[w] = ves::read_le32s(&bytes[4 * w]);
    bank.m_Scripts.push_back(std::move(words));
  }
  f.iff_leave_form();
  return true;
}

// Whether the bytes are a Standard MIDI File whose header and chunks (as
// many as the header counts) lie inside them. The sequencer is given a track
// without its size and walks these chunk headers: none may lead it past the
// track's bytes.
bool midi_chunks_inside(const std::vector<uint8_t>& t) {
  const size_t size = t.size();
  if (size < MIDI_HEADER_MIN || std::memcmp(t.data(), "MThd", 4) != 0) return false;
  const uint32_t header = ves::read_be32(&t[4]);
  if (header < 6 || header > size - 8) return false;
  const uint32_t tracks = ves::read_be16(&t[10]);
  size_t at = 8 + size_t(header);
  for (uint32_t k = 0; k < tracks; ++k) {
    if (size - at < 8) return false;
    const uint32_t length = ves::read_be32(&t[at + 4]);
    if (length > size - at - 8) return false;
    at += 8 + size_t(length);
  }
  return true;
}

// Inflates the current "BMTD" chunk. False when it is not deflated or its
// MIDI chunks run past what was inflated; a bad stream ends the program
// through the inflater, a size the heaps cannot hold through the file
// object's exit.
bool read_track(IFF_FILE& f, std::vector<uint8_t>& out) {
  uint8_t head[ves::DEFLATE_HEADER_SIZE];
  ves::DEFLATE_HEADER h;
  const int64_t at = f.m_Logical;
  if (f.m_ChunkSize < int32_t(sizeof head) || f.iff_read(head, sizeof head) != sizeof head ||
      !ves::parse_deflate_header(head, sizeof head, &h))
    return false;
  f.m_Logical = at;
  auto* data = static_cast<uint8_t*>(iff_load_inflated_chunk(&f));
  out.assign(data, data + h.m_UnpackedSize);
  mem_free(data);
  return midi_chunks_inside(out);
}

bool read_tracks(IFF_FILE& f, uint32_t count, MUSIC_BANK& bank) {
  if (!f.iff_find_form(ID_BMTN, iff_form_from_start())) return count == 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!f.iff_find_chunk(ID_BMTD, i == 0 ? iff_chunk_from_start() : 1)) return false;
    std::vector<uint8_t> track;
    if (!read_track(f, track)) return false;
    bank.m_Tracks.push_back(std::move(track));
  }
  f.iff_leave_form();
  return true;
}

bool read_bank(IFF_FILE& f, MUSIC_BANK& bank) {
  if (!f.iff_find_form(ID_BMUS, iff_form_from_start())) return false;
  if (!f.iff_find_chunk(ID_BMTL, iff_chunk_from_start())) return false;
  const uint32_t scripts = f.iff_read_u32();
  if (scripts > uint32_t(MUSIC_MAX_SCRIPTS)) return false;
  const uint32_t tracks = f.iff_read_u32();
  if (tracks > uint32_t(MUSIC_MAX_TRACKS)) return false;
  if (!read_scripts(f, scripts, bank) || !read_tracks(f, tracks, bank)) return false;
  bank.m_ScriptCount = int32_t(scripts);
  bank.m_TrackCount = int32_t(tracks);
  return true;
}

}  // namespace

bool read_music_file(const char* name, MUSIC_BANK& bank) {
  music_file.iff_open_read(name);
  // Closed however the read ends (a fatal exit unwinds in the fuzz build).
  struct CLOSE {
    ~CLOSE() { music_file.iff_close(); }
  } close;
  return read_bank(music_file, bank);
}
