// vdata music [--json] NAME: a music.iff as the game loads it: the counts,
// each cue script in its text form, and each track with its MIDI summary.
#include <cstdio>
#include <string>

#include "engine/sound/music_state.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/vdata/vdata_command.h"

namespace {

// Prints the bank as one JSON object: each script both as its raw words and as text, each track
// with the summary of its MIDI data.
void print_json(const char* name, const MUSIC_BANK& bank) {
  using ves::tools::json_string;
  std::printf("{\"name\": %s, \"script_count\": %d, \"track_count\": %d, \"scripts\": [",
              json_string(name).c_str(), bank.m_ScriptCount, bank.m_TrackCount);
  for (size_t i = 0; i < bank.m_Scripts.size(); ++i) {
    // Scripts come in pairs, two to a cue: the even one with volume control, the odd one without.
    // Script 5 is therefore cue 2 without volume control.
    std::printf("%s{\"index\": %zu, \"cue\": %zu, \"volume_control\": %s, \"words\": [", i ? ", " : "",
                i, i / 2, i % 2 ? "false" : "true");
    for (size_t w = 0; w < bank.m_Scripts[i].size(); ++w)
      std::printf("%s%d", w ? ", " : "", bank.m_Scripts[i][w]);
    std::printf("], \"text\": %s}",
                json_string(ves::tools::disassemble_music_script(bank.m_Scripts[i])).c_str());
  }
  std::printf("], \"tracks\": [");
  for (size_t i = 0; i < bank.m_Tracks.size(); ++i) {
    const auto& t = bank.m_Tracks[i];
    const ves::tools::MIDI_SUMMARY s = ves::tools::summarise_midi_file(t.data(), t.size());
    // Tracks are numbered from 1, while scripts are indexed from 0.
    std::printf("%s{\"number\": %zu, \"bytes\": %zu, \"midi\": %s", i ? ", " : "", i + 1, t.size(),
                s.valid ? "true" : "false");
    // The figures are printed only for a valid summary; otherwise the reason takes their place.
    if (s.valid)
      std::printf(", \"format\": %d, \"tracks\": %d, \"division\": %d, \"notes\": %d, \"ticks\": %u",
                  s.format, s.tracks, s.division, s.notes, s.last_tick);
    else
      std::printf(", \"error\": %s", json_string(s.error).c_str());
    std::printf("}");
  }
  std::printf("]}\n");
}

// Gives the content of print_json for people to read, without the raw script words; cues and track
// numbers are worked out in the same way.
void print_text(const MUSIC_BANK& bank) {
  std::printf("scripts %d tracks %d\n", bank.m_ScriptCount, bank.m_TrackCount);
  for (size_t i = 0; i < bank.m_Scripts.size(); ++i) {
    std::printf("script %zu (cue %zu, %s volume control):\n", i, i / 2, i % 2 ? "without" : "with");
    const std::string text = ves::tools::disassemble_music_script(bank.m_Scripts[i]);
    size_t at = 0;
    while (at < text.size()) {
      // Cuts the text into lines so that each can be indented. After a final newline, nl + 1
      // equals the text's size and the loop ends; an empty text prints no lines.
      const size_t nl = text.find('\n', at);
      std::printf("  %s\n", text.substr(at, nl - at).c_str());
      at = nl + 1;
    }
  }
  for (size_t i = 0; i < bank.m_Tracks.size(); ++i) {
    const auto& t = bank.m_Tracks[i];
    const ves::tools::MIDI_SUMMARY s = ves::tools::summarise_midi_file(t.data(), t.size());
    std::printf("track %zu: %zu bytes", i + 1, t.size());
    if (s.valid)
      std::printf(", MIDI format %d, %d track%s, %d ticks a quarter, %d notes, %u ticks\n", s.format,
                  s.tracks, s.tracks == 1 ? "" : "s", s.division, s.notes, s.last_tick);
    else
      std::printf(", not a MIDI file the sequencer plays: %s\n", s.error.c_str());
  }
}

// Loads the bank completely before printing, so a refused one gives an error and no partial
// listing.
int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  ves::tools::data_memory();
  // Must come before the read, which is given the name this call returns.
  const std::string file = ves::tools::enter_dir_of(name);
  MUSIC_BANK bank;
  // The result is only yes or no, so the message names all the causes together.
  if (!read_music_file(file.c_str(), bank)) {
    std::fprintf(stderr,
                 "vdata music: %s: the game does not load this bank (more than 8 scripts or "
                 "tracks, fewer chunks than counted, or a track that is not deflated or whose MIDI "
                 "chunks run past it)\n",
                 name);
    return 1;
  }
  if (json)
    print_json(name, bank);
  else
    print_text(bank);
  return 0;
}

}  // namespace

VDATA_COMMAND(music, "music", "[--json] NAME", run);
