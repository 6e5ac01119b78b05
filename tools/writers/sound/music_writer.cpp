/*
 * Writes the cue scripts and tracks as nested IFF forms, in which each begin_form or begin_chunk
 * is closed by its matching end before finish().
 */
#include "tools/writers/sound/music_writer.h"

#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

Bytes write_music_iff(const MUSIC_FILE_SOURCE& s) {
  IffWriter w;
  w.begin_form("BMUS");
  w.begin_chunk("BMTL")
      .le32(uint32_t(s.script_count < 0 ? int64_t(s.scripts.size()) : s.script_count))
      .le32(uint32_t(s.track_count < 0 ? int64_t(s.tracks.size()) : s.track_count));
  w.end_chunk();
  w.begin_form("BMSQ");
  for (const auto& script : s.scripts) {
    ByteWriter& c = w.begin_chunk("BMSD");
    // The cast keeps the bit pattern, so -1 is stored as FF FF FF FF.
    for (int32_t word : script) c.le32(uint32_t(word));
    w.end_chunk();
  }
  w.end_form();
  w.begin_form("BMTN");
  for (const Bytes& track : s.tracks) w.chunk("BMTD", s.deflate_tracks ? deflate_chunk(track) : track);
  w.end_form();
  w.end_form();
  return w.finish();
}

}  // namespace ves::tools
