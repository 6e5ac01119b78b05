/*
 * Parses the voice list a record at a time into maps keyed by name or member number. The first
 * word selects parse_voice() or parse_line(), which read the rest through the line's SourceCursor
 * and leave any failure in it. The first failure ends the parse and discards what was read so far.
 */
#include "tools/writers/sound/voice_source.h"

#include <vector>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

constexpr int32_t PITCH_LAST = 99, RATE_FIRST = 80, RATE_LAST = 450;

bool parse_voice(SourceCursor& c, VoiceSource& s) {
  std::string name;
  VoiceDef v;
  if (!c.word("voice name", &name) || !c.word("variant", &v.variant) ||
      !c.integer("pitch", 0, PITCH_LAST, &v.pitch) || !c.integer("rate", RATE_FIRST, RATE_LAST, &v.rate) || !c.end())
    return false;
  // emplace() leaves an existing entry alone and reports false, which is how a repeated name
  // shows.
  if (!s.voices.emplace(name, v).second) return c.fail("voice '" + name + "' given twice");
  return true;
}

bool parse_line(SourceCursor& c, VoiceSource& s, bool pilot) {
  int32_t n = 0;
  SpokenLine line;
  if (!c.integer(pilot ? "pilot line" : "computer line", 0, (pilot ? PILOT_SPEECH_COUNT : COMPUTER_LINE_COUNT) - 1, &n))
    return false;
  if (pilot) {
    if (!c.word("voice", &line.voice)) return false;
    // Looked up at once, so a voice record must stand above the pilot lines that use it.
    if (!s.voices.count(line.voice)) return c.fail("voice '" + line.voice + "' is not given before");
  }
  if (!c.text("line", &line.text) || !c.end()) return false;
  if (line.text.empty()) return c.fail("an empty line");
  auto& lines = pilot ? s.pilots : s.computer;
  if (!lines.emplace(n, line).second)
    return c.fail(std::string(pilot ? "pilot" : "computer") + " line " + std::to_string(n) + " given twice");
  return true;
}

}  // namespace

std::optional<VoiceSource> parse_voice_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  VoiceSource s;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (c.accept("voice"))
      parse_voice(c, s);
    else if (c.accept("computer"))
      parse_line(c, s, false);
    else if (c.accept("pilot"))
      parse_line(c, s, true);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    // The helpers' results are ignored above because the cursor keeps the failure; error must not
    // be null here.
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  return s;
}

}  // namespace ves::tools
