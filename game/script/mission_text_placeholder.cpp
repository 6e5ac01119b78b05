// Placeholder of the mission texts until mission scripts are built: every
// text is the fallback game text of a missing mission text.
#include <cstring>

#include "engine/core/placeholder_log.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/script/mission_script.h"

char* get_mission_text(int32_t n, int32_t t, int32_t above_one) {
  ves::placeholder_call("get_mission_text %d %d %d", n, t, above_one);
  const char* text = game_text(FALLBACK_MISSION_TEXT);
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(mem_alloc(size));
  std::memcpy(copy, text, size);
  return copy;
}
