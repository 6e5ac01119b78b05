// Placeholder of the mission texts' expansion until mission scripts are
// built: the text is copied without its escapes (0xF7 and 0xF9 with their
// operand byte, 0xF8 alone).
#include "game/script/mission_script.h"

void expand_mission_text(char* out, size_t size, const char* text, const MISSION_PARAMS&) {
  if (size == 0) return;
  size_t o = 0;
  for (const char* s = text; *s != '\0'; ++s) {
    const auto c = static_cast<unsigned char>(*s);
    if (c == 0xF7 || c == 0xF9) {
      if (s[1] == '\0') break;
      ++s;
      continue;
    }
    if (c == 0xF8) continue;
    if (o + 1 < size) out[o++] = *s;
  }
  out[o] = '\0';
}
