// The demo's voices as a readable source (tools/common/table_source.h gives
// the words, comments and quoted texts), one record a line:
//
//   voice NAME VARIANT PITCH RATE    a speaker: a synthesiser variant, its
//                                    pitch (0-99) and words a minute (80-450)
//   computer N "TEXT"                VOXL.BIG member N (0-30), the ship's
//                                    computer
//   pilot N VOICE "TEXT"             SPEECH.BIG member N (0-353) said by a
//                                    voice given before
//
// Each member at most once; a voice named once. A member without a line is
// a short silence in its archive.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace ves::tools {

constexpr int32_t COMPUTER_LINE_COUNT = 31;
constexpr int32_t PILOT_SPEECH_COUNT = 354;

struct VoiceDef {
  std::string variant;
  int32_t pitch = 50;
  int32_t rate = 175;
};

struct SpokenLine {
  std::string voice;  // empty: the computer
  std::string text;
};

struct VoiceSource {
  std::map<std::string, VoiceDef> voices;
  std::map<int32_t, SpokenLine> computer;  // VOXL.BIG
  std::map<int32_t, SpokenLine> pilots;    // SPEECH.BIG
};

// Empty, with "line N: reason" in *error, when the source is malformed.
std::optional<VoiceSource> parse_voice_source(const std::string& text, std::string* error);

}  // namespace ves::tools
